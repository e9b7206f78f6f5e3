#pragma once
// A small software rasteriser for the generated art: RGBA canvas, anti-aliased
// polygons and ellipses, thick lines, gradients and blits. Everything is
// deterministic (no randomness unless the caller seeds it).
#include <cstdint>
#include <vector>

namespace content::art {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an optional alpha.
constexpr Rgba hex(uint32_t rgb, uint8_t a = 255) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a};
}
Rgba mix(Rgba a, Rgba b, float t);
Rgba shade(Rgba c, float k); // k < 1 darkens, > 1 lightens
Rgba withAlpha(Rgba c, uint8_t a);

struct Pt {
    float x = 0, y = 0;
};

// A 2D affine transform: p' = (a*x + c*y + e, b*x + d*y + f).
struct Xf {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Pt operator()(Pt p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Xf then(const Xf& o) const; // apply this, then o
    static Xf translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Xf scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Xf rotate(float radians);
    static Xf rotateAbout(float radians, Pt c);
};

class Canvas {
  public:
    Canvas() = default;
    Canvas(int w, int h, Rgba fill = {});

    int width() const { return w_; }
    int height() const { return h_; }
    const std::vector<uint8_t>& pixels() const { return px_; }
    std::vector<uint8_t>& pixels() { return px_; }
    Rgba get(int x, int y) const;
    void set(int x, int y, Rgba c);

    // Anti-aliasing of shapes; off gives hard pixel-art edges.
    bool aa = true;
    // Applied to every shape's points (not to rects, blits or gradients).
    Xf xf;

    void clear(Rgba c = {});
    void blend(int x, int y, Rgba c, float coverage = 1.f);
    void fillRect(float x, float y, float w, float h, Rgba c);
    void fillPolygon(const std::vector<Pt>& pts, Rgba c);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void fillCircle(float cx, float cy, float r, Rgba c) { fillEllipse(cx, cy, r, r, c); }
    void fillRoundRect(float x, float y, float w, float h, float r, Rgba c);
    // A thick segment with round ends.
    void line(Pt a, Pt b, float width, Rgba c);
    void polyline(const std::vector<Pt>& pts, float width, Rgba c, bool closed = false);
    // Shape with an outline: draws the outline colour grown by `border`, then the fill.
    void outlinedPolygon(const std::vector<Pt>& pts, Rgba fill, Rgba border, float borderWidth);
    void outlinedEllipse(float cx, float cy, float rx, float ry, Rgba fill, Rgba border, float borderWidth);
    void gradientV(int x, int y, int w, int h, Rgba top, Rgba bottom);
    void gradientH(int x, int y, int w, int h, Rgba left, Rgba right);
    // Copies src (alpha-blended) with its top-left at (dx, dy).
    void blit(const Canvas& src, int dx, int dy, bool flipX = false, float alpha = 1.f);
    // Nearest-neighbour integer upscale of the whole canvas.
    Canvas scaled(int factor) const;
    Canvas flippedX() const;
    // Multiplies every pixel's colour (not alpha) by c; used for tinted variants.
    void tint(Rgba c, float amount);
    // Grows the opaque area by r pixels into colour c, behind the current content.
    void outlineAlpha(int r, Rgba c);
    // Bounding box of pixels with alpha > 0; false when empty.
    bool opaqueBounds(int& x0, int& y0, int& x1, int& y1) const;
    Canvas crop(int x, int y, int w, int h) const;

  private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> px_;
};

std::vector<Pt> ellipsePoints(float cx, float cy, float rx, float ry, int segments = 48);
std::vector<Pt> roundRectPoints(float x, float y, float w, float h, float r);
// A star / burst: n points alternating between outer and inner radius.
std::vector<Pt> starPoints(float cx, float cy, float outer, float inner, int n, float rotation = 0);

// Tiny deterministic generator for scattered details (fixed seeds per asset).
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float uniform(float lo, float hi) { return lo + (hi - lo) * float(next() % 100000) / 100000.f; }
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
};

} // namespace content::art
