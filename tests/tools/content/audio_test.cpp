// Checks the generated sounds, songs, charts, weeks, dialogue and video of the default pack.
#include "tools/content/Names.h"
#include "tools/content/audio/Catalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using content::names::Song;
using nlohmann::json;

// The tests resolve pack files against this folder, so relative names such as
// "music/offsetSong.ogg" are written as the game's assets folder lays them out.
fs::path assets() {
    return fs::path(TALVI_GAME_DIR) / "assets";
}

// Binary mode keeps bytes unchanged, which the size checks on the video need. A file that cannot
// be opened gives an empty string, not an error.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A missing or malformed file makes the parser throw, so the running test fails at once with an
// exception instead of a failed expectation.
json readJson(const std::string& rel) {
    return json::parse(readText(assets() / rel));
}

// A decoded Ogg file, mixed down to mono.
struct Pcm {
    // Zero until a file has been opened; seconds() then answers 0 instead of dividing by it.
    int rate = 0;
    std::vector<float> mono;
    double seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0; }
    // Root mean square over [from, from + len) seconds.
    double rms(double from, double len) const {
        // The window is clamped to the samples that exist. At 44100 Hz, rms(2, 0.5) reads samples
        // 88200 up to but not including 110250.
        auto a = static_cast<size_t>(std::max(0.0, from) * rate);
        auto b = std::min(mono.size(), static_cast<size_t>((from + len) * rate));
        // A window past the end of the clip holds no samples and counts as silence; returning here
        // also keeps the unsigned b - a from wrapping below.
        if (b <= a) return 0;
        double sum = 0;
        for (size_t i = a; i < b; ++i)
            sum += static_cast<double>(mono[i]) * mono[i];
        return std::sqrt(sum / static_cast<double>(b - a));
    }
};

// Appends the whole file to `out`. On failure it returns false with the reason in `error`; samples
// decoded before a mid-stream error stay in `out`.
bool decode(const fs::path& p, Pcm& out, std::string& error) {
    OggVorbis_File vf;
    if (ov_fopen(p.c_str(), &vf) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    // The rate and channel count are read once, before any samples, and applied to the whole file.
    vorbis_info* vi = ov_info(&vf, -1);
    out.rate = static_cast<int>(vi->rate);
    int ch = vi->channels;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // 4096 is only an upper limit per channel: n is the count actually delivered, 0 at the end
        // of the stream and negative on an error. The buffers belong to the decoder, so the
        // samples are copied out before the next call.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            error = "decoding error " + std::to_string(n);
            ov_clear(&vf);
            return false;
        }
        for (long i = 0; i < n; ++i) {
            float s = 0;
            for (int c = 0; c < ch; ++c)
                s += pcm[c][i];
            // Averaging keeps the mix within the range of its channels: 0.6 and 0.2 give 0.4,
            // where a plain sum would give 0.8 and upset the peak limits.
            out.mono.push_back(s / static_cast<float>(ch));
        }
    }
    ov_clear(&vf);
    return true;
}

// The expectation is not fatal, so a failed decode still returns a Pcm, possibly an empty one
// whose length and loudness read as 0.
Pcm decodeOrFail(const std::string& rel) {
    Pcm pcm;
    std::string error;
    EXPECT_TRUE(decode(assets() / rel, pcm, error)) << rel << ": " << error;
    return pcm;
}

TEST(ContentAudio, EverySoundAndMusicDecodesWithinItsLengthAndIsAudible) {
    for (const auto& clip : content::audio::clips()) {
        SCOPED_TRACE(clip.path);
        Pcm pcm = decodeOrFail(clip.path);
        EXPECT_EQ(pcm.rate, 44100);
        EXPECT_GE(pcm.seconds(), clip.minSec);
        EXPECT_LE(pcm.seconds(), clip.maxSec);
        float peak = 0;
        // Tracked apart from the peak because std::max(peak, NaN) keeps the old peak, so a NaN
        // sample would otherwise go unnoticed.
        bool finite = true;
        for (float s : pcm.mono) {
            peak = std::max(peak, std::fabs(s));
            finite = finite && std::isfinite(s);
        }
        EXPECT_TRUE(finite);
        EXPECT_GT(peak, 0.1f) << "silent";
        // The limit lies above 1 because lossy Vorbis decoding to floats can overshoot full scale
        // a little.
        EXPECT_LT(peak, 1.2f) << "clipped";
    }
}

TEST(ContentAudio, NamedLengthsTheGameReliesOn) {
    // The train keeps moving while its sound plays; the offset loop is timed at 128 bpm.
    EXPECT_GT(decodeOrFail("shared/sounds/train_passes.ogg").seconds(), 4.7);
    double loop = decodeOrFail("music/offsetSong.ogg").seconds();
    // Four beats at 128 bpm last 1.875 s. The remainder must be near 0, so a 15.02 s loop (eight
    // bars and 0.02 s) passes, while 14.98 s leaves 1.855 and fails.
    double bar = 4 * 60.0 / 128;
    EXPECT_NEAR(std::fmod(loop, bar), 0.0, 0.05) << "offset loop is not whole bars of 128 bpm";
}

// Milliseconds at which each section starts, from the chart's tempo map.
std::vector<double> sectionStarts(const json& song) {
    // Gets one entry more than there are sections: the last is the end of the song, so starts[i +
    // 1] exists for the final section too.
    std::vector<double> out;
    double t = 0, bpm = song["bpm"].get<double>();
    for (const auto& sec : song["notes"]) {
        // A new tempo applies from its own section onward and lasts until the next change; a
        // section without the flag keeps the current one.
        if (sec.value("changeBPM", false)) bpm = sec["bpm"].get<double>();
        out.push_back(t);
        // A step is a quarter of a beat, 15000 / bpm milliseconds. At 120 bpm that is 125 ms, so a
        // section of 16 steps lasts 2000 ms.
        t += sec["lengthInSteps"].get<int>() * 15000.0 / bpm;
    }
    out.push_back(t);
    return out;
}

// Ordered by time, then lane. The sustain and side take no part, so a binary search treats two
// notes with the same time and lane as equal.
struct ChartNote {
    double time;
    int lane;
    double sustain;
    bool player;
    bool operator<(const ChartNote& o) const { return time < o.time || (time == o.time && lane < o.lane); }
};

std::vector<ChartNote> notesOf(const json& song) {
    std::vector<ChartNote> out;
    for (const auto& sec : song["notes"])
        for (const auto& e : sec["sectionNotes"]) {
            // Rows with a negative or non-numeric lane are events, not notes, and are left out.
            if (!e[1].is_number() || e[1].get<double>() <= -1) continue;
            int lane = e[1].get<int>();
            // Lanes 0-3 belong to the side the section's flag names and 4-7 to the other. Lane 5
            // is thus the opponent's in a must-hit section and the player's in any other.
            bool player = sec["mustHitSection"].get<bool>() == (lane < 4);
            out.push_back({e[0].get<double>(), lane, e[2].get<double>(), player});
        }
    // Callers rely on this order for the first and last note, the overlap check and the binary
    // search.
    std::sort(out.begin(), out.end());
    return out;
}

// Turns a display name into its folder name: "Night Duel" becomes "night-duel". The cast to
// unsigned char is needed because std::tolower is undefined for negative values.
std::string folderOf(std::string_view name) {
    std::string f(name);
    for (char& c : f)
        c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return f;
}

TEST(ContentAudio, ChartsAreWellFormedAndFollowTheirSections) {
    std::set<std::string> characters(content::names::chartCharacters.begin(),
                                     content::names::chartCharacters.end());
    for (const Song& s : content::names::songs) {
        // The weeks test finds chart files by applying folderOf to the song name, so the table's
        // folder has to agree with it.
        EXPECT_EQ(s.folder, folderOf(s.name));
        for (size_t d = 0; d < content::names::difficulties.size(); ++d) {
            std::string rel = content::audio::chartPath(s, d);
            SCOPED_TRACE(rel);
            json song = readJson(rel)["song"];
            EXPECT_EQ(song["song"], std::string(s.name));
            EXPECT_EQ(song["bpm"].get<double>(), s.bpm);
            EXPECT_TRUE(song["needsVoices"].get<bool>());
            EXPECT_GT(song["speed"].get<double>(), 0.5);
            for (const char* key : {"player1", "player2", "player3"})
                EXPECT_TRUE(characters.count(song[key].get<std::string>())) << key;
            EXPECT_EQ(song["stage"], std::string(s.stage));

            auto starts = sectionStarts(song);
            bool sawPlayer = false, sawOpponent = false;
            for (size_t i = 0; i < song["notes"].size(); ++i) {
                const json& sec = song["notes"][i];
                EXPECT_EQ(sec["lengthInSteps"], 16);
                (sec["mustHitSection"].get<bool>() ? sawPlayer : sawOpponent) = true;
                for (const auto& e : sec["sectionNotes"]) {
                    double t = e[0].get<double>();
                    // A small tolerance for rounding to thousandths of a millisecond.
                    EXPECT_GE(t, starts[i] - 0.01);
                    // Both bounds are shifted by the same 0.01 ms, so neighbouring sections meet
                    // without a gap: a note at 1999.995 belongs to the section starting at 2000.
                    EXPECT_LT(t, starts[i + 1] - 0.01);
                    // Event rows carry five fields with a name in the third; note rows carry four
                    // with the sustain there.
                    if (e[1].get<double>() <= -1) {
                        ASSERT_EQ(e.size(), 5u);
                        EXPECT_TRUE(e[2].is_string());
                        continue;
                    }
                    // Fatal on purpose: indexing a const JSON array past its end is undefined, so
                    // the fields below may be read only once the size is known.
                    ASSERT_EQ(e.size(), 4u);
                    EXPECT_GE(e[1].get<int>(), 0);
                    EXPECT_LE(e[1].get<int>(), 7);
                    EXPECT_GE(e[2].get<double>(), 0);
                    EXPECT_EQ(e[3], "");
                }
            }
            EXPECT_TRUE(sawPlayer && sawOpponent) << "no alternation between the sides";

            // Held notes end before the next note of the same side and direction.
            auto notes = notesOf(song);
            EXPECT_GT(notes.size(), 40u);
            // Keyed by side and direction, not by raw lane: lane 1 in a must-hit section and lane
            // 5 in any other are the same player column.
            std::map<std::pair<bool, int>, double> busyUntil;
            for (const auto& n : notes) {
                auto key = std::make_pair(n.player, n.lane % 4);
                auto it = busyUntil.find(key);
                if (it != busyUntil.end()) {
                    // Strictly later, so duplicates fail as well. After a note at 1000 held for
                    // 250, the next in its column must come after 1250; a second tap at 1000 also
                    // fails.
                    EXPECT_GT(n.time, it->second) << "overlap at " << n.time;
                }
                busyUntil[key] = n.time + n.sustain;
            }
        }
    }
}

TEST(ContentAudio, HarderChartsAddNotesToEasierOnes) {
    for (const Song& s : content::names::songs) {
        SCOPED_TRACE(s.name);
        std::vector<std::vector<ChartNote>> byDifficulty;
        for (size_t d = 0; d < content::names::difficulties.size(); ++d)
            byDifficulty.push_back(notesOf(readJson(content::audio::chartPath(s, d))["song"]));
        // Each difficulty is compared with the one before it, so the list must run from easiest to
        // hardest. Times are matched exactly, with no rounding tolerance.
        for (size_t d = 1; d < byDifficulty.size(); ++d) {
            const auto& easier = byDifficulty[d - 1];
            const auto& harder = byDifficulty[d];
            EXPECT_LT(easier.size(), harder.size());
            for (const auto& n : easier)
                EXPECT_TRUE(std::binary_search(harder.begin(), harder.end(), n)) << "note at " << n.time;
        }
    }
}

TEST(ContentAudio, SongTracksMatchAndEveryNoteLandsOnASungNote) {
    for (const Song& s : content::names::songs) {
        SCOPED_TRACE(s.name);
        std::string dir = "songs/" + std::string(s.folder) + "/";
        Pcm inst = decodeOrFail(dir + "Inst.ogg");
        Pcm voices = decodeOrFail(dir + "Voices.ogg");
        EXPECT_GE(inst.seconds(), 60);
        EXPECT_LE(inst.seconds(), 150);
        EXPECT_NEAR(inst.seconds(), voices.seconds(), 0.5);

        // Index 2 contains the notes of indexes 0 and 1, as the previous test checks, so their
        // notes are covered here too.
        json song = readJson(content::audio::chartPath(s, 2))["song"];
        auto notes = notesOf(song);
        ASSERT_FALSE(notes.empty());
        EXPECT_LT(notes.back().time / 1000.0 + 0.5, inst.seconds());
        // Counted over the whole song to give one failure instead of one per note. A note at 2000
        // ms is measured from 2.015 to 2.055 s; one beyond the end of the voices reads 0 and
        // counts as silent.
        size_t silent = 0;
        for (const auto& n : notes)
            if (voices.rms(n.time / 1000.0 + 0.015, 0.04) < 0.03) ++silent;
        EXPECT_EQ(silent, 0u) << "chart notes without a sung note under them";
        // And the voice rests where nobody sings: the four intro bars have no notes.
        double introEnd = sectionStarts(song)[4] / 1000.0;
        EXPECT_GT(notes.front().time / 1000.0, introEnd - 0.01);
        // The window stops 0.1 s before the intro ends, so sound close to the first sung bar does
        // not count against the rest.
        EXPECT_LT(voices.rms(0.0, introEnd - 0.1), 0.005);
    }
}

TEST(ContentAudio, TempoChangeSongChangesTempoInItsChart) {
    int changing = 0;
    for (const Song& s : content::names::songs) {
        json song = readJson(content::audio::chartPath(s, 1))["song"];
        // A set, so a song may state the same new tempo in several sections but may not use a
        // second one.
        std::set<double> tempos;
        for (const auto& sec : song["notes"])
            if (sec["changeBPM"].get<bool>()) tempos.insert(sec["bpm"].get<double>());
        // A changeBpm of zero or less marks a song with a constant tempo, whose chart must then
        // flag no change at all.
        if (s.changeBpm > 0) {
            ++changing;
            EXPECT_EQ(tempos, std::set<double>{s.changeBpm}) << s.name;
            EXPECT_TRUE(song["notes"][static_cast<size_t>(s.changeAt)]["changeBPM"].get<bool>());
        } else {
            EXPECT_TRUE(tempos.empty()) << s.name;
        }
    }
    // Without at least one such song in the pack, the tempo-change branch would never run and the
    // test would prove nothing about it.
    EXPECT_GE(changing, 1);
}

TEST(ContentAudio, EventsFilesHoldOnlyKnownEventsInsideTheSong) {
    const std::set<std::string> known{
        "Add Camera Zoom",   "Alt Idle Animation", "BG Freaks Expression", "Strobe Lights",
        "Camera Follow Pos", "Change Character",   "Change Scroll Speed",  "Hey!",
        "Kill Henchmen",     "Play Animation",     "Screen Shake",         "Set GF Speed",
        "Trigger BG Ghouls"};
    for (const Song& s : content::names::songs) {
        SCOPED_TRACE(s.name);
        json song = readJson("data/" + std::string(s.folder) + "/events.json")["song"];
        // The extra last entry of sectionStarts is the end of the song; events must start before
        // it.
        double end = sectionStarts(song).back();
        std::set<std::string> used;
        for (const auto& sec : song["notes"])
            for (const auto& e : sec["sectionNotes"]) {
                ASSERT_EQ(e.size(), 5u);
                EXPECT_EQ(e[1], -1);
                EXPECT_TRUE(known.count(e[2].get<std::string>())) << e[2];
                EXPECT_TRUE(e[3].is_string() && e[4].is_string());
                EXPECT_GE(e[0].get<double>(), 0);
                EXPECT_LT(e[0].get<double>(), end);
                used.insert(e[2].get<std::string>());
            }
        EXPECT_TRUE(used.count("Hey!"));
        EXPECT_TRUE(used.count("Camera Follow Pos"));
    }
}

TEST(ContentAudio, WeeksListTheSongsAndChainTheirUnlocks) {
    std::vector<std::string> listed;
    std::istringstream list(readText(assets() / "weeks/weekList.txt"));
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) listed.push_back(line);
    ASSERT_EQ(listed.size(), content::names::weeks.size());
    // `seen` fills in list order, and a week joins it only after its own checks. The first week
    // therefore passes only with an empty weekBefore, and no week can wait for itself.
    std::set<std::string> seen, songsInWeeks;
    for (const auto& name : listed) {
        SCOPED_TRACE(name);
        json w = readJson("weeks/" + name + ".json");
        for (const char* key : {"weekBackground", "weekBefore", "storyName", "weekName"})
            EXPECT_TRUE(w[key].is_string()) << key;
        std::string before = w["weekBefore"];
        // A week waits only for one listed before it (or for none).
        EXPECT_TRUE(before.empty() || seen.count(before)) << before;
        ASSERT_EQ(w["weekCharacters"].size(), 3u);
        ASSERT_EQ(w["freeplayColor"].size(), 3u);
        ASSERT_FALSE(w["songs"].empty());
        for (const auto& entry : w["songs"]) {
            ASSERT_EQ(entry.size(), 3u);
            std::string song = entry[0];
            songsInWeeks.insert(song);
            // The chart's folder and file share a base name, with the suffix only on the file:
            // "Night Duel" needs data/night-duel/night-duel plus each suffix and ".json".
            for (const auto& suffix : content::names::difficultySuffixes)
                EXPECT_TRUE(fs::is_regular_file(assets() / "data" / folderOf(song) /
                                                (folderOf(song) + std::string(suffix) + ".json")))
                    << song << suffix;
            EXPECT_EQ(entry[2].size(), 3u);
        }
        seen.insert(name);
    }
    EXPECT_TRUE(json(readJson("weeks/" + listed[0] + ".json"))["startUnlocked"].get<bool>());
    // The week editor's default week names these songs; the pack plays them.
    for (const char* s : {"Sidestep", "Groove", "Night Duel"})
        EXPECT_TRUE(songsInWeeks.count(s)) << s;
    EXPECT_TRUE(seen.count("tutorial"));
}

TEST(ContentAudio, DialogueFilesParseAsTheBoxesRead) {
    std::istringstream text(readText(assets() / "data/harkun/harkunDialogue.txt"));
    int lines = 0;
    for (std::string line; std::getline(text, line);) {
        if (line.empty()) continue;
        ++lines;
        ASSERT_EQ(line[0], ':') << line;
        // Searching from 1 skips the opening colon. In ":bf:Hello" the second colon is at 3, which
        // gives the speaker "bf" and the text "Hello".
        auto second = line.find(':', 1);
        ASSERT_NE(second, std::string::npos) << line;
        std::string speaker = line.substr(1, second - 1);
        EXPECT_TRUE(speaker == "bf" || speaker == "dad") << line;
        EXPECT_FALSE(line.substr(second + 1).empty()) << line;
    }
    EXPECT_GE(lines, 2);

    json d = readJson("data/sidestep/dialogue.json");
    ASSERT_TRUE(d["dialogue"].is_array());
    ASSERT_FALSE(d["dialogue"].empty());
    for (const auto& line : d["dialogue"]) {
        EXPECT_TRUE(line["portrait"].is_string());
        EXPECT_TRUE(line["text"].is_string());
        EXPECT_TRUE(line["speed"].is_number());
        std::string box = line["boxState"];
        EXPECT_TRUE(box == "normal" || box == "angry") << box;
    }
    // Only the start of the call is matched, so the script is free to choose the arguments after
    // the dialogue's name.
    EXPECT_NE(readText(assets() / "data/sidestep/script.lua").find("startDialogue('dialogue'"),
              std::string::npos);
}

// Reads four bytes, lowest first, by shifting in the highest one first: 10 27 00 00 gives 0x2710,
// or 10000. The caller must make sure that at + 4 lies within the string.
uint32_t le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

TEST(ContentAudio, CutsceneIsAnAviWithPicturesAndSound) {
    std::string b = readText(assets() / std::string(content::audio::kVideoPath));
    ASSERT_GT(b.size(), 1000u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(b.substr(8, 4), "AVI ");
    // The RIFF size field leaves out its own four bytes and the "RIFF" tag, hence the 8.
    EXPECT_EQ(le32(b, 4) + 8, b.size());
    // Walk the top-level chunks: header list, frame list and index, each inside the file.
    std::set<std::string> found;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        std::string id = b.substr(pos, 4);
        uint32_t size = le32(b, pos + 4);
        ASSERT_LE(pos + 8 + size, b.size()) << id;
        // A LIST chunk is told apart by the four-byte type after its size, so that type is
        // recorded in place of "LIST".
        found.insert(id == "LIST" ? b.substr(pos + 8, 4) : id);
        // RIFF chunks are padded to an even length that the size field does not count: a size of 5
        // takes 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    // Set equality also rejects any other kind of top-level chunk, such as padding, but not a
    // repeated one.
    EXPECT_EQ(found, (std::set<std::string>{"hdrl", "movi", "idx1"}));
    EXPECT_NE(b.find("vidsMJPG"), std::string::npos);
    EXPECT_NE(b.find("auds"), std::string::npos);
    // The sum skips the RIFF header (12), the LIST header (8), "hdrl" (4), the avih chunk header
    // (8) and four 32-bit fields (16), giving offset 48. It holds only while the header list is
    // the first chunk and avih the first within it.
    uint32_t frames = le32(b, 12 + 8 + 4 + 8 + 16); // avih total frames
    EXPECT_GE(frames, 48u);
}

// Checks both directions: each matching file on disk is in the table, and each path in the table
// is on disk.
TEST(ContentAudio, RequiredTableCoversEveryAudioFileWritten) {
    std::set<std::string> required;
    for (const auto& r : content::audio::audioRows())
        required.insert(r.path);
    for (const auto& dir : {"sounds", "music", "shared/sounds", "shared/music", "songs", "videos", "weeks"}) {
        // The directory iterator throws on a missing folder. Skipping it hides nothing required,
        // since the last loop still reports each absent path.
        if (!fs::exists(assets() / dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(assets() / dir)) {
            if (!e.is_regular_file()) continue;
            auto ext = e.path().extension();
            if (ext != ".ogg" && ext != ".mp4" && ext != ".json" && ext != ".txt") continue;
            // The table is matched as text, so the path is made relative to the assets folder and
            // written with forward slashes.
            std::string rel = fs::relative(e.path(), assets()).generic_string();
            EXPECT_TRUE(required.count(rel)) << rel << " is written but not required";
        }
    }
    for (const auto& r : required)
        EXPECT_TRUE(fs::is_regular_file(assets() / r)) << r;
}

} // namespace
