// Grid geometry: time against position, section start times, section changes, zoom and the grid layer.
#include "content/StrumNote.h"
#include "editors/ChartingState.h"
#include "editors/ChartingStateRules.h"
#include "engine/core/FlxG.h"
#include "engine/display/BitmapData.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxGridOverlay.h"
#include "engine/display/FlxSprite.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "shell/Conductor.h"

#include <algorithm>
#include <cmath>

namespace {
// The checkerboard of a grid of any height: one period of it (two cell rows) drawn again and again,
// since at the highest zooms the whole picture would pass the largest texture a device takes.
class CheckerGrid : public FlxSprite {
  public:
    CheckerGrid(const std::shared_ptr<FlxGraphic>& tile, int height) {
        loadGraphic(tile);
        // loadGraphic sizes the sprite to the tile, so the full height must be set after it.
        // frameHeight stays one period, and drawOn relies on that difference.
        this->height = height;
    }
    // Draws only the periods that fall inside the camera's view, so the cost follows the screen
    // and not the grid's height.
    void drawOn(FlxCamera* camera) override {
        const FlxFrame* f = frame();
        BitmapData* bmp = pixels();
        if (!f || !bmp || frameHeight <= 0) return;
        auto solid = bmp->solidColor();
        talvi::TexturePtr tex;
        if (!solid) {
            tex = bmp->texture();
            if (!tex) return;
        }
        // A zoomed camera shows a smaller part around its middle: with height 720 and zoom 2, vh
        // is 360 and vy is 180, so 180 to 540 is visible.
        double vh = camera ? camera->height / camera->zoom : FlxG::height;
        double vy = camera ? (camera->height - vh) / 2 : 0;
        double top = camera ? getScreenPosition(camera).y : y;
        double period = frameHeight;
        // Skips periods wholly above the view: with top -200, vy 0 and a period of 80, floor(200 /
        // 80) starts at period 2, drawn at -40.
        int first = std::max(0, int(std::floor((vy - top) / period)));
        int last = int(std::ceil((height) / period));
        for (int k = first; k < last; ++k) {
            double at = k * period;
            if (top + at > vy + vh) break;
            // The last period may be cut: a height of 1000 with a period of 80 gives 13 periods,
            // and the last starts at 960 and is 40 high.
            double h = std::min(period, height - at);
            drawFramePart(camera, *f, FlxRect(0, 0, frameWidth, h), {0, at}, color, 1, tex,
                          std::max(1, bmp->width), std::max(1, bmp->height), solid);
        }
    }
};

std::shared_ptr<FlxSprite> solidBox(double x, double y, int w, int h, uint32_t colour) {
    auto s = std::make_shared<FlxSprite>(x, y);
    // A height that rounds down to 0 would leave no picture, so each side is at least one pixel.
    s->makeGraphic(std::max(1, w), std::max(1, h), colour);
    return s;
}
} // namespace

// strumTime counts from the section's start, not the song's. Sixteen steps cover span, which
// already contains the zoom through the grid's height; doZoomCalc multiplies by it once more.
// Without a grid the result is 0.
double ChartingState::getYfromStrum(double strumTime, bool doZoomCalc) {
    double k = doZoomCalc ? zoom() : 1;
    double top = gridBG ? gridBG->y : 0, span = gridBG ? gridBG->height / gridMult : 0;
    return talvi::chart::remap(strumTime, 0, 16 * Conductor::stepCrochet, top, top + span * k);
}

// The inverse of getYfromStrum, as long as both get the same doZoomCalc. The result is relative to
// the section, so callers add sectionStartTime for a song time.
double ChartingState::getStrumTime(double y, bool doZoomCalc) {
    double k = doZoomCalc ? zoom() : 1;
    double top = gridBG ? gridBG->y : 0, span = gridBG ? gridBG->height / gridMult : 0;
    return talvi::chart::remap(y, top, top + span * k, 0, 16 * Conductor::stepCrochet);
}

double ChartingState::sectionStartTime(int add) {
    return talvi::chart::sectionStartTime(_song, curSection + add);
}

// Finds the last tempo change before the music time and counts steps from there, which needs the
// map in ascending order. With a change at 2000 ms and step 16, and steps of 125 ms, 2500 ms gives
// 16 + 4 = 20.
int ChartingState::recalculateSteps(double add) {
    TempoChangeEntry lastChange;
    double t = musicTime();
    for (const auto& e : Conductor::bpmChangeMap)
        if (t > e.songTime) lastChange = e;
    curStep = talvi::chart::clampedInt(double(lastChange.stepTime) +
                                       std::floor((t - lastChange.songTime + add) / Conductor::stepCrochet));
    updateBeat();
    return curStep;
}

// An index out of range falls back to the call with default arguments, but only if the chart has
// sections, so an empty chart can't recurse.
void ChartingState::changeSection(int sec, bool updateMusic) {
    talvi::trace("changing section " + std::to_string(sec));
    if (sec >= 0 && sec < sectionCount()) {
        curSection = sec;
        // One refresh: moving the music changes nothing that the grid shows.
        if (updateMusic) {
            if (FlxG::sound.music) FlxG::sound.music->pause();
            // curSection must be set by now, as sectionStartTime reads it. The vocals and the step
            // follow once the music has its new time.
            setMusicTime(sectionStartTime());
            syncVocals();
            updateCurStep();
        }
        updateGrid();
        updateSectionUI();
    } else if (sectionCount() > 0) {
        changeSection();
    }
    Conductor::songPosition = musicTime();
    updateWaveform();
}

// With songBeginning the music goes to 0 and the first section is shown; otherwise it returns to
// the start of the current one.
void ChartingState::resetSection(bool songBeginning) {
    if (FlxG::sound.music) FlxG::sound.music->pause();
    setMusicTime(sectionStartTime());
    if (songBeginning) {
        setMusicTime(0);
        curSection = 0;
    }
    syncVocals();
    updateCurStep();
    updateGrid();
    updateSectionUI();
    updateWaveform();
}

void ChartingState::updateZoom() {
    if (zoomTxt) zoomTxt->setText("Zoom: " + talvi::floatToString(zoom()) + "x");
    reloadGridLayer();
}

// Rebuilds everything whose size depends on the zoom. The tile doesn't, so it is made once and
// kept across rebuilds.
void ChartingState::reloadGridLayer() {
    for (auto& m : gridLayer->members)
        if (m) m->destroy();
    gridLayer->clear();
    const int width = GRID_SIZE * 9;
    if (!gridTile_ || !gridTile_->bitmap)
        gridTile_ = FlxGraphic::fromBitmapData(
            FlxGridOverlay::createGrid(GRID_SIZE, GRID_SIZE, width, GRID_SIZE * 2), true, "chartgrid");
    gridBG = std::make_shared<CheckerGrid>(gridTile_, int(GRID_SIZE * 32 * zoom()));
    gridLayer->add(gridBG);
    if (waveformEnabled) updateWaveform();
    const int h = int(gridBG->height);
    // The grid is 32 rows high, and its lower half, past the first 16 rows, is darkened.
    auto shade = solidBox(0, h / 2.0, width, h / 2, 0xFF000000);
    shade->alpha = 0.4;
    gridLayer->add(shade);
    // Four cells from the right edge, this line splits the eight lanes into two sides; the one
    // added last sets off the event column.
    gridLayer->add(solidBox(gridBG->x + gridBG->width - GRID_SIZE * 4, 0, 2, h, 0xFF000000));
    if (vortex)
        for (int i = 1; i < 4; ++i)
            gridLayer->add(solidBox(gridBG->x, i * 4 * GRID_SIZE * zoom(), width, 1, 0x44FF0000));
    gridLayer->add(solidBox(gridBG->x + GRID_SIZE, 0, 2, h, 0xFF000000));
    updateGrid();
}

// The receptors and the camera take their height from the strum line, so its y must be set first.
void ChartingState::placeStrumLine() {
    if (!strumLine) return;
    strumLine->y = getYfromStrum((Conductor::songPosition - sectionStartTime()) / zoom());
    for (auto& r : strumLineNotes->members)
        if (r) r->y = strumLine->y;
    camPos->y = strumLine->y;
}
