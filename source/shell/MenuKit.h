#pragma once
// Small pieces every list menu shares: the selection that comes round at either end and the game's
// text face. The row highlight of letter rows is Alphabet::highlightRows.
#include "engine/display/FlxColor.h"
#include "engine/display/FlxText.h"

#include <cstdint>

namespace menukit {

// An index moved past the last row comes to the first, past the first to the last.
inline int wrap(int index, int count) {
    if (index < 0) index = count - 1;
    if (index >= count) index = 0;
    return index;
}

// "vcr.ttf" at `size`, with a black outline unless `outline` is false.
void textStyle(FlxText& text, int size, FlxTextAlign align = FlxTextAlign::LEFT,
               uint32_t color = FlxColor::WHITE, bool outline = true);

} // namespace menukit
