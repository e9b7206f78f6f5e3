/*
 * Composes songs and writes them out as audio and as chart and event JSON. compose() picks a
 * recipe by folder, lays out the bars, generates call and answer phrases from a seeded generator
 * and gives each note an arrow. The resulting SongScore is then only read by the two renderers and
 * the two JSON writers, which can run in any order. They take their times from the same tempo map,
 * which keeps sound, arrows and events aligned. The score points to its song entry, so that entry
 * must outlive it.
 */
#include "tools/content/audio/Songs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace content::audio {

namespace {

using nlohmann::json;

// Per-song settings that the song table entry does not supply. The length follows from
// phrasePairs, and maxDensity is the busiest level the phrases climb to.
struct Recipe {
    std::string_view folder;
    int root;
    bool minor;
    std::vector<int> prog;
    int phrasePairs; // opponent phrase + player answer, four bars each
    int maxDensity;
    double speed;
    double swing;
};

// The table is static, so the returned reference stays valid for the rest of the run. A folder
// with no row throws.
const Recipe& recipeFor(std::string_view folder) {
    static const std::vector<Recipe> table{
        {"tutorial", 60, false, {0, 4, 5, 3}, 3, 2, 1.4, 0},
        {"sidestep", 57, true, {0, 5, 2, 6}, 4, 2, 1.7, 0},
        {"groove", 62, false, {0, 5, 3, 4}, 5, 2, 2.0, 0.15},
        {"night-duel", 55, true, {0, 5, 6, 4}, 6, 2, 2.3, 0},
        {"harkun", 59, true, {0, 3, 5, 4}, 6, 2, 2.0, 0},
    };
    for (const auto& r : table)
        if (r.folder == folder) return r;
    throw std::runtime_error("no song recipe for " + std::string(folder));
}

// This value seeds the melody and, through the style, both renderers, so changing the hash or a
// folder name changes the whole song.
uint64_t seedOf(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// Converts seconds to milliseconds rounded to three decimals, so 1.23456789 becomes 1234.568. This
// keeps long floating-point tails out of the JSON.
double ms(double sec) {
    return std::round(sec * 1000.0 * 1000.0) / 1000.0;
}

} // namespace

SongScore compose(const names::Song& song) {
    const Recipe& r = recipeFor(song.folder);
    SongScore s;
    s.song = &song;
    s.style.root = r.root;
    s.style.minor = r.minor;
    s.style.prog = r.prog;
    s.style.pixel = song.pixel;
    s.style.swing = r.swing;
    s.style.seed = seedOf(song.folder);
    s.speed = r.speed;

    // Intro (4 bars), the phrase pairs, outro (4 bars).
    int bars = 8 + 8 * r.phrasePairs;
    // Tempo is stored per bar. A changeBpm of 0 means a constant tempo; otherwise changeAt is the
    // first bar at the new one.
    std::vector<double> bpm(static_cast<size_t>(bars), song.bpm);
    if (song.changeBpm > 0)
        for (int b = song.changeAt; b < bars; ++b)
            bpm[static_cast<size_t>(b)] = song.changeBpm;
    s.tempo = TempoMap::make(bpm);
    s.mustHit.assign(static_cast<size_t>(bars), false);
    s.intensity.assign(static_cast<size_t>(bars), 0);

    // One generator runs through all pairs, so an extra draw in an early phrase alters every later
    // one.
    Rng rng(s.style.seed);
    for (int p = 0; p < r.phrasePairs; ++p) {
        // The opponent takes bars start to start + 3 and the player start + 4 to start + 7; the
        // first four bars of the song stay free for the intro.
        int start = 4 + p * 8;
        // Integer division raises the density in steps. Six pairs with a maximum of 2 give 0, 0,
        // 1, 1, 2 and 3, the last capped to 2. The max() avoids dividing by zero when there is one
        // pair.
        int density = std::min(r.maxDensity, (p * (r.maxDensity + 1)) / std::max(1, r.phrasePairs - 1));
        // With a single pair the formula gives 0, so this line is what lifts it to the maximum.
        if (p == r.phrasePairs - 1) density = r.maxDensity;
        auto call = writePhrase(s.style, start, 4, density, rng, 0);
        // The answer repeats the call's first three bars and ends its own way.
        auto ending = writePhrase(s.style, start + 7, 1, density, rng, 0);
        for (const auto& n : call)
            s.notes.push_back({n, false});
        for (const auto& n : call) {
            // The call's fourth bar would land on start + 7, which the separately written ending
            // fills.
            if (n.bar == start + 3) continue;
            MelodyNote a = n;
            a.bar += 4;
            s.notes.push_back({a, true});
        }
        for (const auto& n : ending)
            s.notes.push_back({n, true});
        for (int b = 0; b < 8; ++b) {
            s.mustHit[static_cast<size_t>(start + b)] = b >= 4;
            // Odd pairs count as chorus even at density 0. With the recipes above, only the first
            // pair stays at 1.
            s.intensity[static_cast<size_t>(start + b)] = density >= 1 || p % 2 == 1 ? 2 : 1;
        }
    }
    // Directions follow the melody: rising notes point up or right, falling ones down or left,
    // a repeated pitch repeats its arrow; each phrase starts from its first note's degree.
    const SungNote* prev = nullptr;
    int rising = 0, falling = 0;
    for (auto& sn : s.notes) {
        // A phrase is fresh at the first note, when the singer changes, or after a gap of more
        // than one bar. The interval to the previous note then says nothing useful.
        bool fresh = !prev || prev->player != sn.player || sn.n.bar - prev->n.bar > 1;
        if (fresh) {
            // In C++ the remainder of a negative degree is negative, so 4 is added: degree -1
            // gives -1, then 3.
            sn.lane = ((sn.n.degree % 4) + 4) % 4;
        } else {
            int d = sn.n.degree - prev->n.degree;
            if (d == 0)
                sn.lane = prev->lane;
            else if (d > 0)
                sn.lane = prev->lane == 2 ? 3 : prev->lane == 3 ? 2 : (rising++ % 2 ? 3 : 2);
            else
                sn.lane = prev->lane == 1 ? 0 : prev->lane == 0 ? 1 : (falling++ % 2 ? 0 : 1);
        }
        prev = &sn;
    }
    // Outro sections follow the player, intro the opponent.
    for (int b = bars - 4; b < bars; ++b)
        s.mustHit[static_cast<size_t>(b)] = true;
    return s;
}

Track renderInst(const SongScore& s) {
    // The two extra seconds hold the closing chord, which needs 0.8 hold plus 1.0 release.
    Track out(2, s.tempo.end + 2.0);
    // The xor gives the backing its own random sequence, separate from the one that composed the
    // melody.
    Rng rng(s.style.seed ^ 0xbadull);
    int bars = s.tempo.bars();
    for (int b = 0; b < bars; ++b) {
        BarPlan p;
        int in = s.intensity[static_cast<size_t>(b)];
        bool intro = b < 4, outro = b >= bars - 4;
        // Layers enter in turn: kick and snare from bar 2, hats from bar 4. The kick rests in the
        // very last bar.
        p.kick = !(intro && b < 2) && !(outro && b == bars - 1);
        p.snare = !intro || b >= 2;
        p.hats = !intro;
        p.arp = in == 2;
        // Marks the last bar of each four-bar group (3, 7, 11 and so on) outside the outro.
        p.fill = b % 4 == 3 && !outro;
        // The outro steps down through 1.0, 0.8, 0.6 and 0.4.
        p.level = outro ? 1.0 - 0.2 * (b - (bars - 4)) : 1.0;
        renderBar(out, s.tempo, b, s.style, p, rng);
    }
    // A final chord rings past the last bar.
    Voice v;
    v.wave = s.style.pixel ? Wave::Square : Wave::Saw;
    v.detune = s.style.pixel ? 0 : 12;
    v.cutoff = s.style.pixel ? 0 : 1800;
    v.attack = 0.02;
    v.decay = 0.4;
    v.sustain = 0.5;
    v.release = 1.0;
    v.gain = 0.08;
    // Scale steps 0, 2 and 4 form the home triad, placed an octave down.
    for (int k : {0, 2, 4})
        note(out, v, s.tempo.end, 0.8, scaleNote(s.style, k) - 12);
    kick(out, static_cast<size_t>(s.tempo.end * kRate), 0.9);
    out.normalize(0.8);
    return out;
}

Track renderVoices(const SongScore& s) {
    // Uses the same length as renderInst, so the two tracks start and stop together.
    Track out(1, s.tempo.end + 2.0);
    Rng rng(s.style.seed ^ 0x51ceull);
    std::vector<MelodyNote> opp, pl;
    for (const auto& n : s.notes)
        (n.player ? pl : opp).push_back(n.n);
    bool gfSings = s.song->opponent == "gf";
    // The opponent sings an octave lower with darker vowels, unless the girl takes that side.
    renderSung(out, s.tempo, opp, gfSings ? 1.15 : 0.85, gfSings ? 12 : 0, rng, 0.5);
    renderSung(out, s.tempo, pl, 1.1, 12, rng, 0.45);
    out.normalize(0.75);
    return out;
}

std::string chartJson(const SongScore& s, int difficulty) {
    int maxTier = difficulty; // easy keeps beats, normal eighths, hard everything
    // Difficulty 1 plays at the song's own speed; a song at 2.0 gets 1.7 at 0 and 2.3 at 2.
    double speed = s.speed + 0.3 * (difficulty - 1);
    int bars = s.tempo.bars();
    json sections = json::array();
    for (int b = 0; b < bars; ++b) {
        size_t bi = static_cast<size_t>(b);
        // Flags only the bar where the tempo differs from the one before, never bar 0.
        bool changes = b > 0 && s.tempo.barBpm[bi] != s.tempo.barBpm[bi - 1];
        sections.push_back({{"sectionNotes", json::array()},
                            {"lengthInSteps", 16},
                            {"typeOfSection", 0},
                            {"mustHitSection", static_cast<bool>(s.mustHit[bi])},
                            {"gfSection", false},
                            {"bpm", s.tempo.barBpm[bi]},
                            {"changeBPM", changes},
                            {"altAnim", false}});
    }
    for (const auto& sn : s.notes) {
        const auto& n = sn.n;
        if (n.tier > maxTier) continue;
        size_t bi = static_cast<size_t>(n.bar);
        // A sung note is one lane on its singer's side.
        int lane = sn.lane;
        // Lanes 0 to 3 belong to the side the section is set to and 4 to 7 to the other, so a
        // player note with lane 2 in an opponent section is written as 6.
        if (sn.player != static_cast<bool>(s.mustHit[bi])) lane += 4;
        double stepMs = s.tempo.stepSec(n.bar) * 1000.0;
        // Notes of three or more steps are held one step short, leaving a gap before the next.
        // With 125 ms steps, a length of 4 gives 375 ms.
        double sustain = n.len >= 3 ? ms((n.len - 1) * stepMs / 1000.0) : 0.0;
        sections[bi]["sectionNotes"].push_back({ms(s.tempo.at(n.bar, n.step)), lane, sustain, ""});
    }
    // Camera bumps on the first beat of every chorus phrase.
    for (int b = 4; b < bars - 4; b += 4) {
        if (s.intensity[static_cast<size_t>(b)] < 2) continue;
        // A lane of -1 marks a row that carries an event name and two values instead of an arrow.
        sections[static_cast<size_t>(b)]["sectionNotes"].push_back(
            {ms(s.tempo.at(b, 0)), -1, "Add Camera Zoom", "0.03", "0.05"});
    }
    json song = {{"song", std::string(s.song->name)},
                 {"notes", sections},
                 {"bpm", s.tempo.barBpm[0]},
                 {"needsVoices", true},
                 {"speed", std::round(speed * 10) / 10},
                 {"player1", std::string(s.song->player)},
                 {"player2", std::string(s.song->opponent)},
                 {"player3", std::string(s.song->gf)},
                 {"stage", std::string(s.song->stage)},
                 {"arrowSkin", ""},
                 {"splashSkin", "noteSplashes"},
                 {"validScore", true}};
    return json{{"song", song}}.dump(1, '\t');
}

// Sections match the chart's bar for bar but hold only event rows, so their tempo fields stay at 0
// and false.
std::string eventsJson(const SongScore& s) {
    int bars = s.tempo.bars();
    json sections = json::array();
    for (int b = 0; b < bars; ++b)
        sections.push_back({{"sectionNotes", json::array()},
                            {"lengthInSteps", 16},
                            {"typeOfSection", 0},
                            {"mustHitSection", false},
                            {"gfSection", false},
                            {"bpm", 0},
                            {"changeBPM", false},
                            {"altAnim", false}});
    auto add = [&](int bar, double step, std::string name, std::string v1, std::string v2) {
        sections[static_cast<size_t>(bar)]["sectionNotes"].push_back(
            {ms(s.tempo.at(bar, step)), -1, std::move(name), std::move(v1), std::move(v2)});
    };
    // Cheers at the end of each answer phrase; the girlfriend joins in the choruses.
    for (int last = 4 + 7; last < bars - 4; last += 8) {
        bool chorus = s.intensity[static_cast<size_t>(last)] == 2;
        add(last, 12, "Hey!", chorus ? "" : "bf", "0.6");
    }
    // The outro frames both singers from a fixed point, then lets the camera follow again.
    add(bars - 4, 0, "Camera Follow Pos", "640", "420");
    add(bars - 2, 0, "Camera Follow Pos", "", "");
    add(bars - 1, 0, "Add Camera Zoom", "0.04", "0.06");
    // Falls on the same bar where compose() switches the tempo.
    if (s.song->changeBpm > 0) add(s.song->changeAt, 0, "Change Scroll Speed", "1.1", "0.5");
    json song = {{"song", std::string(s.song->name)},
                 {"notes", sections},
                 {"bpm", s.tempo.barBpm[0]},
                 {"needsVoices", true},
                 {"speed", s.speed},
                 {"player1", std::string(s.song->player)},
                 {"player2", std::string(s.song->opponent)},
                 {"player3", std::string(s.song->gf)},
                 {"stage", std::string(s.song->stage)},
                 {"validScore", false}};
    return json{{"song", song}}.dump(1, '\t');
}

} // namespace content::audio
