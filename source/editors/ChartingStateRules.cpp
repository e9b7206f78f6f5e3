/*
 * Turns chart records and editor numbers into times, pixels, lanes and labels, keeping no state
 * between calls. usableBpm decides which tempos count, and both the section start times and the
 * shown tempo reach it through changesTempo, so they agree on where a tempo change takes effect.
 * Other functions convert between mouse, time and pixel values, mostly by remap or by rounding to
 * cells. drawableEntry and normaliseNoteEntry deal with raw entries, and only the latter writes to
 * the record it is given.
 */
#include "editors/ChartingStateRules.h"

#include "engine/dyn/HostRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace talvi::chart {

namespace {
// The result refers into the song, so it must not outlive a change to the chart.
const Dynamic& sectionAt(const Dynamic& song, int i) {
    const Dynamic& notes = song.get("notes");
    return notes.isArray() ? notes.at(size_t(i)) : Dynamic::nullValue();
}
bool changesTempo(const Dynamic& section) {
    return section.isObject() && section.get("changeBPM").asBool() && usableBpm(section.get("bpm"));
}
} // namespace

bool usableBpm(const Dynamic& bpm) {
    if (!bpm.isNumber()) return false;
    double v = bpm.asFloat();
    // NaN fails both comparisons and infinity the second, so no separate test is needed.
    return v >= MIN_BPM && v <= MAX_BPM;
}

bool absurdBpm(const Dynamic& bpm) {
    if (!bpm.isNumber()) return false;
    double v = bpm.asFloat();
    // Zero, negative and non-finite tempos are neither usable nor absurd: 0.05 is reported, 0 is
    // not.
    return std::isfinite(v) && v > 0 && !usableBpm(bpm);
}

std::vector<double> absurdTempos(const Dynamic& song) {
    std::vector<double> out;
    if (absurdBpm(song.get("bpm"))) out.push_back(song.get("bpm").asFloat());
    const Dynamic& notes = song.get("notes");
    if (!notes.isArray()) return out;
    for (const Dynamic& s : notes.elements())
        if (s.isObject() && s.get("changeBPM").asBool() && absurdBpm(s.get("bpm")))
            out.push_back(s.get("bpm").asFloat());
    return out;
}

int clampedInt(double v) {
    // std::clamp hands NaN back unchanged, and converting it to int would be undefined.
    if (std::isnan(v)) return 0;
    return int(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

int64_t clampedInt64(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 itself is past the range: the bound below it that a double holds.
    constexpr double hi = 9223372036854774784.0;
    return int64_t(std::clamp(v, -hi, hi));
}

// Adds up the sections before index. With a song at 120 and section 1 changing to 240, section 1
// starts at 2000 ms and section 2 at 3000. While no usable tempo is known, sections add no time.
double sectionStartTime(const Dynamic& song, int index) {
    Dynamic bpm = song.get("bpm");
    double position = 0;
    for (int i = 0; i < index; ++i) {
        const Dynamic& s = sectionAt(song, i);
        if (changesTempo(s)) bpm = s.get("bpm");
        if (usableBpm(bpm)) position += 4 * 60000 / bpm.asFloat();
    }
    return position;
}

double shownSectionBpm(const Dynamic& song, int index, bool* ownTempo) {
    const Dynamic& shown = sectionAt(song, index);
    // Written before the early return, so the caller gets an answer on both paths.
    if (ownTempo) *ownTempo = changesTempo(shown);
    if (changesTempo(shown)) return shown.get("bpm").asFloat();
    double bpm = song.get("bpm").asFloat();
    for (int i = 0; i < index; ++i)
        if (const Dynamic& s = sectionAt(song, i); changesTempo(s)) bpm = s.get("bpm").asFloat();
    return bpm;
}

double chartEndTime(const Dynamic& song) {
    const Dynamic& notes = song.get("notes");
    return sectionStartTime(song, notes.isArray() ? int(notes.size()) : 0);
}

// Values outside the first range are extrapolated, not clamped. An empty first range gives start2
// instead of dividing by zero. For example, 500 from 0..2000 onto 0..640 is 160.
double remap(double value, double start1, double stop1, double start2, double stop2) {
    if (stop1 == start1) return start2;
    return start2 + (value - start1) * ((stop2 - start2) / (stop1 - start1));
}

int drawnLength(const Dynamic& section) {
    const Dynamic& len = section.get("lengthInSteps");
    if (!len.isNumber() || !std::isfinite(len.asFloat()) || len.asFloat() < 1) return 16;
    if (len.isInt()) return len.asInt();
    return clampedInt(len.asFloat());
}

// A zero or non-finite period returns t unchanged. A negative time stays negative: -500 with a
// period of 2000 is -500.
double wrapTime(double t, double period) {
    if (period == 0 || !std::isfinite(period)) return t;
    return std::fmod(t, period);
}

bool insideGrid(int mx, int my, double gridX, double gridWidth, double gridY, int lengthInSteps, double zoom,
                int cell) {
    return mx > gridX && mx < gridX + gridWidth && my > gridY && my < gridY + lengthInSteps * cell * zoom;
}

int laneAt(double mx, int cell) {
    // floor, not truncation, is what makes the event column -1: x = 30 with cells of 40 gives
    // -0.25, which a plain cast would turn into lane 0. x = 100 gives lane 1.
    return int(std::floor((mx - cell) / cell));
}

double cellCoord(double v, int cell) {
    return std::floor(v / cell) * cell;
}

double vortexSnap(double quant, double stepCrochet) {
    return std::floor(quant * stepCrochet + 0.5);
}

std::vector<double> vortexGrid(double sectionStart, double quant, double stepCrochet) {
    std::vector<double> out;
    double snap = vortexSnap(quant, stepCrochet);
    // The grid spans 32 steps, so a quant of 4 gives 8 times. The tiny addend keeps a quotient
    // that lands just under a whole number from losing its last time.
    int count = quant > 0 ? int(std::floor(32 / quant + 1e-9)) : 0;
    out.reserve(size_t(std::max(0, count)));
    for (int j = 0; j < count; ++j)
        out.push_back(sectionStart + j * snap);
    return out;
}

// Needs an ascending grid. It first settles on the grid time at or beyond `time` in the chosen
// direction, then moves one snap further. On 0, 500, 1000 with snap 500, a time of 700 goes up to
// 0 and down to 1500. If no grid time qualifies, it moves from `time` itself.
double vortexMove(const std::vector<double>& grid, double time, bool up, double snap) {
    double target = time;
    if (up) {
        for (double g : grid)
            if (g <= time) target = g;
        return target - snap;
    }
    for (auto it = grid.rbegin(); it != grid.rend(); ++it)
        if (*it >= time) target = *it;
    return target + snap;
}

// With 125 ms steps, 640 section pixels, zoom 1 and cells of 40, a sustain of 500 gives 160 + 40 -
// 20 = 180. A sustain of 0 gives 20 and is raised to the least height, 40.
int sustainBarHeight(double sustainLength, double stepCrochet, double sectionPixels, double zoom, int cell) {
    double px = remap(sustainLength, 0, 16 * stepCrochet, 0, sectionPixels);
    double h = std::floor(px + cell * zoom - cell / 2.0);
    int least = int(cell / 2.0 + cell * zoom / 2);
    // Written as a negation so that NaN also takes the least height.
    if (!(h >= least)) h = least;
    if (h < 1) h = 1;
    // No texture is taller; a longer bar could only fail to draw.
    return int(std::min(h, double(MAX_SUSTAIN_BAR)));
}

int entryLane(int noteData, bool mustPress, bool mustHitSection) {
    // Lane 2 with mustPress false in a mustHitSection becomes 6. Events keep their negative lane.
    return noteData > -1 && mustPress != mustHitSection ? noteData + 4 : noteData;
}

bool drawableEntry(const Dynamic& entry) {
    return entry.isArray() && entry.size() >= 2 && entry.at(0).isNumber() && entry.at(1).isNumber() &&
           std::isfinite(entry.at(0).asFloat()) && std::isfinite(entry.at(1).asFloat());
}

// Changes the entry in place, and an entry with more than three fields must be a list.
std::string normaliseNoteEntry(Dynamic& entry, const std::map<int, std::string>& typeNames) {
    if (entry.size() > 3) {
        Dynamic& type = entry[3];
        if (type.isNull() || type.isNumber()) {
            int number = type.isNull() ? 0 : type.asInt();
            // A number without a name keeps its number, so it survives the next save.
            if (auto it = typeNames.find(number); it != typeNames.end())
                type = it->second;
            else if (type.isNumber() && type.asFloat() == number)
                type = number;
        }
        // Read again because the step above may have replaced the type. Dropping an empty one
        // leaves three fields, the form of a plain note.
        const Dynamic& now = entry.at(3);
        if (now.isNull() || (now.isString() && now.stringPtr()->empty()))
            entry.arrayPtr()->erase(entry.arrayPtr()->begin() + 3);
    }
    if (entry.size() <= 3) return "";
    const Dynamic& type = entry.at(3);
    return type.isString() ? *type.stringPtr() : type.toString();
}

std::string eventLabel(double time, const std::string& name, const std::string& value1,
                       const std::string& value2) {
    return "Event: " + name + " (" + floatToString(std::floor(time)) + " ms)\nValue 1: " + value1 +
           "\nValue 2: " + value2;
}

std::string typeLabel(const std::map<std::string, int>& typeNumbers, const std::string& name) {
    auto it = typeNumbers.find(name);
    return it == typeNumbers.end() ? "?" : intToString(it->second);
}

int nextTab(int selected, bool shift) {
    if (shift) {
        int i = selected - 1;
        return i < 0 ? 2 : i;
    }
    int i = selected + 1;
    return i >= 3 ? 0 : i;
}

double scrollAmount(double elapsed, bool control, bool shift) {
    // CONTROL wins when both keys are held. A frame of 0.02 s moves 14 ms, 3.5 with CONTROL or 56
    // with SHIFT.
    double m = control ? 0.25 : shift ? 4 : 1;
    return 700 * elapsed * m;
}

// Compares beat numbers: at 120 the interval is 0.5 s, so going from 990 to 1010 ms passes from
// beat 1 to 2 and ticks. Several beats crossed in one step still give one tick.
bool metronomeTicks(double before, double now, double bpm, double offset) {
    if (!(bpm > 0) || !std::isfinite(bpm)) return false;
    double interval = 60 / bpm;
    return std::floor((now + offset) / interval / 1000) != std::floor((before + offset) / interval / 1000);
}

// The result can lie outside the chart: going back from section 2 with SHIFT gives -2. Callers
// must check the range, as changeSection does. Going back from the first section wraps to the
// last.
int sectionAfterKey(int curSection, int count, bool forward, bool shift) {
    int n = shift ? 4 : 1;
    if (forward) return curSection + n;
    return curSection <= 0 ? count - 1 : curSection - n;
}

} // namespace talvi::chart
