#pragma once
#include "engine/gfx/Renderer.h"

#include <string>

namespace talvi {
// Blend modes as content and scripts name and number them: ADD 0, ALPHA 1, DARKEN 2, DIFFERENCE 3,
// ERASE 4, HARDLIGHT 5, INVERT 6, LAYER 7, LIGHTEN 8, MULTIPLY 9, NORMAL 10, OVERLAY 11, SCREEN 12,
// SHADER 13, SUBTRACT 14.
int blendModeNumber(BlendMode m);
// Unknown numbers give Normal.
BlendMode blendModeFromNumber(int n);
// Case and surrounding blanks ignored; unknown names give Normal.
BlendMode blendModeFromName(const std::string& name);
} // namespace talvi
