// The chart turned into notes, held-note pieces and timed events.
#include "play/PlayState.h"

#include "content/Note.h"
#include "content/Song.h"
#include "play/NoteBuild.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"
#include "shell/SongClock.h"

#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/HostRules.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using talvi::Dynamic;

namespace {
// The slowest scroll the game runs at: a speed of 0, below 0 or NaN would stop notes or divide by zero.
constexpr double MIN_SPEED = 0.01;

double sane(double speed) {
    // The finite test comes first, so infinity ends up at the slowest speed as well: 0.005 and
    // infinity both give 0.01, while 2.7 passes unchanged.
    return std::isfinite(speed) && speed >= MIN_SPEED ? speed : MIN_SPEED;
}

bool endsWith(const std::string& s, std::string_view suffix) {
    // The size test must stay first: both sizes are unsigned, so a longer suffix would wrap the
    // subtraction round to a huge offset.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Only the time in slot 0 is converted. Slot 2 stays the name and slots 3 and 4 its two values,
// which is how the sorting and trigger code reads a record.
Dynamic eventRecord(const Dynamic& entry) {
    return Dynamic::array(
        {talvi::SongClock::songTimeOf(entry[0].asFloat()), entry[1], entry[2], entry[3], entry[4]});
}

// Sounds that name a file nobody has: the engine would load silence without a word.
bool soundExists(const Paths::SoundSource& source) {
    // An id counts if either the asset list or the disk knows it, and an empty id never does.
    if (auto* id = std::get_if<std::string>(&source))
        return !id->empty() && (talvi::Assets::exists(*id, talvi::AssetType::Sound) || Paths::isFile(*id));
    return std::get<1>(source) != nullptr;
}

std::string sourceName(const Paths::SoundSource& source) {
    auto* id = std::get_if<std::string>(&source);
    return id ? *id : std::string("a mod file");
}
} // namespace

// Held-note pieces are stretched by new speed over old, so a change from 2 to 3 turns a scale.y of
// 4 into 6.
double PlayState::set_songSpeed(double value) {
    value = sane(value);
    if (generatedMusic) {
        // The old speed goes through sane as well, so a songSpeed still at 0 cannot become the
        // divisor.
        double ratio = value / sane(songSpeed);
        auto rescale = [ratio](const std::shared_ptr<Note>& note) {
            // The tail piece, whose animation name ends in "end", keeps its height; only the body
            // pieces stretch.
            if (!note->isSustainNote || endsWith(note->animation.name(), "end")) return;
            note->scale.y *= ratio;
            note->updateHitbox();
        };
        // Spawned notes sit in the group and waiting ones in unspawnNotes, so both need the
        // stretch.
        if (notes) notes->forEachAlive(rescale);
        for (const auto& note : unspawnNotes)
            rescale(note);
    }
    // Stored last, because the ratio above needs the previous speed.
    songSpeed = value;
    return value;
}

// The string argument is ignored; the song's name comes from SONG.
void PlayState::generateSong(const std::string&) {
    set_songSpeed(SONG.get("speed").asFloat() * ClientPrefs::getGameplaySetting("scrollspeed", 1).asFloat(1));
    Conductor::changeBPM(SONG.get("bpm").asFloat());
    // Must be set before the tracks and the events file are loaded, since both build their paths
    // from curSong.
    curSong = SONG.get("song").asString();

    auto inst = loadSongTracks();
    notes = std::make_shared<FlxTypedGroup<Note>>();
    add(notes);
    loadEventsFile();

    notefield::BuildPolicy policy;
    // Rounds to two decimals: 2.346 becomes 234.6, then 235.1 with the half added, then 235, and
    // so 2.35.
    policy.speed = sane(std::floor(sane(songSpeed) * 100 + 0.5) / 100);
    policy.songEnd = inst->buffer() ? inst->length() : 0;
    policy.middleScroll = ClientPrefs::middleScroll;
    // Events inside the chart take the same route as those of the events file: the converted
    // record is stored, the raw entry goes to eventPushed.
    policy.onEvent = [this](const Dynamic& entry) {
        eventNotes.push_back(eventRecord(entry));
        eventPushed(entry);
    };
    auto built = notefield::buildNotes(SONG, policy);
    fallbackSongLength_ = built.lastEntry + 1000;
    if (built.cutHold) talvi::trace("held notes cut at the end of the song in " + curSong);
    // The reserves below count unspawnNotes, so the move has to come first.
    unspawnNotes = std::move(built.notes);
    // Room for every note at once: spawning and walking notes never grows a list mid-song.
    notes->members.reserve(unspawnNotes.size());
    noteWalk_.reserve(unspawnNotes.size());
    // Notes without a type are filed under the empty name.
    for (const auto& type : built.types)
        noteTypeMap->emplace(type.value_or(""), true);

    sortEventNotes();
    checkEventNote();
    // Set only now: the notes were built at the current speed, and from here on set_songSpeed
    // stretches them.
    generatedMusic = true;
}

// The vocals object exists even for a song without voices, so its users find a track with nothing
// loaded, not a null pointer.
std::shared_ptr<FlxSound> PlayState::loadSongTracks() {
    vocals = std::make_shared<FlxSound>();
    if (SONG.get("needsVoices").asBool()) {
        auto voices = Paths::voices(curSong);
        // Missing vocals count as none, so nothing waits on a silent track.
        if (soundExists(voices)) vocals->loadEmbedded(voices);
    }
    FlxG::sound.list.add(vocals);

    auto instSource = Paths::inst(curSong);
    auto inst = std::make_shared<FlxSound>();
    if (soundExists(instSource))
        inst->loadEmbedded(instSource);
    else
        talvi::trace("Missing instrumental: " + sourceName(instSource));
    FlxG::sound.list.add(inst);
    return inst;
}

void PlayState::loadEventsFile() {
    std::string song = Paths::formatToSongPath(curSong);
    std::string eventsKey = "data/" + song + "/events.json";
    // Having no events file is normal, so it leaves no trace line.
    if (!Paths::isFile(Paths::modFolders(eventsKey)) &&
        !talvi::Assets::exists(Paths::getPath(eventsKey, "TEXT"), talvi::AssetType::Text))
        return;
    try {
        Dynamic events = Song::loadFromJson("events", song);
        for (const Dynamic& entry : Song::eventEntries(events, true)) {
            eventNotes.push_back(eventRecord(entry));
            eventPushed(entry);
        }
    } catch (const ChartLoadError& e) {
        talvi::trace(std::string("events file skipped: ") + e.what());
    }
}

void PlayState::sortEventNotes() {
    if (eventNotes.size() < 2) return;
    // Keys once per event: the early trigger asks the scripts.
    std::vector<std::pair<double, Dynamic>> keyed;
    keyed.reserve(eventNotes.size());
    // std::move is only a cast here, so the key is read from e before the new pair takes its
    // contents.
    for (auto& e : eventNotes)
        keyed.emplace_back(e[0].asFloat() - eventNoteEarlyTrigger(e), std::move(e));
    // A "Kill Henchmen" at 5000 with the default lead of 280 sorts as 4720, ahead of a plain event
    // at 4800. Equal keys keep their arrival order, events file before chart.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        eventNotes[i] = std::move(keyed[i].second);
}

void PlayState::eventPushed(const Dynamic& event) {
    std::string name = event[2].asString();
    if (name == "Change Character") {
        std::string word = event[3].isNullish() ? "" : event[3].toString();
        // The unsigned char matters: tolower is undefined for negative char values.
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // Digits in the event are not slot numbers: "1" gives slot 2 and "0" gives slot 1, while
        // "2" is parsed as 2 and words that are no number give 0.
        int slot;
        if (word == "1" || word == "gf" || word == "girlfriend")
            slot = 2;
        else if (word == "0" || word == "dad" || word == "opponent")
            slot = 1;
        else
            slot = talvi::parseInt(word).value_or(0);
        addCharacterToList(event[4].isNullish() ? "" : event[4].toString(), slot);
    }
    if (eventPushedMap) eventPushedMap->emplace(name, true);
}

double PlayState::eventNoteEarlyTrigger(const Dynamic& event) {
    const Dynamic& name = event[2];
    if (!luaArray.empty()) {
        // Asked every frame while the event waits: name and argument list are kept, not built.
        static const std::string callback = "eventEarlyTrigger";
        Dynamic result;
        // The kept argument list is in use during the outer call, so a nested one builds its own.
        if (earlyTriggerBusy_) {
            // A script asking again from inside the question.
            result = callOnLuas(callback, {name});
        } else {
            // Clears the argument and the flag on leaving the block, even when the call throws; a
            // flag left set would send every later question down the nested path.
            struct Busy {
                PlayState& p;
                ~Busy() {
                    p.earlyTriggerArgs_[0] = Dynamic();
                    p.earlyTriggerBusy_ = false;
                }
            };
            earlyTriggerBusy_ = true;
            earlyTriggerArgs_.resize(1);
            earlyTriggerArgs_[0] = name;
            Busy busy{*this};
            result = callOnLuas(callback, earlyTriggerArgs_);
        }
        // A script's 0 counts as no answer, so it cannot take away the 280 below.
        if (result.isNumber() && result.asFloat() != 0) return result.asFloat();
    }
    if (name.isString() ? *name.stringPtr() == "Kill Henchmen" : name.asString() == "Kill Henchmen")
        return 280;
    return 0;
}

int PlayState::sortByShit(const std::shared_ptr<Note>& a, const std::shared_ptr<Note>& b) {
    if (a->strumTime < b->strumTime) return -1;
    if (a->strumTime > b->strumTime) return 1;
    return 0;
}

int PlayState::sortByTime(const Dynamic& a, const Dynamic& b) {
    // Same key as sortEventNotes, but worked out for both events at each comparison, so scripts
    // are asked each time.
    double ka = a[0].asFloat() - eventNoteEarlyTrigger(a), kb = b[0].asFloat() - eventNoteEarlyTrigger(b);
    if (ka < kb) return -1;
    if (ka > kb) return 1;
    return 0;
}

void PlayState::KillNotes() {
    if (notes) {
        while (!notes->members.empty()) {
            // This copy keeps the note alive after the erase, until kill and destroy have run.
            auto note = notes->members.front();
            notes->members.erase(notes->members.begin());
            if (!note) continue;
            note->active = false;
            note->visible = false;
            note->kill();
            note->destroy();
        }
    }
    unspawnNotes = {};
    eventNotes = {};
}
