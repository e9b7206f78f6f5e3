/*
 * Gives menu text its font, size, colour and alignment in one call, adding a black outline only
 * when asked for one.
 */
#include "shell/MenuKit.h"

#include "shell/Paths.h"

namespace menukit {

void textStyle(FlxText& text, int size, FlxTextAlign align, uint32_t color, bool outline) {
    if (outline)
        text.setFormat(Paths::font("vcr.ttf"), size, color, align, FlxTextBorderStyle::OUTLINE,
                       FlxColor::BLACK);
    else
        text.setFormat(Paths::font("vcr.ttf"), size, color, align);
}

} // namespace menukit
