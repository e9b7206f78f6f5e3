#pragma once
// Text drawn from real TrueType fonts (stb_truetype), for the letter atlas,
// titles and labels of the generated art.
#include "tools/content/art/Canvas.h"

#include <string>
#include <vector>

namespace content::art {

enum class Face { Sans, SansBold, Mono, Pixel };

// Path of the installed font file behind a face.
const char* facePath(Face f);

struct TextStyle {
    Face face = Face::SansBold;
    float size = 48; // pixel height of the em box
    Rgba fill = hex(0xFFFFFF);
    int outline = 0; // outline thickness in pixels (0: none)
    Rgba outlineColor = hex(0x000000);
    float spacing = 0; // extra pixels between letters
};

// Width of the text in pixels (no outline).
float textWidth(const std::string& text, const TextStyle& st);
// Font ascent and descent in pixels for the style (descent is positive).
void textMetrics(const TextStyle& st, float& ascent, float& descent);
// Draws text with its baseline at y, starting at x (outline included around it).
void drawText(Canvas& c, float x, float baseline, const std::string& text, const TextStyle& st);
// Draws text centred horizontally in [x, x + w) with its baseline at y.
void drawTextCentred(Canvas& c, float x, float w, float baseline, const std::string& text,
                     const TextStyle& st);
// A canvas just large enough for the text (plus outline and pad).
Canvas renderText(const std::string& text, const TextStyle& st, int pad = 2);

} // namespace content::art
