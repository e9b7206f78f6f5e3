#pragma once
// The gameplay screen run headless from its countdown: a simulated clock at a chosen update rate,
// silent audio, a seeded random generator, a chart record or a content-pack song, and an input script
// of key events stamped with the clock moment at which the music reaches their song time. Records
// every judged hit and, per beat, the score line, so a run can be compared with a golden trace.
// Game tests only (links the game).
#include "engine/dyn/Dynamic.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlayState;
class Note;
namespace talvi::test {
class HeadlessGame;
}

namespace talvi::test {

// One key going down or up when the song reaches `songTime` (ms, the clock notes are timed on).
struct ScriptedKey {
    double songTime = 0;
    int key = 0;
    bool down = true;
};

struct JudgedHit {
    double strumTime = 0;
    int lane = 0;
    double offset = 0; // strum time minus the song position the hit was judged at (ms; late < 0)
    std::string judgement;
};

struct BeatLine {
    int beat = 0;
    int score = 0, misses = 0, combo = 0;
    double health = 0;
    std::string rating;
};

class PlayHarness {
  public:
    struct Options {
        int updateRate = 60;
        uint64_t seed = 1;
        bool ghostTapping = false;
        bool botplay = false;
        // The settings, key bindings and live controls as they stand (loaded or set in the menus):
        // ghost tapping and bot play are not taken from the two above, nor the keys rebound.
        bool keepSettings = false;
        // The GL renderer of a hidden window and OpenAL's default device instead of the null ones;
        // the clock then follows real time, frames paced at the update rate. start() throws
        // std::runtime_error when either cannot be opened here.
        bool glWindow = false;
        // An OpenAL loopback device instead of the silent one, on the simulated clock: it mixes 1024
        // frames at a time on its own schedule, each mix waking 0-1 ms late, and its clock is sampled
        // between the frames when the device asks, 0-0.1 ms late (as a real device's thread does);
        // frames come ±0.5 ms off their period. Scripted keys go down or up when the device position
        // (the frames the music has played plus the time since that mix was due) reaches their song
        // time. Seeded.
        bool loopback = false;
    };

    // Puts the process where the game expects it (working directory, asset libraries, classes); safe
    // to call more than once.
    static void prepareGameFolder();

    PlayHarness();
    explicit PlayHarness(Options options);
    ~PlayHarness();
    PlayHarness(const PlayHarness&) = delete;
    PlayHarness& operator=(const PlayHarness&) = delete;

    // The chart to play: a record (see playChart) or data/<song>/<song><suffix>.json of the pack.
    void useChart(const talvi::Dynamic& chart);
    void useSong(const std::string& song, const std::string& suffix = "");
    // Starts the game and runs the first frame, which creates the screen and its notes.
    std::shared_ptr<PlayState> start();

    std::shared_ptr<PlayState> play() const;
    HeadlessGame& game() { return *game_; }
    const Options& options() const { return options_; }

    // Keys bound to the four lanes (the first binding of each).
    static int laneKey(int lane);

    // Input scripts, built from the notes of the started screen.
    // Presses each player head at its time and holds through its pieces; hurt notes are left alone.
    std::vector<ScriptedKey> perfectScript() const;
    // Seeded: offsets reaching every judgement, late and early misses, presses hitting nothing, one
    // dropped hold and one hurt note pressed.
    std::vector<ScriptedKey> sloppyScript(uint64_t seed) const;
    // Replaces the script still to come (sorted by song time, stable).
    void setScript(std::vector<ScriptedKey> keys);

    // One frame, after injecting the scripted keys the music reaches before it.
    void frame();
    // Frames until the song position reaches `songTime` or `maxFrames` ran.
    void runUntil(double songTime, int maxFrames = 1000000);
    // Frames until the song has been finished (finishSong reached) or `maxSeconds` of game time ran.
    bool runToEnd(double maxSeconds);

    double songPosition() const;
    int finishes() const;

    const std::vector<JudgedHit>& hits() const { return hits_; }
    const std::vector<BeatLine>& beats() const { return beats_; }
    // The hits and beat lines as text, one per line, numbers rounded to 0.001.
    std::string trace() const;

    // Compares `text` with the golden file (a path relative to the test sources); writes it instead
    // when TALVI_UPDATE_GOLDEN is set. Returns an empty string on a match, else what differs.
    static std::string compareGolden(const std::string& relativePath, const std::string& text);

  private:
    struct Mixer;
    void injectDue(double dt);
    void loopbackFrame();
    double realStep();
    void recordBeat();

    Options options_;
    std::unique_ptr<HeadlessGame> game_;
    std::vector<ScriptedKey> script_;
    size_t next_ = 0;
    std::vector<JudgedHit> hits_;
    std::vector<BeatLine> beats_;
    int lastBeat_ = -1000000;
    std::optional<std::chrono::steady_clock::time_point> lastReal_;
    std::unique_ptr<Mixer> mixer_;
};

// A chart record: sections of [time, lane, sustain, type] entries (lanes 0-3 the section's singer).
talvi::Dynamic playChart(const std::vector<std::pair<bool, std::vector<talvi::Dynamic>>>& sections,
                         double speed = 1, double bpm = 100);

} // namespace talvi::test
