/*
 * Measures text and rasterises it with stb_truetype. Both sides take the font from one
 * mutex-guarded cache and derive the same scale from the style's size, so measured widths match
 * the drawn glyphs. drawText renders into a temporary canvas through renderText, then blits it so
 * that the baseline lands where the caller asked; drawTextCentred only works out the starting x
 * first.
 */
#include "tools/content/art/Text.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace content::art {

const char* facePath(Face f) {
    switch (f) {
    case Face::Sans:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Face::SansBold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case Face::Mono:
        return "/usr/share/fonts/truetype/3270/3270-Regular.ttf";
    case Face::Pixel:
        return "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf";
    }
    return "";
}

namespace {

// info points into bytes, so the two must live together and bytes must not change after
// stbtt_InitFont.
struct LoadedFont {
    std::string bytes;
    stbtt_fontinfo info{};
};

// The returned reference outlives the lock: entries are never erased, and the unique_ptr keeps
// each font at a fixed address. A failed load throws before slot is filled, so the next call for
// that face tries again.
const LoadedFont& font(Face f) {
    static std::mutex m;
    static std::map<Face, std::unique_ptr<LoadedFont>> cache;
    std::lock_guard lock(m);
    auto& slot = cache[f];
    if (!slot) {
        auto lf = std::make_unique<LoadedFont>();
        std::ifstream in(facePath(f), std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read font ") + facePath(f));
        std::stringstream ss;
        ss << in.rdbuf();
        lf->bytes = ss.str();
        auto* data = reinterpret_cast<const unsigned char*>(lf->bytes.data());
        if (!stbtt_InitFont(&lf->info, data, stbtt_GetFontOffsetForIndex(data, 0)))
            throw std::runtime_error(std::string("bad font ") + facePath(f));
        slot = std::move(lf);
    }
    return *slot;
}

// Works byte by byte, so a two-byte UTF-8 letter comes out as two question marks.
int codepoint(char ch) {
    return (unsigned char)ch < 128 ? (unsigned char)ch : '?';
}

} // namespace

void textMetrics(const TextStyle& st, float& ascent, float& descent) {
    const auto& f = font(st.face);
    int a, d, g;
    stbtt_GetFontVMetrics(&f.info, &a, &d, &g);
    float s = stbtt_ScaleForPixelHeight(&f.info, st.size);
    // stb gives descent as a negative number below the baseline, hence the sign change. The scale
    // makes ascent plus descent equal st.size.
    ascent = a * s, descent = -d * s;
}

float textWidth(const std::string& text, const TextStyle& st) {
    const auto& f = font(st.face);
    float s = stbtt_ScaleForPixelHeight(&f.info, st.size);
    float w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&f.info, codepoint(text[i]), &adv, &lsb);
        w += adv * s + st.spacing;
        if (i + 1 < text.size())
            w += s * stbtt_GetCodepointKernAdvance(&f.info, codepoint(text[i]), codepoint(text[i + 1]));
    }
    // The loop adds spacing after every letter, so the last one is taken off: three letters with
    // spacing 2 gain 4 pixels, not 6. Empty text must not return minus the spacing.
    return text.empty() ? 0 : w - st.spacing;
}

Canvas renderText(const std::string& text, const TextStyle& st, int pad) {
    const auto& f = font(st.face);
    float s = stbtt_ScaleForPixelHeight(&f.info, st.size);
    float asc, desc;
    textMetrics(st, asc, desc);
    // drawText repeats this sum to find the text inside the canvas, so the two must change
    // together.
    int margin = pad + st.outline;
    int w = int(std::ceil(textWidth(text, st))) + 2 * margin + 4;
    int h = int(std::ceil(asc + desc)) + 2 * margin;
    Canvas glyphs(w, h);
    float x = float(margin);
    int base = margin + int(std::round(asc));
    for (size_t i = 0; i < text.size(); ++i) {
        int cp = codepoint(text[i]);
        int adv, lsb, x0, y0, x1, y1;
        stbtt_GetCodepointHMetrics(&f.info, cp, &adv, &lsb);
        // The fraction of x goes into the rasteriser and the whole part into the pixel position: x
        // = 10.25 draws at column 10 with a shift of 0.25.
        float shift = x - std::floor(x);
        stbtt_GetCodepointBitmapBoxSubpixel(&f.info, cp, s, s, shift, 0, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        // A space has an empty box; it draws nothing but still advances x below.
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> bmp(size_t(gw) * gh);
            stbtt_MakeCodepointBitmapSubpixel(&f.info, bmp.data(), gw, gh, gw, s, s, shift, 0, cp);
            for (int yy = 0; yy < gh; ++yy)
                for (int xx = 0; xx < gw; ++xx) {
                    unsigned char v = bmp[size_t(yy) * gw + xx];
                    if (v) glyphs.blend(int(std::floor(x)) + x0 + xx, base + y0 + yy, st.fill, v / 255.f);
                }
        }
        x += adv * s + st.spacing;
        if (i + 1 < text.size()) x += s * stbtt_GetCodepointKernAdvance(&f.info, cp, codepoint(text[i + 1]));
    }
    if (st.outline > 0) glyphs.outlineAlpha(st.outline, st.outlineColor);
    return glyphs;
}

void drawText(Canvas& c, float x, float baseline, const std::string& text, const TextStyle& st) {
    const int pad = 2;
    Canvas t = renderText(text, st, pad);
    float asc, desc;
    textMetrics(st, asc, desc);
    int margin = pad + st.outline;
    // With pad 2 and outline 3 the margin is 5, so text at x = 100 has its canvas placed at 95.
    c.blit(t, int(std::round(x)) - margin, int(std::round(baseline - asc)) - margin);
}

void drawTextCentred(Canvas& c, float x, float w, float baseline, const std::string& text,
                     const TextStyle& st) {
    // Text wider than w sticks out equally on both sides.
    drawText(c, x + (w - textWidth(text, st)) / 2, baseline, text, st);
}

} // namespace content::art
