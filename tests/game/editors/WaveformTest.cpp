// The waveform's numbers and bars, on synthetic buffers.
#include "editors/WaveformCanvas.h"

#include "engine/dyn/Dynamic.h"
#include "engine/sound/SoundBuffer.h"

#include <gtest/gtest.h>

using editors::WaveformCanvas;
using talvi::Dynamic;

namespace {
talvi::SoundBuffer buffer(int rate, int channels, std::vector<int16_t> samples) {
    talvi::SoundBuffer b;
    b.sampleRate = rate;
    b.channels = channels;
    b.samples = std::move(samples);
    return b;
}

// Bar extents of a row: [first blue x, one past the last).
std::pair<int, int> bar(const WaveformCanvas& c, int row) {
    int x0 = -1, x1 = -1;
    for (int x = 0; x < c.canvasWidth(); ++x)
        if (c.pixel(x, row) == WaveformCanvas::BAR) {
            if (x0 < 0) x0 = x;
            x1 = x + 1;
        }
    return {x0, x1};
}
} // namespace

TEST(WaveformPlan, RowsPerFrameAndStartFrame) {
    struct Case {
        int rate;
        double start, stepCrochet;
        Dynamic steps;
        double zoom;
        int64_t first, perRow;
    } cases[] = {
        {44100, 0, 100, 16, 1, 0, 110},                  // 150 bpm, 16 steps
        {44100, 0, 100, 16, 24, 0, 4},                   // int(110 / 24)
        {44100, 1600, 100, Dynamic("x"), 1, 70540, 110}, // a bad length counts as 16
        {44100, 0, 100, 0, 1, 0, 110},
        {44100, 0, 100, 8, 1, 0, 55},
        {48000, 1600, 100, 16, 1, 76778, 119}, // a later start frame at 48 kHz
        {44100, 0, 0.001, 16, 24, 0, 1},       // never below one frame a row
    };
    for (const auto& c : cases) {
        auto p = editors::planWaveform(c.rate, c.start, c.stepCrochet, c.steps, c.zoom);
        EXPECT_EQ(p.first, c.first) << c.rate << " " << c.start;
        EXPECT_EQ(p.perRow, c.perRow) << c.rate << " " << c.zoom;
    }
}

TEST(WaveformDraw, BarsCentredOnTheMiddleFromTheFirstChannel) {
    WaveformCanvas canvas(40, 0, 320, 100);
    // Stereo: frame 0 full negative on the left channel, frame 1 half positive; the right channel
    // is loud and must be ignored.
    auto b = buffer(44100, 2, {-32768, 32767, 16384, -32768, 0, 32767, 0, 32767});
    editors::drawWaveform(canvas, b, {1, 0, 2}, 100);
    // Row 0 closes at frame 0 (-32767 / 65535: just short of 160 px to the left); row 1 at frame 2
    // holds frame 1's max.
    EXPECT_EQ(bar(canvas, 0), std::make_pair(0, 159));
    EXPECT_EQ(bar(canvas, 1), std::make_pair(160, 240));
    EXPECT_EQ(bar(canvas, 2), std::make_pair(-1, -1));
    // Mono reads one value a frame; silence draws zero-width rows.
    WaveformCanvas mono(40, 0, 320, 10);
    editors::drawWaveform(mono, buffer(44100, 1, std::vector<int16_t>(8, 0)), {1, 0, 1}, 10);
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(bar(mono, r), std::make_pair(-1, -1));
}

TEST(WaveformDraw, StopsAtTheLastFrameAndAtTheRows) {
    // The last frames of the data are read, none past them (an odd sample count leaves half a frame).
    WaveformCanvas canvas(0, 0, 320, 100);
    auto b = buffer(44100, 2, {0, 0, 0, 0, 32767, 0, 5});
    editors::drawWaveform(canvas, b, {1, 0, 1}, 100);
    EXPECT_EQ(bar(canvas, 2), std::make_pair(160, 319));
    EXPECT_EQ(bar(canvas, 3), std::make_pair(-1, -1));
    // A start past the data draws nothing; the rows stop once past the height.
    WaveformCanvas late(0, 0, 320, 100);
    editors::drawWaveform(late, b, {1, 99, 1}, 100);
    EXPECT_EQ(bar(late, 0), std::make_pair(-1, -1));
    WaveformCanvas shortCanvas(0, 0, 320, 3);
    auto loud = buffer(44100, 1, std::vector<int16_t>(50, 20000));
    editors::drawWaveform(shortCanvas, loud, {1, 0, 1}, 2);
    EXPECT_NE(bar(shortCanvas, 2).first, -1);
    EXPECT_EQ(bar(shortCanvas, 3), std::make_pair(-1, -1));
    shortCanvas.wipe(320, 3);
    EXPECT_EQ(bar(shortCanvas, 0), std::make_pair(-1, -1));
}
