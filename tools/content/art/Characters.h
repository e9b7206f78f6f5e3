#pragma once
// Shared by the character sheets and the art that reuses the same figures.
#include "tools/content/art/Figure.h"

#include <string>
#include <vector>

namespace content::art {

Look lookOf(const std::string& name);
std::vector<std::string> characterNames();
void drawSpeaker(Canvas& c, float cx, float top, float w, float h, float scale);

} // namespace content::art
