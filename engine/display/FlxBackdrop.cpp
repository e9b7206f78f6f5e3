/*
 * Draws one sprite frame over and over so that it fills the visible part of a camera along the
 * chosen axes. Each draw works out the tile step, the visible area and the first copy at or before
 * its edge, then hands every copy to drawFramePart with a shift; no copies are stored between
 * draws.
 */
#include "engine/display/FlxBackdrop.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"

#include "engine/dyn/Reflect.h"
#include <cmath>

FlxBackdrop::FlxBackdrop(const talvi::GraphicSource& graphic, FlxAxes axes, double sx, double sy)
    : FlxSprite(0, 0, graphic), repeatAxes(axes), spacing(sx, sy) {}

void FlxBackdrop::drawOn(FlxCamera* camera) {
    const FlxFrame* f = frame();
    BitmapData* bmp = pixels();
    if (!f || !bmp) return;
    // Distance from one copy to the next. Negative spacing overlaps copies, but a step below one
    // pixel draws nothing, which also keeps the divisions below away from zero.
    double tw = std::abs(scale.x) * frameWidth + spacing.x, th = std::abs(scale.y) * frameHeight + spacing.y;
    if (tw < 1 || th < 1) return;
    // The part of the camera's pixels in view, in the same units as the screen position.
    double vw = camera ? camera->width / camera->zoom : FlxG::width,
           vh = camera ? camera->height / camera->zoom : FlxG::height;
    // Zoom works about the camera's centre: at width 1280 and zoom 2 the view is 640 wide and
    // starts at 320.
    double vx = camera ? (camera->width - vw) / 2 : 0, vy = camera ? (camera->height - vh) / 2 : 0;
    FlxPoint sp = camera ? getScreenPosition(camera) : FlxPoint(x, y);
    // Left edge of the drawn picture of the copy at the sprite's own place.
    double left = sp.x - offset.x + origin.x * (1 - std::abs(scale.x));
    double top = sp.y - offset.y + origin.y * (1 - std::abs(scale.y));
    double startX = 0, startY = 0;
    int countX = 1, countY = 1;
    if (hasX(repeatAxes)) {
        // Moves back or forward by whole steps to the last copy starting at or before the view's
        // edge. With tw 100, left 250 and a view from 0 to 1280, startX is -300, the first copy
        // starts at -50 and countX is 14 + 1 = 15.
        startX = std::floor((vx - left) / tw) * tw;
        countX = int(std::ceil((vx + vw - (left + startX)) / tw)) + 1;
    }
    if (hasY(repeatAxes)) {
        startY = std::floor((vy - top) / th) * th;
        countY = int(std::ceil((vy + vh - (top + startY)) / th)) + 1;
    }
    // Multiplied as double, since the product of two large int counts could overflow.
    if (double(countX) * countY > 20000) return; // a picture too small to tile sensibly

    auto solid = bmp->solidColor();
    talvi::TexturePtr tex;
    if (!solid) {
        tex = bmp->texture();
        if (!tex) return;
    }
    // The clip is in the frame's own coordinates, so it cuts every copy alike.
    FlxRect src = clipRect ? *clipRect : FlxRect(0, 0, frameWidth, frameHeight);
    for (int j = 0; j < countY; ++j)
        for (int i = 0; i < countX; ++i)
            drawFramePart(camera, *f, src, {startX + i * tw, startY + j * th}, color, 1, tex,
                          std::max(1, bmp->width), std::max(1, bmp->height), solid);
}

void FlxBackdrop::registerType(talvi::TypeBuilder<FlxBackdrop>& t) {
    t.name("flixel.addons.display.FlxBackdrop").field("spacing", &FlxBackdrop::spacing);
}
