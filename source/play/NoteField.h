#pragma once
// The parts of a field of scrolling notes that any screen playing a chart shares: where a note stands
// against its receptor (motion and clipping of sustain pieces), which notes a press can take, and the
// walk that takes stacked notes together. The values a screen differs in are parameters.
#include <memory>
#include <vector>

class Note;
class NoteSplash;
class StrumNote;
template <class T> class FlxTypedGroup;

namespace notefield {

// What the motion of one frame depends on.
struct Motion {
    double songPosition = 0;
    double speed = 1;      // scroll speed, already rounded
    double beatLength = 0; // ms per beat of the chart's own tempo
    double bpm = 100;      // the chart's tempo
    bool downScroll = false;
    bool keSustains = false;
    bool pixelStage = false;
    bool copyAngleAlpha = true; // false: only x and y follow the receptor
};

// Moves a note to its receptor's place for this frame (the copy flags choose what follows it) and
// clips a sustain piece at the receptor's centre line once it is being taken.
void place(Note& note, const StrumNote& strum, const Motion& m);

// Whether a player note could be hit at song position `at`: the window its own update uses, tested
// at that moment instead of at the frame.
bool hittableAt(const Note& note, double at, double safeZone);

// The notes a press of `lane` at `at` can take: hittable, same lane, not a sustain piece, in a strict
// stable order of strum time. `out` is cleared first (its storage is kept). Returns whether any
// player note of any lane is hittable then.
bool pressCandidates(const std::vector<std::shared_ptr<Note>>& notes, int lane, double at, double safeZone,
                     std::vector<std::shared_ptr<Note>>& out);

// The notes of `lane` a press can take by their own hittability of the last update (canBeHit),
// sustain pieces included, in the same strict stable order. Returns whether there is any.
bool flaggedCandidates(const std::vector<std::shared_ptr<Note>>& notes, int lane,
                       std::vector<std::shared_ptr<Note>>& out);

// Takes the earliest candidate and every later one lying under `window` ms from all taken so far; the
// first one farther away ends the press. `retire` is called on a taken note a later one stacks on.
template <class Take, class Retire>
void takeStacked(const std::vector<std::shared_ptr<Note>>& candidates,
                 std::vector<std::shared_ptr<Note>>& taken, double (*strumTimeOf)(const Note&), Take&& take,
                 Retire&& retire, double window = 1) {
    taken.clear();
    bool stop = false;
    for (const auto& epic : candidates) {
        for (const auto& done : taken) {
            const double d = strumTimeOf(*done) - strumTimeOf(*epic);
            if (d < window && d > -window)
                retire(done);
            else
                stop = true;
        }
        if (!stop) {
            take(epic);
            taken.push_back(epic);
        }
    }
}

// A splash recycled from `group` at (x, y): the chart's splash skin (else "noteSplashes") in the
// lane's colours, or the note's own texture and colours when a note is given.
void spawnSplash(FlxTypedGroup<NoteSplash>& group, double x, double y, int data, const Note* note);

} // namespace notefield
