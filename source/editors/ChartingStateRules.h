#pragma once
// The chart editor's rules as pure functions over numbers and chart records, so that they are tested
// by table without a screen. The screen's methods of the same names call them.
#include "engine/dyn/Dynamic.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talvi::chart {

// The tempos the editor charts at; a chart's tempo outside them counts as none (a slower one would
// make sections hours long, a faster one steps shorter than a sample).
constexpr double MIN_BPM = 0.1, MAX_BPM = 100000;
// A tempo that can divide: a finite number from MIN_BPM to MAX_BPM.
bool usableBpm(const Dynamic& bpm);
// A positive, finite tempo outside MIN_BPM..MAX_BPM (the ones usableBpm refuses that a chart means).
bool absurdBpm(const Dynamic& bpm);
// Every absurd tempo of a chart, its own and its sections' changes, in chart order.
std::vector<double> absurdTempos(const Dynamic& song);

// A number made an int for drawing or counting: clamped to the int range first (NaN gives 0), so a
// huge chart value never makes the conversion undefined.
int clampedInt(double v);
int64_t clampedInt64(double v);
// Start of section `index` in ms: four beats per section whatever its length; a section's own tempo
// counts from that section on when its changeBPM is set and its bpm is usable.
double sectionStartTime(const Dynamic& song, int index);
// The tempo of the shown section: its own when it changes tempo to a usable value (ownTempo set),
// else the song's replaced by every earlier usable change.
double shownSectionBpm(const Dynamic& song, int index, bool* ownTempo = nullptr);
// The chart's end: the start of the section after its last one.
double chartEndTime(const Dynamic& song);

// value from [start1, stop1] onto [start2, stop2].
double remap(double value, double start1, double stop1, double start2, double stop2);

// A section's length in steps for drawing and wrapping: below 1 (or not a number) counts as 16.
int drawnLength(const Dynamic& section);
// Remainder with the sign of the dividend (0 for a zero divisor).
double wrapTime(double t, double period);

// Whether (mx, my) lies strictly inside the current section's part of the grid.
bool insideGrid(int mx, int my, double gridX, double gridWidth, double gridY, int lengthInSteps, double zoom,
                int cell = 40);
// The lane a click at x makes (−1 in the event column).
int laneAt(double mx, int cell = 40);
// The cursor cell's top-left for a mouse position; SHIFT keeps y free.
double cellCoord(double v, int cell = 40);

// The vortex snap in whole ms (half up) and its grid times from the section start.
double vortexSnap(double quant, double stepCrochet);
std::vector<double> vortexGrid(double sectionStart, double quant, double stepCrochet);
// The music time UP (earlier) or DOWN (later) moves to from `time` on that grid.
double vortexMove(const std::vector<double>& grid, double time, bool up, double snap);

// Height in pixels of a sustain bar, at most MAX_SUSTAIN_BAR.
constexpr int MAX_SUSTAIN_BAR = 16384;
int sustainBarHeight(double sustainLength, double stepCrochet, double sectionPixels, double zoom,
                     int cell = 40);

// The chart lane of a drawn note: its lane plus 4 when it sits on the other side than the section's.
int entryLane(int noteData, bool mustPress, bool mustHitSection);
// Whether an entry is one the grid can draw: a list with a numeric time and lane.
bool drawableEntry(const Dynamic& entry);
// A note entry's type made a name (a number with a name becomes it; one without keeps its number) and
// an empty type dropped; returns the type text the sprite shows (empty for a plain note).
std::string normaliseNoteEntry(Dynamic& entry, const std::map<int, std::string>& typeNames);

std::string eventLabel(double time, const std::string& name, const std::string& value1,
                       const std::string& value2);
// The number of a type name, "?" when the name has none.
std::string typeLabel(const std::map<std::string, int>& typeNumbers, const std::string& name);

// TAB over the first three tabs.
int nextTab(int selected, bool shift);
// W/S speed in ms for a frame.
double scrollAmount(double elapsed, bool control, bool shift);
// Whether the metronome ticks between two song positions.
bool metronomeTicks(double before, double now, double bpm, double offset);
// The section A/LEFT or D/RIGHT goes to.
int sectionAfterKey(int curSection, int count, bool forward, bool shift);

} // namespace talvi::chart
