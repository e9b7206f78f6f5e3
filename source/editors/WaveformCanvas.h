#pragma once
// The chart editor's waveform surface: one horizontal bar per pixel row, drawn as solid quads for the
// rows in view. At the highest zooms the surface is 30 720 pixels tall, past the largest texture a
// device takes, so it keeps no picture of its own; pixel() reads it as the picture would.
#include "engine/display/FlxSprite.h"

#include <cstdint>
#include <vector>

namespace talvi {
struct SoundBuffer;
}

namespace editors {

class WaveformCanvas : public FlxSprite {
  public:
    static constexpr uint32_t BAR = 0xFF0000FF;
    static constexpr uint32_t CLEAR = 0x00FFFFFF;

    WaveformCanvas(double x, double y, int width, int height);

    // Transparent, at a new size.
    void wipe(int width, int height);
    // The rectangle (x, row, w, 1) in bar colour, clipped as a bitmap fill would be.
    void fillRow(int row, double x, double w);
    uint32_t pixel(int x, int y) const;
    int canvasWidth() const { return canvasW_; }
    int canvasHeight() const { return canvasH_; }

    void drawOn(FlxCamera* camera) override;

  private:
    struct Span {
        int16_t x0 = 0, x1 = 0;
    };
    std::vector<Span> rows_;
    int canvasW_ = 0, canvasH_ = 0;
};

// The drawing's numbers for a buffer of `sampleRate` at the given section start, tempo and length.
struct WaveformPlan {
    double rateFactor = 1;
    int64_t first = 0; // the frame of the section start
    int64_t perRow = 1;
};
WaveformPlan planWaveform(int sampleRate, double sectionStartMs, double stepCrochet,
                          const talvi::Dynamic& steps, double zoom);
// Draws the bars of `buffer` from plan.first on, until the frames end or the rows pass maxRow.
void drawWaveform(WaveformCanvas& canvas, const talvi::SoundBuffer& buffer, const WaveformPlan& plan,
                  double maxRow);

} // namespace editors
