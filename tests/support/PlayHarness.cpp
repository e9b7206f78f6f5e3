#include "PlayHarness.h"

#include "GameState.h"
#include "HeadlessGame.h"

#include "app/GameClasses.h"
#include "app/ManifestResources.h"
#include "content/Note.h"
#include "content/Song.h"
#include "controls/PlayerSettings.h"
#include "menus/LoadingState.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/FlxTransitionableState.h"

#include "engine/core/Assets.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/AudioBackend.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sound/OpenALBackend.h"
#include "engine/sys/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <SDL.h>

namespace talvi::test {

namespace {
void resetStatics() {
    resetGameState();
    PlayState::instance.reset();
    FlxCamera::defaultCameras.clear();
    // A run left mid-song may leave keys down: the next one starts with every key up.
    FlxG::keys.reset();
    // The fade-in would open an overlay over the screen: a run looks at the screen itself.
    FlxTransitionableState::skipNextTransOut = true;
}

std::string fixed3(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", std::fabs(v) < 0.0005 ? 0.0 : v);
    return buf;
}

// The player notes of the screen in time order: what is still to spawn and what is on screen.
std::vector<std::shared_ptr<Note>> playerNotes(const PlayState& play) {
    std::vector<std::shared_ptr<Note>> out;
    if (play.notes)
        for (const auto& n : play.notes->members)
            if (n && n->alive && n->mustPress) out.push_back(n);
    for (const auto& n : play.unspawnNotes)
        if (n && n->mustPress) out.push_back(n);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->strumTime < b->strumTime; });
    return out;
}

bool hurts(const Note& n) {
    return n.hitCausesMiss;
}

// The song time a head's hold ends: its last piece (pieces chain back to their head), or the head.
double holdEnd(const Note& head, const std::vector<std::shared_ptr<Note>>& all) {
    double end = head.strumTime;
    for (const auto& n : all) {
        if (!n->isSustainNote || n->noteData != head.noteData || n->strumTime <= head.strumTime) continue;
        auto p = n->prevNote();
        for (int guard = 0; p && p->isSustainNote && guard < 10000; ++guard)
            p = p->prevNote();
        if (p.get() == &head) end = std::max(end, n->strumTime);
    }
    return end;
}

// The next head of the same lane after `head`, or +infinity.
double nextHead(const Note& head, const std::vector<std::shared_ptr<Note>>& all) {
    for (const auto& n : all)
        if (!n->isSustainNote && n->noteData == head.noteData && n->strumTime > head.strumTime + 0.5)
            return n->strumTime;
    return INFINITY;
}

void keyFor(std::vector<ScriptedKey>& out, int lane, double down, double up) {
    out.push_back({down, PlayHarness::laneKey(lane), true});
    out.push_back({std::max(down + 1, up), PlayHarness::laneKey(lane), false});
}

// Per key, each press is released before the next one starts; a press starting within 1 ms of the
// one before is dropped. Then all in time order.
std::vector<ScriptedKey> tidy(const std::vector<ScriptedKey>& keys) {
    std::map<int, std::vector<std::pair<double, double>>> presses;
    for (size_t i = 0; i + 1 < keys.size(); i += 2)
        presses[keys[i].key].push_back({keys[i].songTime, keys[i + 1].songTime});
    std::vector<ScriptedKey> out;
    for (auto& [key, list] : presses) {
        std::stable_sort(list.begin(), list.end());
        double lastDown = -INFINITY;
        for (size_t i = 0; i < list.size(); ++i) {
            auto [down, up] = list[i];
            if (down < lastDown + 1) continue;
            if (i + 1 < list.size()) up = std::min(up, list[i + 1].first - 0.5);
            up = std::max(up, down + 0.25);
            out.push_back({down, key, true});
            out.push_back({up, key, false});
            lastDown = down;
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.songTime < b.songTime; });
    return out;
}
} // namespace

void PlayHarness::prepareGameFolder() {
    static bool done = false;
    if (done) return;
    done = true;
    std::filesystem::current_path(TALVI_GAME_DIR);
    HeadlessGame boot;
    ManifestResources::init(nullptr);
    for (const auto& name : ManifestResources::preloadLibraryNames)
        Assets::loadLibrary(name);
    // As the program's start-up does: scripts reach the engine's classes by path (flixel.FlxG).
    talvi::registerEngineTypes();
    registerGameClasses();
}

// The loopback device's own schedule (see Options::loopback).
struct PlayHarness::Mixer {
    static constexpr int RATE = 44100, BLOCK = 1024;
    OpenALBackend* device = nullptr;
    // Mixes, frames and the sampler's wakes each have a stream of their own: the device mixes the
    // same way at every frame rate.
    std::mt19937_64 rng, samplerRng, frameRng;
    double nextMix = 0, nextWake = 0, nextTick = 0.001, mixedAt = 0;
    int64_t musicFrames = 0; // mixed since the music started
    explicit Mixer(uint64_t seed) : rng(seed), samplerRng(seed + 1), frameRng(seed + 2) { nextWake = late(); }
    double late() { return std::uniform_real_distribution<double>(0, 0.001)(rng); }
    double samplerLate() { return std::uniform_real_distribution<double>(0, 0.0001)(samplerRng); }
    double jitter() { return std::uniform_real_distribution<double>(-0.0005, 0.0005)(frameRng); }
    // The music's position on the device at clock time t (ms); none before it has been mixed.
    std::optional<double> musicAt(double t) const {
        if (musicFrames == 0) return std::nullopt;
        return (double(musicFrames) / RATE + (t - mixedAt)) * 1000;
    }
    // Mixes and samples what falls due up to clock time `end`.
    void runUntil(SimulatedClock& clock, double end) {
        for (;;) {
            const bool mix = nextWake <= nextTick;
            const double at = mix ? nextWake : nextTick;
            if (at > end) break;
            clock.set(at);
            if (mix) {
                const bool music = FlxG::sound.music && FlxG::sound.music->playing();
                device->render(BLOCK);
                if (music) musicFrames += BLOCK;
                mixedAt = nextMix;
                nextMix += double(BLOCK) / RATE;
                nextWake = nextMix + late();
            } else {
                nextTick = device->sampleDeviceClock() + samplerLate();
            }
        }
    }
};

PlayHarness::PlayHarness() : PlayHarness(Options{}) {}

PlayHarness::PlayHarness(Options options) : options_(options) {
    prepareGameFolder();
    resetStatics();
}

PlayHarness::~PlayHarness() {
    if (auto p = play()) p->onJudged = nullptr;
    if (options_.glWindow || options_.loopback) FlxG::sound.destroy(true);
    game_.reset();
    if (options_.loopback) AudioBackend::reset();
    if (options_.glWindow) {
        // The next run in this process gets the silent device and no window again.
        AudioBackend::reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    resetStatics();
    FlxTransitionableState::skipNextTransOut = false;
}

void PlayHarness::useChart(const Dynamic& chart) {
    PlayState::SONG = chart;
}

void PlayHarness::useSong(const std::string& song, const std::string& suffix) {
    PlayState::SONG = Song::loadFromJson(song + suffix, song);
}

std::shared_ptr<PlayState> PlayHarness::start() {
    game_.reset();
    PlayState::instance.reset();
    FlxCamera::defaultCameras.clear();
    FlxTransitionableState::skipNextTransOut = true;
    if (!options_.keepSettings) {
        // The first player's keyboard bound as after loading settings.
        PlayerSettings::init();
        ClientPrefs::loadDefaultKeys();
        ClientPrefs::reloadControls();
        ClientPrefs::ghostTapping = options_.ghostTapping;
        ClientPrefs::gameplaySettings["botplay"] = options_.botplay;
    }
    hits_.clear();
    beats_.clear();
    // Room for a long song's records up front: the harness's own lists grow in none of the frames a
    // bench counts allocations in.
    hits_.reserve(8192);
    beats_.reserve(8192);
    lastBeat_ = -1000000;
    if (options_.glWindow) {
        FlxG::sound.destroy(true);
        std::string error;
        auto device = OpenALBackend::openDefault(&error);
        if (!device) throw std::runtime_error("no sound device here: " + error);
        AudioBackend::install(std::move(device));
    }
    mixer_.reset();
    if (options_.loopback) {
        FlxG::sound.destroy(true);
        std::string error;
        auto device = OpenALBackend::openLoopback(Mixer::RATE, &error);
        if (!device) throw std::runtime_error("no loopback device: " + error);
        mixer_ = std::make_unique<Mixer>(options_.seed);
        mixer_->device = device.get();
        AudioBackend::install(std::move(device));
    }
    lastReal_.reset();
    game_ = std::make_unique<HeadlessGame>([] { return LoadingState::getNextState(makeState<PlayState>()); },
                                           options_.updateRate, options_.glWindow);
    FlxG::random.setSeed(options_.seed);
    game_->frame();
    if (options_.glWindow) lastReal_ = std::chrono::steady_clock::now();
    auto p = play();
    if (p)
        p->onJudged = [this](const Note& note, double offset, const std::string& judgement) {
            hits_.push_back({note.strumTime, note.noteData, offset, judgement});
        };
    return p;
}

std::shared_ptr<PlayState> PlayHarness::play() const {
    return game_ ? game_->state<PlayState>() : nullptr;
}

int PlayHarness::laneKey(int lane) {
    static const char* names[] = {"note_left", "note_down", "note_up", "note_right"};
    if (lane < 0 || lane > 3) return FlxKey::NONE;
    auto it = ClientPrefs::keyBinds.find(names[lane]);
    if (it != ClientPrefs::keyBinds.end()) {
        auto keys = ClientPrefs::copyKey(it->second);
        if (!keys.empty()) return keys.front();
    }
    static const int fallback[] = {FlxKey::LEFT, FlxKey::DOWN, FlxKey::UP, FlxKey::RIGHT};
    return fallback[lane];
}

std::vector<ScriptedKey> PlayHarness::perfectScript() const {
    std::vector<ScriptedKey> out;
    auto p = play();
    if (!p) return out;
    const auto all = playerNotes(*p);
    for (const auto& n : all) {
        if (n->isSustainNote || hurts(*n) || n->ignoreNote) continue;
        const double end = holdEnd(*n, all);
        // Held a little past the last piece, released before the lane's next head.
        const double up = std::min(end + (end > n->strumTime ? 20.0 : 40.0), nextHead(*n, all) - 5);
        keyFor(out, n->noteData % 4, n->strumTime, up);
    }
    return tidy(out);
}

std::vector<ScriptedKey> PlayHarness::sloppyScript(uint64_t seed) const {
    std::vector<ScriptedKey> out;
    auto p = play();
    if (!p) return out;
    const auto all = playerNotes(*p);
    std::mt19937_64 rng(seed);
    // Offsets (press time minus strum time) reaching sick, good, bad, shit on both sides, a late
    // miss (no press) and an early press hitting nothing.
    static const double offsets[] = {0, 20, -30, 60, -75, 110, -120, 150, -155, NAN, -400};
    constexpr size_t kinds = sizeof offsets / sizeof *offsets;
    // Every kind once per round, in a seeded order, each with a few ms of seeded jitter.
    size_t order[kinds];
    for (size_t i = 0; i < kinds; ++i)
        order[i] = i;
    size_t turn = 0;
    bool droppedHold = false, hurtPressed = false;
    for (const auto& n : all) {
        if (n->isSustainNote || n->ignoreNote) continue;
        const int lane = n->noteData % 4;
        const double next = nextHead(*n, all);
        if (hurts(*n)) {
            if (!hurtPressed) keyFor(out, lane, n->strumTime, n->strumTime + 30);
            hurtPressed = true;
            continue;
        }
        if (turn % kinds == 0)
            for (size_t i = kinds; i > 1; --i)
                std::swap(order[i - 1], order[rng() % i]);
        const double off = offsets[order[turn++ % kinds]] + double(int(rng() % 7) - 3);
        if (std::isnan(off)) continue;
        const double down = n->strumTime + off;
        double end = holdEnd(*n, all);
        if (end > n->strumTime && !droppedHold) {
            droppedHold = true;
            end = n->strumTime + (end - n->strumTime) / 3;
        }
        double up = std::min(std::max(down, end) + 30, next - 5);
        keyFor(out, lane, down, up);
        // Now and then a press in a lane without notes near.
        if (rng() % 5 == 0) {
            const int other = (lane + 2) % 4;
            keyFor(out, other, n->strumTime + 7, n->strumTime + 20);
        }
    }
    return tidy(out);
}

void PlayHarness::setScript(std::vector<ScriptedKey> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.songTime < b.songTime; });
    script_ = std::move(keys);
    next_ = 0;
}

double PlayHarness::songPosition() const {
    auto p = play();
    return p ? p->songPositionAt(game_->clock().now()) : Conductor::songPosition;
}

void PlayHarness::injectDue(double dt) {
    auto p = play();
    if (!p || next_ >= script_.size()) return;
    const double now = game_->clock().now();
    const double position = songPosition();
    // The clock stands still until the countdown starts: nothing can be due before.
    const bool running = !(p->startingSong && !p->startedCountdown);
    const double reach = running ? position + dt * 1000 : position;
    while (next_ < script_.size() && script_[next_].songTime <= reach) {
        const auto& k = script_[next_++];
        const double at = now + std::max(0.0, k.songTime - position) / 1000;
        game_->game().injectEvent(makeKeyEvent(k.key, k.down), at);
    }
}

void PlayHarness::recordBeat() {
    auto p = play();
    // Once the song ends the screen may follow the menu music: its beats are no part of the run.
    if (!p || p->startingSong || p->endingSong || p->curBeat == lastBeat_) return;
    lastBeat_ = p->curBeat;
    beats_.push_back({p->curBeat, p->songScore, p->songMisses, p->combo, p->health, p->ratingName});
}

// With a real device the simulated clock follows real time, so the device's position and the
// clock the game reads it on agree: waits out the rest of the update period, gives the time since the
// frame before.
double PlayHarness::realStep() {
    using namespace std::chrono;
    const auto period = duration<double>(1.0 / options_.updateRate);
    if (!lastReal_) lastReal_ = steady_clock::now();
    std::this_thread::sleep_until(*lastReal_ + duration_cast<steady_clock::duration>(period));
    const auto now = steady_clock::now();
    const double dt = duration<double>(now - *lastReal_).count();
    lastReal_ = now;
    return dt;
}

void PlayHarness::loopbackFrame() {
    auto& clock = game_->clock();
    const double now = clock.now();
    const double dt = std::max(0.0001, 1.0 / options_.updateRate + mixer_->jitter());
    mixer_->runUntil(clock, now + dt);
    clock.set(now);
    // Keys whose song time the device position reaches by the end of the frame, at that moment.
    while (next_ < script_.size()) {
        const auto position = mixer_->musicAt(now + dt);
        if (!position || script_[next_].songTime > *position) break;
        const auto& k = script_[next_++];
        const double at = now + dt - (*position - k.songTime) / 1000;
        game_->game().injectEvent(makeKeyEvent(k.key, k.down), std::max(now, at));
    }
    game_->frame(dt);
    recordBeat();
}

void PlayHarness::frame() {
    if (!game_) return;
    if (mixer_) return loopbackFrame();
    const double dt = options_.glWindow ? realStep() : 1.0 / options_.updateRate;
    injectDue(dt);
    game_->frame(dt);
    recordBeat();
}

void PlayHarness::runUntil(double songTime, int maxFrames) {
    for (int i = 0; i < maxFrames && play() && songPosition() < songTime; ++i)
        frame();
}

bool PlayHarness::runToEnd(double maxSeconds) {
    const int frames = int(maxSeconds * options_.updateRate + 0.5);
    for (int i = 0; i < frames && play() && finishes() == 0; ++i)
        frame();
    return finishes() > 0;
}

int PlayHarness::finishes() const {
    auto p = play();
    return p ? p->finishSongCalls : 0;
}

std::string PlayHarness::trace() const {
    std::ostringstream out;
    for (const auto& h : hits_)
        out << "hit " << fixed3(h.strumTime) << " lane " << h.lane << " offset " << fixed3(h.offset) << ' '
            << h.judgement << '\n';
    for (const auto& b : beats_)
        out << "beat " << b.beat << " score " << b.score << " misses " << b.misses << " combo " << b.combo
            << " health " << fixed3(b.health) << " rating " << b.rating << '\n';
    return out.str();
}

std::string PlayHarness::compareGolden(const std::string& relativePath, const std::string& text) {
    const auto path = std::filesystem::path(TALVI_SOURCE_DIR) / relativePath;
    if (std::getenv("TALVI_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return "";
    }
    auto golden = files::readFile(path.string());
    if (!golden)
        return "no golden trace at " + path.string() + " (run with TALVI_UPDATE_GOLDEN=1 to write it)";
    if (*golden == text) return "";
    std::istringstream a(*golden), b(text);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ha = bool(std::getline(a, la)), hb = bool(std::getline(b, lb));
        if (!ha && !hb) break;
        if (!ha || !hb || la != lb)
            return path.string() + " line " + std::to_string(line) + ": expected \"" + (ha ? la : "<end>") +
                   "\", got \"" + (hb ? lb : "<end>") + "\"";
    }
    return "";
}

Dynamic playChart(const std::vector<std::pair<bool, std::vector<Dynamic>>>& sections, double speed,
                  double bpm) {
    Dynamic notes = Dynamic::array();
    for (const auto& [mustHit, entries] : sections) {
        Dynamic list = Dynamic::array();
        for (const auto& e : entries)
            list.push(e);
        notes.push(Dynamic::object({{"sectionNotes", list},
                                    {"lengthInSteps", 16},
                                    {"mustHitSection", mustHit},
                                    {"gfSection", false},
                                    {"altAnim", false},
                                    {"changeBPM", false},
                                    {"bpm", bpm}}));
    }
    return Dynamic::object({{"song", "Test Song"},
                            {"notes", notes},
                            {"bpm", bpm},
                            {"speed", speed},
                            {"needsVoices", false},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"player3", "gf"},
                            {"stage", "stage"},
                            {"validScore", true}});
}

} // namespace talvi::test
