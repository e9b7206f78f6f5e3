/*
 * Maps world content through scroll, zoom, angle and shake into a rectangle of the game screen,
 * and queues the resulting quads until they are rendered. Each update moves the scroll towards the
 * target, applies the scroll limits, then advances flash, fade and shake. Drawing code passes
 * quads to drawQuads, which transforms them and hands them to drawScreenQuads for culling and
 * batching; render then paints background, batches, flash and fade in that order. Rendering leaves
 * the queue as it is, so clearDrawQueue has to run before the next frame is queued.
 */
#include "engine/display/FlxCamera.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxRandom.h"
#include "engine/gfx/NullRenderer.h"

#include "engine/dyn/Reflect.h"
#include <algorithm>
#include <cmath>

std::vector<std::shared_ptr<FlxCamera>> FlxCamera::defaultCameras;
double FlxCamera::defaultZoom = 1;

namespace {
// Shake offsets come from their own generator so that effects never change the game's random sequence.
FlxRandom& shakeRandom() {
    // The fixed seed gives the same sequence of offsets in each run. All cameras draw from this
    // one generator, so two shaking at once share its sequence.
    static FlxRandom r(0x5eed);
    return r;
}
constexpr double kPi = 3.14159265358979323846;
} // namespace

// Negative sizes take the game's size just as 0 does. FlxG's size is read once here, so a later
// change to it does not resize the camera.
FlxCamera::FlxCamera(double x_, double y_, int w, int h, double z)
    : x(x_), y(y_), width(w > 0 ? w : FlxG::width), height(h > 0 ? h : FlxG::height),
      zoom(z != 0 ? z : defaultZoom) {
    // Room for a busy screen's frame from the start (256 quads), so the queue grows in no frame of a
    // song but the busiest ones.
    batches_.reserve(64);
    vertices_.reserve(4 * 256);
}

// The target is held weakly, so following does not keep the object alive, and a null target stops
// the following. The scroll itself first moves in the next update.
void FlxCamera::follow(std::shared_ptr<FlxObject> t, FlxCameraFollowStyle s, double lerp) {
    target = t;
    style = s;
    followLerp = lerp;
}

// Zoom plays no part because it works about the same centre: on a 1280x720 camera, focusing on
// (1000, 500) gives scroll (360, 140) at any zoom. While a target is followed, the next update
// moves the scroll again.
void FlxCamera::focusOn(const FlxPoint& p) {
    scroll.set(p.x - width * 0.5, p.y - height * 0.5);
    bindScrollPos();
}

// Replaces all four limits at once; an empty optional lifts that limit. The current scroll is
// brought within the new limits immediately.
void FlxCamera::setScrollBounds(std::optional<double> minX, std::optional<double> maxX,
                                std::optional<double> minY, std::optional<double> maxY) {
    minScrollX = minX;
    maxScrollX = maxX;
    minScrollY = minY;
    maxScrollY = maxY;
    bindScrollPos();
}

void FlxCamera::setScrollBoundsRect(double bx, double by, double bw, double bh) {
    setScrollBounds(bx, bx + bw, by, by + bh);
}

// With width 1280 and zoom 2 the view is 640 wide and starts 320 right of scroll.x. A maxScrollX
// of 2000 therefore caps scroll.x at 2000 - 640 - 320 = 1040, which shows 1360 to 2000. The
// minimum is applied after the maximum, so it wins when the limits are narrower than the view.
void FlxCamera::bindScrollPos() {
    // The world rectangle in view is centred on the unzoomed view's centre and 1/zoom as large.
    double vw = width / zoom, vh = height / zoom;
    double mx = (width - vw) / 2, my = (height - vh) / 2;
    if (maxScrollX) scroll.x = std::min(scroll.x, *maxScrollX - vw - mx);
    if (minScrollX) scroll.x = std::max(scroll.x, *minScrollX - mx);
    if (maxScrollY) scroll.y = std::min(scroll.y, *maxScrollY - vh - my);
    if (minScrollY) scroll.y = std::max(scroll.y, *minScrollY - my);
}

// shakeDuration_ is both the remaining time and the running flag. A forced restart replaces the
// earlier completion callback without calling it.
void FlxCamera::shake(double intensity, double duration, std::function<void()> onComplete, bool force,
                      FlxAxes axes) {
    if (!force && shakeDuration_ > 0) return;
    shakeIntensity_ = intensity;
    shakeDuration_ = duration;
    shakeComplete_ = std::move(onComplete);
    shakeAxes_ = axes;
}

void FlxCamera::flash(uint32_t color, double duration, std::function<void()> onComplete, bool force) {
    if (!force && flashAlpha_ > 0) return;
    flashColor_ = color;
    // The floor keeps update's division by the duration finite, so a duration of 0 ends at the
    // next update with ordinary elapsed time.
    flashDuration_ = std::max(duration, 1e-6);
    flashAlpha_ = 1;
    flashComplete_ = std::move(onComplete);
}

void FlxCamera::fade(uint32_t color, double duration, bool fadeIn, std::function<void()> onComplete,
                     bool force) {
    if (!force && fadeActive_) return;
    fadeColor_ = color;
    fadeDuration_ = std::max(duration, 1e-6);
    fadeIn_ = fadeIn;
    // The alpha is the cover's opacity: a fade-in starts covered at 1 and falls to 0, a fade-out
    // does the reverse.
    fadeAlpha_ = fadeIn ? 1 : 0;
    fadeActive_ = true;
    fadeComplete_ = std::move(onComplete);
}

// Ends the effects without calling their completion callbacks, and also removes the colour a
// finished fade-out left behind.
void FlxCamera::stopFX() {
    flashAlpha_ = 0;
    fadeAlpha_ = 0;
    fadeActive_ = false;
    shakeDuration_ = 0;
    shakeOffset_.set(0, 0);
}

void FlxCamera::update(double elapsed) {
    // A target that has been freed or destroyed leaves the scroll where it was.
    if (auto t = target.lock(); t && !t->isDestroyed()) {
        FlxPoint mid = t->getMidpoint();
        double tx = mid.x + targetOffset.x - width * 0.5, ty = mid.y + targetOffset.y - height * 0.5;
        if (followLerp >= 1) {
            scroll.set(tx, ty);
        } else {
            // Scales the step with frame time: lerp 0.04 covers 4% of the remaining distance in
            // 1/60 s and 8% in 1/30 s. The clamp keeps a long frame from overshooting the target.
            double k = std::clamp(followLerp * 60 * elapsed, 0.0, 1.0);
            scroll.add((tx - scroll.x) * k, (ty - scroll.y) * k);
        }
    }
    // Runs without a target too, so scroll or zoom set directly from outside is brought back
    // within the limits.
    bindScrollPos();

    if (flashAlpha_ > 0) {
        flashAlpha_ -= elapsed / flashDuration_;
        if (flashAlpha_ <= 0) {
            flashAlpha_ = 0;
            // The state is settled and the callback moved to a local before the call, so it may
            // start a new flash: that replaces the members, not the function being run. The fade
            // and shake callbacks below rely on the same order.
            if (auto cb = std::move(flashComplete_)) cb();
        }
    }
    if (fadeActive_) {
        fadeAlpha_ += (fadeIn_ ? -1 : 1) * elapsed / fadeDuration_;
        if (fadeIn_ ? fadeAlpha_ <= 0 : fadeAlpha_ >= 1) {
            fadeAlpha_ = fadeIn_ ? 0 : 1;
            fadeActive_ = false;
            if (auto cb = std::move(fadeComplete_)) cb();
        }
    }
    if (shakeDuration_ > 0) {
        shakeDuration_ -= elapsed;
        if (shakeDuration_ <= 0) {
            shakeDuration_ = 0;
            shakeOffset_.set(0, 0);
            if (auto cb = std::move(shakeComplete_)) cb();
        } else {
            // Intensity 0.05 on a camera 1280 wide moves it by up to 64 pixels either way, with a
            // new offset at each update.
            double sx = shakeIntensity_ * width, sy = shakeIntensity_ * height;
            shakeOffset_.set(hasX(shakeAxes_) ? shakeRandom().float_(-sx, sx) : 0,
                             hasY(shakeAxes_) ? shakeRandom().float_(-sy, sy) : 0);
        }
    }
}

void FlxCamera::destroy() {
    if (destroyed_) return;
    clearDrawQueue();
    target.reset();
    // Dropping the callbacks releases whatever they captured; none of them is called.
    flashComplete_ = fadeComplete_ = shakeComplete_ = nullptr;
    FlxBasic::destroy();
}

// Scales and turns about the centre, then adds place and shake. On a 1280x720 camera at the origin
// with zoom 2, (0, 0) lands at (-640, -360), while the centre (640, 360) stays put.
FlxPoint FlxCamera::cameraToGame(double cx, double cy) const {
    double hx = width * 0.5, hy = height * 0.5;
    double dx = (cx - hx) * zoom, dy = (cy - hy) * zoom;
    if (angle != 0) {
        double r = angle * kPi / 180, c = std::cos(r), s = std::sin(r);
        double rx = dx * c - dy * s, ry = dx * s + dy * c;
        dx = rx, dy = ry;
    }
    return {dx + hx + x + shakeOffset_.x, dy + hy + y + shakeOffset_.y};
}

// Undoes cameraToGame step by step in reverse: offsets off, turn by the negated angle, then divide
// by zoom, which must not be 0. A change to either method needs its counterpart in the other.
FlxPoint FlxCamera::gameToCamera(double gx, double gy) const {
    double hx = width * 0.5, hy = height * 0.5;
    double dx = gx - x - shakeOffset_.x - hx, dy = gy - y - shakeOffset_.y - hy;
    if (angle != 0) {
        double r = -angle * kPi / 180, c = std::cos(r), s = std::sin(r);
        double rx = dx * c - dy * s, ry = dx * s + dy * c;
        dx = rx, dy = ry;
    }
    return {dx / zoom + hx, dy / zoom + hy};
}

FlxPoint FlxCamera::gameToWorld(double gx, double gy) const {
    FlxPoint p = gameToCamera(gx, gy);
    return {p.x + scroll.x, p.y + scroll.y};
}

// Both vectors must be emptied together because batches index into the vertices. Clearing keeps
// their capacity for the next frame.
void FlxCamera::clearDrawQueue() {
    batches_.clear();
    vertices_.clear();
}

// Overwrites the caller's vertices with screen positions and scaled alpha, so passing the same
// array again would transform it twice.
void FlxCamera::drawQuads(const talvi::DrawState& state, talvi::Vertex* v, size_t quads) {
    double hx = width * 0.5, hy = height * 0.5;
    double ox = hx + x + shakeOffset_.x, oy = hy + y + shakeOffset_.y;
    double c = zoom, s = 0;
    if (angle != 0) {
        double r = angle * kPi / 180;
        c = std::cos(r) * zoom;
        s = std::sin(r) * zoom;
    }
    for (size_t i = 0; i < quads * 4; ++i) {
        double dx = v[i].x - hx, dy = v[i].y - hy;
        v[i].x = float(dx * c - dy * s + ox);
        v[i].y = float(dx * s + dy * c + oy);
        v[i].a *= float(alpha);
    }
    drawScreenQuads(state, v, quads);
}

bool FlxCamera::inView(const talvi::Vertex* v) const {
    double hx = width * 0.5, hy = height * 0.5;
    double ox = hx + x + shakeOffset_.x, oy = hy + y + shakeOffset_.y;
    double c = zoom, s = 0;
    if (angle != 0) {
        double r = angle * kPi / 180;
        c = std::cos(r) * zoom;
        s = std::sin(r) * zoom;
    }
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        double dx = v[i].x - hx, dy = v[i].y - hy;
        // Rounding through float matches the values drawQuads stores, so both reach the same
        // verdict at the viewport's edges.
        double gx = float(dx * c - dy * s + ox), gy = float(dx * s + dy * c + oy);
        minX = std::min(minX, gx), maxX = std::max(maxX, gx);
        minY = std::min(minY, gy), maxY = std::max(maxY, gy);
    }
    return !(maxX <= x || minX >= x + width || maxY <= y || minY >= y + height);
}

void FlxCamera::drawScreenQuads(const talvi::DrawState& state, const talvi::Vertex* v, size_t quads) {
    for (size_t q = 0; q < quads; ++q) {
        const talvi::Vertex* p = v + q * 4;
        float minX = std::min({p[0].x, p[1].x, p[2].x, p[3].x}),
              maxX = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        float minY = std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
              maxY = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        // Tests the bounding box, so a turned quad near a corner may be kept although nothing of
        // it shows. One that merely touches an edge is dropped.
        if (maxX <= x || minX >= x + width || maxY <= y || minY >= y + height) continue;
        // Compares with the last batch alone: merging into an earlier one would change the drawing
        // order of overlapping quads.
        if (batches_.empty() || !talvi::sameBatch(batches_.back().state, state))
            batches_.push_back({state, vertices_.size() / 4, 0});
        vertices_.insert(vertices_.end(), p, p + 4);
        batches_.back().count++;
    }
}

// Fills the camera's rectangle without zoom, angle or shake, so background and effects stay still
// while the picture shakes.
void FlxCamera::solidQuad(talvi::Renderer& r, uint32_t argb, double alphaMul, const talvi::ClipRect& clip) {
    float a = float(FlxColor::alphaFloat(argb) * alphaMul);
    if (a <= 0) return;
    float cr = FlxColor::red(argb) / 255.f, cg = FlxColor::green(argb) / 255.f,
          cb = FlxColor::blue(argb) / 255.f;
    float x0 = float(x), y0 = float(y), x1 = float(x + width), y1 = float(y + height);
    talvi::Vertex q[4] = {{x0, y0, 0, 0, cr, cg, cb, a, 0, 0, 0, 0},
                          {x1, y0, 1, 0, cr, cg, cb, a, 0, 0, 0, 0},
                          {x1, y1, 1, 1, cr, cg, cb, a, 0, 0, 0, 0},
                          {x0, y1, 0, 1, cr, cg, cb, a, 0, 0, 0, 0}};
    talvi::DrawState st;
    st.clip = clip;
    st.smooth = false;
    r.drawQuads(st, q, 1);
}

void FlxCamera::render(talvi::Renderer& r) {
    talvi::ClipRect clip;
    if (x != 0 || y != 0 || width != FlxG::width || height != FlxG::height) {
        // Rounds outwards to whole pixels, then cuts to the game screen: x 10.5 with width 100
        // clips from 10 to 111. A camera wholly off screen gets a clip of size 0.
        int cx0 = std::max(0, int(std::floor(x))), cy0 = std::max(0, int(std::floor(y)));
        int cx1 = std::min(FlxG::width, int(std::ceil(x + width))),
            cy1 = std::min(FlxG::height, int(std::ceil(y + height)));
        clip = {cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0), true};
    }
    // The clip is set here and not when queuing, so it follows the camera's rectangle at the time
    // of rendering.
    for (auto& b : batches_)
        b.state.clip = clip;
    // The background takes the camera's alpha here, as the quads did in drawQuads; flash and fade
    // below are not scaled by it.
    solidQuad(r, bgColor, alpha, clip);
    for (auto& b : batches_)
        r.drawQuads(b.state, &vertices_[b.first * 4], b.count);
    if (flashAlpha_ > 0) solidQuad(r, flashColor_, flashAlpha_, clip);
    if (fadeActive_ || fadeAlpha_ > 0) solidQuad(r, fadeColor_, fadeAlpha_, clip);
}

// The defaults repeat those of the header's declarations, since C++ default arguments are not part
// of a member function's type. Change both together, and keep the argument names in parameter
// order.
void FlxCamera::registerType(talvi::TypeBuilder<FlxCamera>& t) {
    t.name("flixel.FlxCamera")
        .field("x", &FlxCamera::x)
        .field("y", &FlxCamera::y)
        .field("width", &FlxCamera::width)
        .field("height", &FlxCamera::height)
        .field("zoom", &FlxCamera::zoom)
        .field("angle", &FlxCamera::angle)
        .field("alpha", &FlxCamera::alpha)
        .field("scroll", &FlxCamera::scroll)
        .field("targetOffset", &FlxCamera::targetOffset)
        .field("followLerp", &FlxCamera::followLerp)
        .field("bgColor", &FlxCamera::bgColor)
        .method("shake", &FlxCamera::shake,
                talvi::args("intensity", "duration", "onComplete", "force", "axes"),
                talvi::defaults(0.05, 0.5, nullptr, true, FlxAxes::XY))
        .method("flash", &FlxCamera::flash, talvi::args("color", "duration", "onComplete", "force"),
                talvi::defaults(FlxColor::WHITE, 1.0, nullptr, false))
        .method("fade", &FlxCamera::fade, talvi::args("color", "duration", "fadeIn", "onComplete", "force"),
                talvi::defaults(FlxColor::BLACK, 1.0, false, nullptr, false))
        .method("stopFX", &FlxCamera::stopFX);
}
