/*
 * Lays out text with SDL_ttf and turns it into pixels only when they are needed. Changes that
 * affect the box run layout(), which finds the font, breaks and measures the lines and sizes two
 * bitmaps, one for the glyphs and one for the border. Alignment and border changes only mark the
 * pixels dirty. drawOn() calls render() if they are dirty, then queues the border and the glyphs
 * over it. The bitmaps are white with the shape in the alpha channel, so a new colour is just
 * another tint and needs no rendering. Open fonts are shared by all texts through one cache.
 */
#include "engine/display/FlxText.h"

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/FontRegistry.h"
#include "engine/display/AssetSource.h"
#include "engine/display/FlxCamera.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"

#include "engine/dyn/Reflect.h"
#include <SDL_ttf.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace {

// Empty pixels on each side of the text; layout() adds them to the box and render() starts the
// lines after them.
constexpr int kGutter = 2;
constexpr double kPi = 3.14159265358979323846;

bool fileExists(const std::string& p) {
    // With an error code the check answers false for a path that cannot be examined, instead of
    // throwing.
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// Returns the shared font for a file and size, or null when it cannot be had. The cache owns the
// fonts, so callers must not close them.
TTF_Font* openFont(const std::string& file, int size) {
    static bool ready = false;
    if (!ready) {
        // After a failed start `ready` stays false, and the next call tries again.
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            talvi::trace(std::string("text is unavailable: ") + TTF_GetError());
            return nullptr;
        }
        ready = true;
    }
    // Open for the whole run: the map is never destroyed, so its fonts stay reachable to the end.
    static auto& fonts = *new std::map<std::pair<std::string, int>, TTF_Font*>;
    auto key = std::make_pair(file, size);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (!f) talvi::trace("cannot open font " + file + ": " + TTF_GetError());
    // A failure is stored too, as null: the file is not tried again at this size during the run,
    // and the message appears once.
    fonts[key] = f;
    return f;
}

// Width in pixels; 0 for a missing font, an empty string or a failed measurement, so layout() can
// go on without a font.
double measure(TTF_Font* f, const std::string& s) {
    if (!f || s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Calls paragraph(const std::string&) for each line of the text as written ("\n", "\r\n" or "\r"
// end one), in a buffer kept between calls. The fonts have no tab glyph: a tab takes the room of four
// blanks.
template <class Fn> void forEachParagraph(const std::string& text, Fn&& paragraph) {
    // The buffer is overwritten by the next line, so the callback has to copy whatever it keeps.
    thread_local std::string para;
    para.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // Skips the second half of "\r\n", which would otherwise count as an extra empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            paragraph(para);
            para.clear();
        } else if (c == '\t') {
            para += "    ";
        } else {
            para += c;
        }
    }
    // Runs even when nothing is left over: empty text gives one empty line, and "a\n" gives "a"
    // and "". The text height therefore covers at least one line.
    paragraph(para);
}

// Breaks one paragraph at spaces so that no line is wider than `avail` (a single long word overflows);
// emit(const char*, size_t) takes each line. A line is a stretch of the paragraph, so only the
// candidate being measured is copied, into a buffer kept between calls.
template <class Emit> void wrap(TTF_Font* f, const std::string& para, double avail, Emit&& emit) {
    thread_local std::string candidate;
    size_t start = 0, end = 0; // the line so far: para[start, end), empty when they meet
    size_t i = 0;
    // Takes one word per turn. With room for "aa bb" but not more, "aa bb cc" first sets the line
    // to [0, 2), grows it to [0, 5), then finds the third word too wide, emits "aa bb" and starts
    // again at 6; the call after the loop emits "cc".
    while (i < para.size()) {
        const size_t sp = para.find(' ', i);
        const size_t wordEnd = sp == std::string::npos ? para.size() : sp;
        // The first word of a line is taken unmeasured, which is how a long one may overflow. A
        // blank at the start of a line leaves the stretch empty, so the next word moves the start
        // on and the blank is dropped.
        if (start == end) {
            start = i;
        } else {
            candidate.assign(para, start, wordEnd - start);
            if (measure(f, candidate) > avail) {
                emit(para.data() + start, end - start);
                start = i;
            }
        }
        end = wordEnd;
        if (sp == std::string::npos) break;
        i = sp + 1;
    }
    // Emits the last line, and for an empty paragraph an empty one, which keeps blank lines in the
    // text.
    emit(para.data() + start, end - start);
}

// Reads the mask between pixels, as border offsets are fractional: x 2.25 mixes 0.75 of column 2
// with 0.25 of column 3. Positions outside the mask count as 0.
double sampleBilinear(const std::vector<float>& m, int w, int h, double x, double y) {
    // floor, not a plain cast: −0.5 must give −1 with a fraction of 0.5, where a cast would give 0
    // and a negative weight.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    auto at = [&](int xx, int yy) -> double {
        if (xx < 0 || yy < 0 || xx >= w || yy >= h) return 0;
        return m[size_t(yy) * w + xx];
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

} // namespace

FlxTextAlign flxTextAlignFromString(const std::string& name) {
    std::string n;
    // tolower needs a value in the unsigned char range; a plain char may be negative for bytes of
    // non-ASCII text.
    for (char c : name)
        n += char(std::tolower(static_cast<unsigned char>(c)));
    if (n == "center" || n == "centre") return FlxTextAlign::CENTER;
    if (n == "right") return FlxTextAlign::RIGHT;
    if (n == "justify") return FlxTextAlign::JUSTIFY;
    return FlxTextAlign::LEFT;
}

// Chosen at the first call and kept for the run, so a file that appears later does not change it.
std::string FlxText::defaultFont() {
    static const std::string f = fileExists("assets/fonts/DejaVuSans.ttf")
                                     ? std::string("assets/fonts/DejaVuSans.ttf")
                                     : std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return f;
}

// Tries, in order, the family table, the asset lookup, the name as a path, and the registered
// files by file name. A name that is not in the table goes through the later steps as it stands.
std::string FlxText::fontFileFor(const std::string& font) {
    static const std::map<std::string, std::string> families = {
        {"VCR OSD Mono", "assets/fonts/vcr.ttf"},
        {"Pixel Arial 11 Bold", "assets/fonts/pixel.otf"},
        {"Vividly Regular", "assets/fonts/Vividly-Regular.ttf"},
    };
    if (font.empty()) return defaultFont();
    auto it = families.find(font);
    std::string name = it == families.end() ? font : it->second;
    std::string resolved = talvi::resolveAsset(name);
    if (fileExists(resolved)) return resolved;
    if (fileExists(name)) return name;
    // A registered file whose name matches (the content registers its fonts at start-up).
    for (auto& f : talvi::FontRegistry::files())
        if (std::filesystem::path(f).filename() == std::filesystem::path(name).filename() && fileExists(f))
            return f;
    // Tells layout() to report the name and use the default font.
    return "";
}

// A size below 1 becomes 1 and a negative field width becomes 0, meaning a box fitted to the text.
// Laying out here makes width and height valid as soon as the object exists.
FlxText::FlxText(double x_, double y_, double fieldWidth, const std::string& text, int size, bool)
    : FlxSprite(x_, y_), text_(text), size_(std::max(1, size)), fieldWidth_(std::max(0.0, fieldWidth)) {
    color = 0xFFFFFF;
    layout();
}

void FlxText::setText(const std::string& t) {
    // Setting the same text every frame costs one comparison and no layout.
    if (t == text_) return;
    text_ = t;
    layout();
}
void FlxText::setFont(const std::string& f) {
    if (f == font_) return;
    font_ = f;
    layout();
}
void FlxText::setSize(int s) {
    s = std::max(1, s);
    if (s == size_) return;
    size_ = s;
    layout();
}
void FlxText::setAlignment(FlxTextAlign a) {
    if (a == align_) return;
    align_ = a;
    // Line breaks and box size do not depend on the alignment, so only the pixels are redone.
    pixelsDirty_ = true;
}
void FlxText::setFieldWidth(double w) {
    w = std::max(0.0, w);
    if (w == fieldWidth_) return;
    fieldWidth_ = w;
    layout();
}
void FlxText::setWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    layout();
}
// The box does not grow with the border: whatever reaches past its edge is cut off.
void FlxText::setBorderSize(double s) {
    if (s == borderSize_) return;
    borderSize_ = s;
    pixelsDirty_ = true;
}
void FlxText::setBorderStyle(FlxTextBorderStyle style, uint32_t c, double s, double) {
    borderStyle_ = style;
    borderColor = c;
    setBorderSize(s);
    // Needed besides setBorderSize(), which returns early when the size is the same although the
    // style may have changed.
    pixelsDirty_ = true;
}

// Writes the fields directly and lays out once, where the single setters could do so for each
// value. The colour loses its alpha byte: 0xFF3366CC becomes 0x3366CC. The border size is left as
// it is.
FlxText& FlxText::setFormat(const std::string& font, int size, uint32_t c, FlxTextAlign alignment,
                            FlxTextBorderStyle style, uint32_t bColor, bool) {
    font_ = font;
    size_ = std::max(1, size);
    color = c & 0xFFFFFF;
    align_ = alignment;
    borderStyle_ = style;
    borderColor = bColor;
    layout();
    return *this;
}

// What a resolved font name depends on besides the name: the files on disk (a mod or folder reload
// moves the generation), the registered fonts and the asset libraries.
FlxText::FontStamp FlxText::fontStamp() {
    return {talvi::files::generation(), talvi::FontRegistry::generation(), talvi::Assets::generation()};
}

// Rebuilds everything that depends on the text, font, size or field width, and marks the pixels
// dirty. It needs no renderer, so sizes are right without a window.
void FlxText::layout() {
    // Resolved again only when the name or what it depends on changed: a score text laid out on every
    // hit looks nothing up.
    const FontStamp stamp = fontStamp();
    if (!fontResolved_ || resolvedFont_ != font_ || resolvedStamp_ != stamp) {
        std::string file = fontFileFor(font_);
        if (file.empty()) {
            static std::set<std::string> told;
            // insert() reports true only for a new name, so each missing font is traced once
            // rather than at every layout.
            if (told.insert(font_).second)
                talvi::trace("font \"" + font_ + "\" not found, using the default font");
            file = defaultFont();
        }
        fontFile_ = std::move(file);
        resolvedFont_ = font_;
        resolvedStamp_ = stamp;
        fontResolved_ = true;
        // Forces the font to be fetched again below even if the size is unchanged.
        ttf_ = nullptr;
    }
    if (!ttf_ || ttfSize_ != size_) {
        ttf_ = openFont(fontFile_, size_);
        ttfSize_ = size_;
    }
    TTF_Font* f = static_cast<TTF_Font*>(ttf_);
    // Lines are written over the strings already there, so relaying the same number of lines reuses
    // their room.
    size_t count = 0;
    // Copies the line, since the pointer leads into a buffer that forEachParagraph reuses.
    auto emit = [&](const char* p, size_t n) {
        if (count < lines_.size())
            lines_[count].assign(p, n);
        else
            lines_.emplace_back(p, n);
        ++count;
    };
    // A field of 100 leaves 96 pixels for the text.
    const double avail = fieldWidth_ - 2 * kGutter;
    forEachParagraph(text_, [&](const std::string& para) {
        // With no field width, with wrapping off or without a font, each written line stays whole.
        if (fieldWidth_ > 0 && wordWrap_ && f)
            wrap(f, para, avail, emit);
        else
            emit(para.data(), para.size());
    });
    // Drops lines left from a longer text: going from five lines to two removes the last three.
    lines_.erase(lines_.begin() + std::ptrdiff_t(count), lines_.end());
    lineWidths_.clear();
    textWidth_ = 0;
    for (auto& l : lines_) {
        lineWidths_.push_back(measure(f, l));
        textWidth_ = std::max(textWidth_, lineWidths_.back());
    }
    // Without a font the size serves as line height, so the box still has a sensible height.
    lineHeight_ = f ? TTF_FontHeight(f) : size_;
    textHeight_ = lineHeight_ * double(lines_.size());
    // With field width 0 and a longest line of 57 the box is 61 wide; two lines of 19 make it 42
    // high.
    int w = int(std::ceil(fieldWidth_ > 0 ? fieldWidth_ : textWidth_ + 2 * kGutter));
    int h = int(std::ceil(textHeight_ + 2 * kGutter));
    // Bitmaps and frames are replaced only when the box changes size; otherwise render() writes
    // over the old pixels.
    if (!glyphs_ || glyphs_->width() != w || glyphs_->height() != h) {
        glyphs_ = std::make_shared<FlxGraphic>("text", std::make_shared<BitmapData>(w, h, true, 0));
        border_ = std::make_shared<FlxGraphic>("text-border", std::make_shared<BitmapData>(w, h, true, 0));
        // setFrames() centres the origin. That is wanted the first time, but later it would undo
        // an origin the caller had set.
        FlxPoint keepOrigin = origin;
        bool hadFrames = frames_ != nullptr;
        setFrames(FlxFramesCollection::fromGraphic(glyphs_));
        if (hadFrames) origin = keepOrigin;
    }
    // Done at every layout, also when the frames were kept, so the hitbox goes back to the
    // unscaled box.
    width = frameWidth;
    height = frameHeight;
    pixelsDirty_ = true;
}

// Draws the lines into a coverage mask, writes that to the glyph bitmap and derives the border
// from it. Relies on layout() having filled the lines, their widths and the bitmaps.
void FlxText::render() {
    pixelsDirty_ = false;
    int w = glyphs_->width(), h = glyphs_->height();
    // Kept between renders (the game thread's): a text redrawn with the same box reuses their room.
    thread_local std::vector<float> mask, outline;
    thread_local std::vector<std::pair<double, double>> offsets;
    mask.assign(size_t(w) * h, 0.f);
    TTF_Font* f = static_cast<TTF_Font*>(ttf_);
    if (f) {
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].empty()) continue;
            // Rendered in white because only the alpha is read. A line that fails to render is
            // skipped and the others still appear.
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines_[i].c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            // RGBA32 has a fixed byte order in memory, so byte 3 of each pixel is alpha on every
            // platform.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (!rgba) continue;
            int lx = kGutter;
            // For a box 100 wide and a line of 61, centring starts at floor(19.5) = 19 and right
            // alignment at 100 − 2 − 61 = 37.
            if (align_ == FlxTextAlign::CENTER) lx = int(std::floor((w - lineWidths_[i]) / 2));
            if (align_ == FlxTextAlign::RIGHT) lx = int(std::floor(w - kGutter - lineWidths_[i]));
            int ly = kGutter + int(i * lineHeight_);
            SDL_LockSurface(rgba);
            for (int yy = 0; yy < rgba->h; ++yy) {
                int ty = ly + yy;
                // Lines may be larger than the box, such as an overflowing word; the parts outside
                // are cut off here and in the column test below.
                if (ty < 0 || ty >= h) continue;
                auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(yy) * rgba->pitch;
                for (int xx = 0; xx < rgba->w; ++xx) {
                    int tx = lx + xx;
                    if (tx < 0 || tx >= w) continue;
                    float& m = mask[size_t(ty) * w + tx];
                    // Keeps the larger coverage, so where two lines' surfaces overlap the later
                    // one does not erase the earlier.
                    m = std::max(m, row[xx * 4 + 3] / 255.f);
                }
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
    }
    auto write = [&](BitmapData& bmp, const std::vector<float>& m) {
        auto& px = bmp.rgba();
        for (size_t i = 0; i < m.size(); ++i) {
            // White everywhere, even where alpha is 0, so that multiplying by the tint gives
            // exactly the text or border colour.
            px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = 255;
            px[i * 4 + 3] = uint8_t(std::clamp(m[i], 0.f, 1.f) * 255 + 0.5f);
        }
        bmp.markDirty();
    };
    write(*glyphs_->bitmap, mask);
    // The border bitmap may keep old pixels here; drawOn() tests the same two conditions and does
    // not use it.
    if (borderStyle_ == FlxTextBorderStyle::NONE || borderSize_ <= 0) return;

    // The border: the glyphs copied at offsets around them (or once, down-right, for a shadow).
    offsets.clear();
    double b = borderSize_;
    if (borderStyle_ == FlxTextBorderStyle::SHADOW) {
        offsets.push_back({b, b});
    } else if (borderStyle_ == FlxTextBorderStyle::OUTLINE_FAST) {
        offsets.assign({{-b, -b}, {b, -b}, {-b, b}, {b, b}});
    } else {
        // Rings at 1, 2, ... below the border's size, then one at its size.
        for (double d = 1;; d += 1) {
            // Setting d to b exactly lets the test at the end stop the loop. A size of 2.5 gives
            // rings at 1 and 2 with 8 copies each and one at 2.5 with 16; a size of 0.5 gives a
            // single ring.
            if (d >= b) d = b;
            int n = d > 2 ? 16 : 8;
            for (int k = 0; k < n; ++k)
                offsets.push_back({d * std::cos(2 * kPi * k / n), d * std::sin(2 * kPi * k / n)});
            if (d == b) break;
        }
    }
    outline.assign(mask.size(), 0.f);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            double m = 0;
            for (auto& o : offsets) {
                // Subtracts the offset because a copy moved right by b shows at xx what the mask
                // holds at xx − b. The strongest copy wins, and at full coverage the rest need not
                // be read.
                m = std::max(m, sampleBilinear(mask, w, h, xx - o.first, yy - o.second));
                if (m >= 1) break;
            }
            outline[size_t(yy) * w + xx] = float(m);
        }
    write(*border_->bitmap, outline);
}

void FlxText::drawOn(FlxCamera* camera) {
    auto* app = talvi::Application::current();
    // The glyph bitmap is null after destroy(), and then nothing is drawn.
    if (!app || !glyphs_) return;
    if (app->renderer().isNull()) {
        // Nothing reaches the screen: keep the geometry and the batch count without rendering glyphs.
        FlxSprite::drawOn(camera);
        return;
    }
    // Has to come before the textures are requested below, so that they are made from the current
    // pixels.
    if (pixelsDirty_) render();
    const FlxFrame* f = frame();
    if (!f) return;
    FlxRect src = clipRect ? *clipRect : FlxRect(0, 0, frameWidth, frameHeight);
    double bw = std::max(1, glyphs_->width()), bh = std::max(1, glyphs_->height());
    // The border goes first so that the glyphs lie on top. The alpha byte of its colour scales it,
    // 0x80 being about half, and is read at each draw, so changing borderColor needs no new
    // render.
    if (borderStyle_ != FlxTextBorderStyle::NONE && borderSize_ > 0 && FlxColor::alpha(borderColor) > 0)
        if (auto t = border_->bitmap->texture())
            drawFramePart(camera, *f, src, {0, 0}, borderColor, FlxColor::alphaFloat(borderColor), t, bw, bh,
                          std::nullopt);
    if (auto t = glyphs_->bitmap->texture())
        drawFramePart(camera, *f, src, {0, 0}, color, 1, t, bw, bh, std::nullopt);
}

void FlxText::destroy() {
    if (destroyed_) return;
    // The font is not closed, as it belongs to the cache in openFont() and other texts may be
    // using it.
    glyphs_ = border_ = nullptr;
    FlxSprite::destroy();
}

// Properties go through the setters so that a change from a script lays out or redraws as needed;
// borderColor can be a plain field because it is read when drawing. A null text becomes an empty
// one.
void FlxText::registerType(talvi::TypeBuilder<FlxText>& t) {
    t.name("flixel.text.FlxText")
        .constructor<double, double, double, std::string, int, bool>(
            talvi::args("x", "y", "fieldWidth", "text", "size", "embeddedFont"),
            talvi::defaults(0.0, 0.0, 0.0, "", 8, true))
        .property("text", &FlxText::text,
                  [](FlxText& x, const talvi::Dynamic& v) { x.setText(v.isNull() ? "" : v.toString()); })
        .property("size", &FlxText::size, &FlxText::setSize)
        .property("font", &FlxText::font,
                  [](FlxText& x, const talvi::Dynamic& v) { x.setFont(v.toString()); })
        .property("fieldWidth", &FlxText::fieldWidth, &FlxText::setFieldWidth)
        .property("wordWrap", &FlxText::wordWrap, &FlxText::setWordWrap)
        .property("borderSize", &FlxText::borderSize, &FlxText::setBorderSize)
        .field("borderColor", &FlxText::borderColor)
        .property(
            "alignment",
            [](FlxText& x) {
                // Gives the names flxTextAlignFromString() accepts, so a value read here can be
                // written back unchanged.
                switch (x.alignment()) {
                case FlxTextAlign::CENTER:
                    return std::string("center");
                case FlxTextAlign::RIGHT:
                    return std::string("right");
                case FlxTextAlign::JUSTIFY:
                    return std::string("justify");
                default:
                    return std::string("left");
                }
            },
            [](FlxText& x, const talvi::Dynamic& v) {
                x.setAlignment(flxTextAlignFromString(v.toString()));
            });
}
