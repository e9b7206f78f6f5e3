/*
 * Reduces sound samples to one horizontal bar per pixel row and draws those bars. planWaveform()
 * works out where to start and how many frames share a row, drawWaveform() gathers the peaks and
 * passes them to fillRow(), and drawOn() submits the rows in view. Fills widen what a row already
 * holds, so a new drawing needs wipe() first.
 */
#include "editors/WaveformCanvas.h"

#include "editors/ChartingStateRules.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxColor.h"
#include "engine/sound/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace editors {

WaveformCanvas::WaveformCanvas(double x, double y, int width, int height) : FlxSprite(x, y) {
    // makeGraphic sets the sprite's size to 1 by 1, so wipe() has to follow to give it the canvas
    // size.
    makeGraphic(1, 1, BAR);
    wipe(width, height);
}

void WaveformCanvas::wipe(int width, int height) {
    // Rows are added by fillRow() as needed, so rows_ may be shorter than the canvas; what lies
    // beyond it reads as clear.
    rows_.clear();
    canvasW_ = std::max(0, width);
    canvasH_ = std::max(0, height);
    this->width = canvasW_;
    this->height = canvasH_;
}

void WaveformCanvas::fillRow(int row, double x, double w) {
    if (row < 0 || row >= canvasH_) return;
    // Both ends are floored and then clipped: x -3.5 with w 10 fills columns 0 to 5, since x1 is
    // exclusive.
    int x0 = std::max(0, int(std::floor(x))), x1 = std::min(canvasW_, int(std::floor(x + w)));
    if (x0 >= x1) return;
    if (size_t(row) >= rows_.size()) rows_.resize(size_t(row) + 1);
    // A row is filled once per drawing; a second fill of it covers the first where they meet.
    Span& s = rows_[size_t(row)];
    if (s.x1 > s.x0) {
        s.x0 = int16_t(std::min<int>(s.x0, x0));
        s.x1 = int16_t(std::max<int>(s.x1, x1));
    } else {
        s = {int16_t(x0), int16_t(x1)};
    }
}

uint32_t WaveformCanvas::pixel(int x, int y) const {
    if (y < 0 || size_t(y) >= rows_.size() || x < 0 || x >= canvasW_) return CLEAR;
    const Span& s = rows_[size_t(y)];
    return x >= s.x0 && x < s.x1 ? BAR : CLEAR;
}

void WaveformCanvas::drawOn(FlxCamera* camera) {
    if (rows_.empty() || !visible) return;
    // The height seen through the zoom. A 720 high camera at zoom 2 shows 360 units starting at
    // 180; with base.y at -1000 the loop then begins at row 1180.
    const double vh = camera ? camera->height / camera->zoom : 720;
    const double vy = camera ? (camera->height - vh) / 2 : 0;
    FlxPoint base = camera ? getScreenPosition(camera) : FlxPoint(x, y);
    base.add(-offset.x, -offset.y);
    const int first = std::max(0, int(std::floor(vy - base.y)));
    const int last = std::min(int(rows_.size()), int(std::ceil(vy + vh - base.y)) + 1);
    const float a = float(alpha.get());
    if (a <= 0 || first >= last) return;
    // The sprite's tint times the bar colour.
    const float r = float(FlxColor::red(color) * FlxColor::red(BAR)) / 65025.f,
                g = float(FlxColor::green(color) * FlxColor::green(BAR)) / 65025.f,
                b = float(FlxColor::blue(color) * FlxColor::blue(BAR)) / 65025.f;
    // Only the rows in view, as solid quads: one per bar.
    std::vector<talvi::Vertex> v;
    v.reserve(size_t(last - first) * 4);
    for (int row = first; row < last; ++row) {
        const Span& s = rows_[size_t(row)];
        if (s.x1 <= s.x0) continue;
        const float x0 = float(base.x + s.x0), x1 = float(base.x + s.x1);
        const float y0 = float(base.y + row), y1 = y0 + 1;
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        for (int k = 0; k < 4; ++k)
            v.push_back({xs[k], ys[k], 0, 0, r, g, b, a, 0, 0, 0, 0, {0, 0, 0, 0}});
    }
    if (!v.empty()) submit(camera, drawState(nullptr), v.data(), v.size() / 4);
}

WaveformPlan planWaveform(int sampleRate, double sectionStartMs, double stepCrochet,
                          const talvi::Dynamic& steps, double zoom) {
    WaveformPlan p;
    p.rateFactor = double(sampleRate) / 44100.0;
    p.first = talvi::chart::clampedInt64(sectionStartMs * 44.0875 * p.rateFactor);
    double n = steps.isNumber() ? std::trunc(steps.asFloat()) : 0;
    // Written as a negation so that NaN also falls back to 16.
    if (!(n >= 1)) n = 16;
    // At 44100 Hz, a stepCrochet of 100, 16 steps and zoom 1 give about 110 frames per row; zoom 2
    // halves that.
    double per = stepCrochet * n * 1.1 * p.rateFactor / 16 / zoom;
    // At least 1, because drawWaveform() takes a remainder by it.
    p.perRow = std::isfinite(per) ? std::max<int64_t>(1, talvi::chart::clampedInt64(per)) : 1;
    return p;
}

void drawWaveform(WaveformCanvas& canvas, const talvi::SoundBuffer& buffer, const WaveformPlan& plan,
                  double maxRow) {
    const int channels = std::max(1, buffer.channels);
    const int64_t frames = int64_t(buffer.samples.size()) / channels;
    double lo = 0, hi = 0;
    int row = 0;
    for (int64_t i = std::max<int64_t>(0, plan.first); i < frames; ++i) {
        // The first channel of the frame, as an unsigned 16-bit value read back to -0.5..0.5.
        double v = double(uint16_t(buffer.samples[size_t(i * channels)]));
        // A sample of -16384 arrives as 49152 and becomes -16383, so s is about -0.25.
        if (v > 32767.5) v -= 65535;
        double s = v / 65535;
        if (s > 0)
            hi = std::max(hi, s);
        else if (s < 0)
            lo = std::min(lo, s);
        // Rows end at multiples of perRow counted from the buffer's start, not from plan.first.
        // Starting at 250 with 100 per row, the first bar closes at frame 300 and covers a shorter
        // stretch.
        if (i % plan.perRow == 0) {
            // Peaks spread from column 160: lo -0.25 and hi 0.5 give 80 to the left and 160 to the
            // right, a bar from 80 to 320.
            double left = std::fabs(lo * 320), right = hi * 320;
            canvas.fillRow(row, int(160 - left), left + right);
            ++row;
            lo = hi = 0;
            // Tested after the increment, so row maxRow itself is still drawn.
            if (row > maxRow) break;
        }
    }
}

} // namespace editors
