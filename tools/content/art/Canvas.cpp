/*
 * Rasterises shapes into a flat RGBA byte buffer, four bytes a pixel, row after row, with colours
 * not premultiplied by alpha. Ellipses, rounded rectangles, lines and outlines become point lists
 * that fillPolygon moves through xf, turns into coverage per pixel and hands to blend. Rectangles,
 * gradients and blits go straight to blend, so xf has no effect on them. blend clips and mixes
 * source over destination, which lets callers draw partly outside the canvas. Set aa and xf before
 * drawing, since they act on the shapes drawn afterwards.
 */
#include "tools/content/art/Canvas.h"

#include <algorithm>
#include <cmath>

namespace content::art {

namespace {
uint8_t clamp8(float v) {
    // Adding 0.5 before the cast rounds to nearest: 127.5 becomes 128. Clamping comes first, so
    // the largest value is 255.5, which truncates to 255 and cannot wrap.
    return uint8_t(std::clamp(v, 0.f, 255.f) + 0.5f);
}
} // namespace

// Alpha is interpolated along with the colour. A t outside 0 to 1 extrapolates, and each channel
// then saturates.
Rgba mix(Rgba a, Rgba b, float t) {
    return {clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t), clamp8(a.b + (b.b - a.b) * t),
            clamp8(a.a + (b.a - a.a) * t)};
}

Rgba shade(Rgba c, float k) {
    if (k <= 1) return {clamp8(c.r * k), clamp8(c.g * k), clamp8(c.b * k), c.a};
    // Above 1 the excess is the fraction of the way to white, so k = 1.2 lifts a channel of 100 to
    // 131, and any k from 2 up gives pure white. Alpha is kept.
    float t = std::min(k - 1, 1.f);
    return {clamp8(c.r + (255 - c.r) * t), clamp8(c.g + (255 - c.g) * t), clamp8(c.b + (255 - c.b) * t), c.a};
}

Rgba withAlpha(Rgba c, uint8_t a) {
    return {c.r, c.g, c.b, a};
}

// Multiplies the matrices so that the result maps p to o((*this)(p)). The order matters: swapping
// the two operands gives a different transform once rotation or scale is mixed with translation.
Xf Xf::then(const Xf& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b,       o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

Xf Xf::rotate(float r) {
    float cs = std::cos(r), sn = std::sin(r);
    // With y growing downwards, a positive angle turns clockwise on screen: a quarter turn sends
    // (1, 0) to (0, 1).
    return {cs, sn, -sn, cs, 0, 0};
}

Xf Xf::rotateAbout(float r, Pt c) {
    // Moves c to the origin, rotates, then moves it back, which leaves c itself fixed.
    return translate(-c.x, -c.y).then(rotate(r)).then(translate(c.x, c.y));
}

// Neither size may be negative, because the conversion to size_t would ask for an enormous buffer.
Canvas::Canvas(int w, int h, Rgba fill) : w_(w), h_(h), px_(size_t(w) * size_t(h) * 4) {
    clear(fill);
}

Rgba Canvas::get(int x, int y) const {
    // Reading outside yields transparent black, which crop relies on for areas beyond the edge.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    const uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

void Canvas::clear(Rgba c) {
    for (size_t i = 0; i < px_.size(); i += 4)
        px_[i] = c.r, px_[i + 1] = c.g, px_[i + 2] = c.b, px_[i + 3] = c.a;
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    // Coverage scales the paint's alpha, so a half-covered pixel gets half the opacity.
    float as = c.a / 255.f * std::clamp(coverage, 0.f, 1.f);
    if (as <= 0) return;
    uint8_t* p = &px_[(size_t(y) * w_ + x) * 4];
    // Fast paths: opaque paint over anything, or any paint over nothing.
    if (as >= 0.999f) {
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        return;
    }
    // An empty pixel has no colour worth mixing, so the paint's colour is stored unchanged and
    // partial coverage goes into alpha alone.
    if (p[3] == 0) {
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = clamp8(as * 255);
        return;
    }
    float ad = p[3] / 255.f;
    // Source-over for straight alpha: the colours are weighted by their share of the opacity and
    // divided by the total. White with alpha 128 over opaque black gives ao = 1 and a channel of
    // 128.
    float ao = as + ad * (1 - as);
    if (ao <= 0) return;
    for (int i = 0; i < 3; ++i) {
        float s = i == 0 ? c.r : i == 1 ? c.g : c.b;
        p[i] = clamp8((s * as + p[i] * ad * (1 - as)) / ao);
    }
    p[3] = clamp8(ao * 255);
}

void Canvas::fillRect(float x, float y, float w, float h, Rgba c) {
    int x0 = std::max(0, int(std::floor(x))), y0 = std::max(0, int(std::floor(y)));
    int x1 = std::min(w_, int(std::ceil(x + w))), y1 = std::min(h_, int(std::ceil(y + h)));
    for (int yy = y0; yy < y1; ++yy) {
        // Height of the overlap between this pixel row and the rectangle. Times the width cx it is
        // the covered area: a left edge at x = 1.25 leaves pixel 1 covered by 0.75.
        float cy = std::min<float>(yy + 1, y + h) - std::max<float>(yy, y);
        for (int xx = x0; xx < x1; ++xx) {
            float cx = std::min<float>(xx + 1, x + w) - std::max<float>(xx, x);
            // Without anti-aliasing a pixel is painted in full once a quarter of it is covered, so
            // thin strips may survive that a centre test would drop.
            float cov = aa ? cx * cy : (cx * cy >= 0.25f ? 1.f : 0.f);
            blend(xx, yy, c, cov);
        }
    }
}

void Canvas::fillPolygon(const std::vector<Pt>& in, Rgba c) {
    if (in.size() < 3 || c.a == 0) return;
    std::vector<Pt> pts(in.size());
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (size_t i = 0; i < in.size(); ++i) {
        pts[i] = xf(in[i]);
        minY = std::min(minY, pts[i].y), maxY = std::max(maxY, pts[i].y);
        minX = std::min(minX, pts[i].x), maxX = std::max(maxX, pts[i].x);
    }
    int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(h_ - 1, int(std::ceil(maxY)));
    int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(w_ - 1, int(std::ceil(maxX)));
    if (y0 > y1 || x0 > x1) return;
    // Each row is sampled on S sub-scanlines, at 0.1, 0.3, 0.5, 0.7 and 0.9 of its height, or once
    // through the pixel centres when aa is off.
    const int S = aa ? 5 : 1;
    std::vector<float> cov(size_t(w_) + 1);
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        // Crossings lie between the polygon's smallest and largest x, so resetting that span is
        // enough to start a new row.
        std::fill(cov.begin() + x0, cov.begin() + x1 + 1, 0.f);
        bool any = false;
        for (int s = 0; s < S; ++s) {
            float sy = y + (s + 0.5f) / S;
            xs.clear();
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Pt &p0 = pts[j], &p1 = pts[i];
                // The lower end counts and the upper one does not, so a vertex shared by two edges
                // is not counted twice. Horizontal edges match neither test, which also keeps the
                // division below away from zero.
                if ((p0.y <= sy && sy < p1.y) || (p1.y <= sy && sy < p0.y))
                    xs.push_back(p0.x + (sy - p0.y) * (p1.x - p0.x) / (p1.y - p0.y));
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings are taken in pairs, the even-odd rule: where a polygon overlaps
            // itself twice, a hole remains.
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                float xa = std::clamp(xs[k], 0.f, float(w_)), xb = std::clamp(xs[k + 1], 0.f, float(w_));
                if (xb <= xa) continue;
                any = true;
                if (!aa) {
                    // Paints pixels whose centre lies in [xa, xb). A span from 1.2 to 3.5 fills
                    // pixels 1 and 2, so spans that meet share no pixel.
                    for (int i = int(std::ceil(xa - 0.5f)); i + 0.5f < xb && i < w_; ++i)
                        cov[i] = 1;
                    continue;
                }
                float wgt = 1.f / S;
                int ia = int(xa), ib = int(xb);
                if (ia == ib) {
                    cov[ia] += (xb - xa) * wgt;
                } else {
                    // Horizontal coverage is exact: a span from 1.25 to 3.5 with weight 0.2 adds
                    // 0.15 to pixel 1, 0.2 to pixel 2 and 0.1 to pixel 3.
                    cov[ia] += (ia + 1 - xa) * wgt;
                    for (int i = ia + 1; i < ib; ++i)
                        cov[i] += wgt;
                    // xb may equal w_, where no pixel exists to receive a share.
                    if (ib < w_) cov[ib] += (xb - ib) * wgt;
                }
            }
        }
        if (!any) continue;
        for (int x = x0; x <= x1; ++x)
            if (cov[x] > 0.002f) blend(x, y, c, cov[x]);
    }
}

// The last point stops one step short of the first, because fillPolygon closes the outline itself.
std::vector<Pt> ellipsePoints(float cx, float cy, float rx, float ry, int segments) {
    std::vector<Pt> p(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float t = float(i) / segments * 6.2831853f;
        p[i] = {cx + rx * std::cos(t), cy + ry * std::sin(t)};
    }
    return p;
}

std::vector<Pt> roundRectPoints(float x, float y, float w, float h, float r) {
    // Capping r at half the shorter side keeps the corner arcs from crossing: a 20 by 10 box asked
    // for r = 8 gets 5.
    r = std::min({r, w / 2, h / 2});
    std::vector<Pt> p;
    // Arc centre and start angle for each corner, clockwise from the top right. Their order makes
    // the straight sides appear as links between successive arcs.
    const float corners[4][3] = {{x + w - r, y + r, -1.5708f},
                                 {x + w - r, y + h - r, 0.f},
                                 {x + r, y + h - r, 1.5708f},
                                 {x + r, y + r, 3.14159f}};
    for (auto& c : corners)
        for (int i = 0; i <= 8; ++i) {
            float t = c[2] + i / 8.f * 1.5708f;
            p.push_back({c[0] + r * std::cos(t), c[1] + r * std::sin(t)});
        }
    return p;
}

std::vector<Pt> starPoints(float cx, float cy, float outer, float inner, int n, float rotation) {
    std::vector<Pt> p;
    for (int i = 0; i < n * 2; ++i) {
        float r = i % 2 ? inner : outer;
        // The quarter turn subtracted here puts the first outer point straight up when rotation is
        // 0.
        float t = rotation + float(i) / (n * 2) * 6.2831853f - 1.5708f;
        p.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return p;
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    // More segments for bigger ellipses: radii of 20 and 20 give 32. The radii are measured before
    // xf, so an enlarging transform does not add any.
    int seg = std::clamp(int((rx + ry) * 0.8f), 16, 160);
    fillPolygon(ellipsePoints(cx, cy, rx, ry, seg), c);
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float r, Rgba c) {
    fillPolygon(roundRectPoints(x, y, w, h, r), c);
}

void Canvas::line(Pt a, Pt b, float width, Rgba c) {
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    float hw = width / 2;
    if (len > 0.001f) {
        float nx = -dy / len * hw, ny = dx / len * hw;
        fillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
                    c);
    }
    // Round caps; the radius must follow the transform's scale.
    fillPolygon(ellipsePoints(a.x, a.y, hw, hw, 20), c);
    fillPolygon(ellipsePoints(b.x, b.y, hw, hw, 20), c);
}

void Canvas::polyline(const std::vector<Pt>& pts, float width, Rgba c, bool closed) {
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        line(pts[i], pts[i + 1], width, c);
    // With two points the closing segment would only retrace the first.
    if (closed && pts.size() > 2) line(pts.back(), pts.front(), width, c);
}

void Canvas::outlinedPolygon(const std::vector<Pt>& pts, Rgba fill, Rgba border, float bw) {
    // The border is the shape pushed out in eight directions: far cheaper than stroking every edge.
    std::vector<Pt> moved(pts.size());
    for (int k = 0; k < 8; ++k) {
        // Offsets are added before xf is applied, so the border width scales with the transform.
        float dx = bw * std::cos(k * 0.7853982f), dy = bw * std::sin(k * 0.7853982f);
        for (size_t i = 0; i < pts.size(); ++i)
            moved[i] = {pts[i].x + dx, pts[i].y + dy};
        fillPolygon(moved, border);
    }
    fillPolygon(pts, fill);
}

void Canvas::outlinedEllipse(float cx, float cy, float rx, float ry, Rgba fill, Rgba border, float bw) {
    fillEllipse(cx, cy, rx + bw, ry + bw, border);
    fillEllipse(cx, cy, rx, ry, fill);
}

void Canvas::gradientV(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int yy = 0; yy < h; ++yy) {
        // Dividing by h - 1 makes the last row exactly the bottom colour; a single row takes the
        // top colour.
        Rgba c = mix(top, bottom, h > 1 ? float(yy) / (h - 1) : 0.f);
        for (int xx = 0; xx < w; ++xx)
            blend(x + xx, y + yy, c);
    }
}

void Canvas::gradientH(int x, int y, int w, int h, Rgba left, Rgba right) {
    for (int xx = 0; xx < w; ++xx) {
        Rgba c = mix(left, right, w > 1 ? float(xx) / (w - 1) : 0.f);
        for (int yy = 0; yy < h; ++yy)
            blend(x + xx, y + yy, c);
    }
}

void Canvas::blit(const Canvas& src, int dx, int dy, bool flipX, float alpha) {
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x) {
            Rgba c = src.get(flipX ? src.w_ - 1 - x : x, y);
            if (c.a) blend(dx + x, dy + y, c, alpha);
        }
}

Canvas Canvas::scaled(int k) const {
    Canvas out(w_ * k, h_ * k);
    // Integer division repeats each source pixel k times across and down, so k must be at least 1.
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x)
            out.set(x, y, get(x / k, y / k));
    return out;
}

Canvas Canvas::flippedX() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            out.set(x, y, get(w_ - 1 - x, y));
    return out;
}

void Canvas::tint(Rgba c, float amount) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        // Moves each channel towards its product with c: 200 tinted by 128 at amount 0.5 lands at
        // 150.
        px_[i] = clamp8(px_[i] + (px_[i] * c.r / 255.f - px_[i]) * amount);
        px_[i + 1] = clamp8(px_[i + 1] + (px_[i + 1] * c.g / 255.f - px_[i + 1]) * amount);
        px_[i + 2] = clamp8(px_[i + 2] + (px_[i + 2] * c.b / 255.f - px_[i + 2]) * amount);
    }
}

void Canvas::outlineAlpha(int r, Rgba c) {
    // The grown alpha goes into a separate buffer because the search still needs the original
    // values of neighbouring pixels.
    std::vector<uint8_t> grown(size_t(w_) * h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            int best = 0;
            for (int oy = -r; oy <= r && best < 255; ++oy)
                for (int ox = -r; ox <= r; ++ox) {
                    // The extra r rounds the disc outwards: r = 1 takes in the diagonals, while r
                    // = 2 reaches (2, 1) but not (2, 2).
                    if (ox * ox + oy * oy > r * r + r) continue;
                    int sx = x + ox, sy = y + oy;
                    if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
                    best = std::max<int>(best, px_[(size_t(sy) * w_ + sx) * 4 + 3]);
                }
            grown[size_t(y) * w_ + x] = uint8_t(best);
        }
    Canvas under(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            under.set(x, y, withAlpha(c, uint8_t(grown[size_t(y) * w_ + x] * c.a / 255)));
    // The old picture is blended over the outline, so the outline shows around it and through its
    // translucent pixels.
    under.blit(*this, 0, 0);
    *this = std::move(under);
}

bool Canvas::opaqueBounds(int& x0, int& y0, int& x1, int& y1) const {
    // Inverted start values let the first hit set all four bounds. The bounds are inclusive, so
    // the width is x1 - x0 + 1; with no hit x1 stays -1.
    x0 = w_, y0 = h_, x1 = -1, y1 = -1;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (px_[(size_t(y) * w_ + x) * 4 + 3]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    return x1 >= 0;
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            out.set(xx, yy, get(x + xx, y + yy));
    return out;
}

} // namespace content::art
