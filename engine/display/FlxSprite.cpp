/*
 * Gives a game object a picture: it holds a set of frames, follows the animation's current frame
 * and turns it into one tinted quad per camera. A successful load ends in setFrames, which resets
 * the animations, the sizes and the origin. Later syncFrame brings the frame size in line with the
 * animation, and the code that measures or draws calls it first. Drawing passes from draw to
 * drawOn, which settles the bitmap or plain colour, then to drawFramePart, which builds the
 * vertices, and to submit. The closing part registers the fields and methods by name.
 */
#include "engine/display/FlxSprite.h"

#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGroup.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxTileFrames.h"
#include "engine/sys/Trace.h"

#include "engine/display/BlendModes.h"
#include "engine/dyn/Reflect.h"
#include <array>
#include <cmath>

bool FlxSprite::defaultAntialiasing = false;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Reports an inexact mode once per run: the table is shared by all sprites, and a mode numbered 16
// or more is skipped instead of indexing past its end.
void traceInexactBlend(talvi::BlendMode m) {
    static std::array<bool, 16> told{};
    size_t i = size_t(m);
    if (i < told.size() && !told[i] && !talvi::blendModeIsExact(m)) {
        told[i] = true;
        talvi::trace("blend mode " + std::to_string(int(m)) + " is drawn as NORMAL");
    }
}
} // namespace

// An empty string leaves the sprite without frames; any other source, string or not, goes to
// loadGraphic.
FlxSprite::FlxSprite(double x_, double y_, const talvi::GraphicSource& graphic) : FlxObject(x_, y_) {
    auto* id = std::get_if<std::string>(&graphic);
    if (!id || !id->empty()) loadGraphic(graphic);
}

// Replaces the picture and drops the animations defined on the old one. A null or empty set leaves
// index -1 and a size of 0 by 0. The hitbox returns to the unscaled frame size while scale and
// offset stay, so a scaled sprite needs updateHitbox again.
void FlxSprite::setFrames(std::shared_ptr<FlxFramesCollection> f) {
    frames_ = std::move(f);
    animation.destroyAnimations();
    frameIndex_ = -1;
    frameWidth = frameHeight = 0;
    if (frames_ && frames_->numFrames() > 0) {
        frameIndex_ = 0;
        frameWidth = int(frames_->frames[0].sourceSize.x);
        frameHeight = int(frames_->frames[0].sourceSize.y);
    }
    width = frameWidth;
    height = frameHeight;
    centerOrigin();
}

// Clamps the animation's index: with 4 frames, 7 gives frame 3 and -1 gives frame 0. The pointer
// refers into the frame collection, so it must not be kept across setFrames or destroy.
const FlxFrame* FlxSprite::frame() const {
    if (!frames_ || frames_->numFrames() == 0) return nullptr;
    int i = std::clamp(animation.getFrameIndex(), 0, frames_->numFrames() - 1);
    return &frames_->frames[size_t(i)];
}

BitmapData* FlxSprite::pixels() const {
    auto g = graphic();
    return g ? g->bitmap.get() : nullptr;
}

void FlxSprite::syncFrame() {
    if (!frames_) return;
    int n = frames_->numFrames();
    int idx = animation.getFrameIndex();
    // An index out of range keeps the last known size. The hitbox and origin are left alone on
    // purpose of neither changing mid-animation when frames differ in size.
    if (idx < 0 || idx >= n || idx == frameIndex_) return;
    frameIndex_ = idx;
    frameWidth = int(frames_->frames[size_t(idx)].sourceSize.x);
    frameHeight = int(frames_->frames[size_t(idx)].sourceSize.y);
}

FlxSprite& FlxSprite::loadGraphic(const talvi::GraphicSource& graphic, bool animated, int fw, int fh,
                                  bool unique, const std::string& key) {
    auto g = graphic.load(unique, key);
    // A source that yields no graphic leaves the current picture and animations in place.
    if (!g) return *this;
    if (!animated) {
        setFrames(FlxFramesCollection::fromGraphic(g));
        return *this;
    }
    // Missing tile sizes come from the shorter side, giving squares: a 600 by 150 strip gets fw =
    // min(150, 600) = 150, then fh = min(150, 150) = 150. The order matters, since fh is derived
    // from the fw just settled.
    if (fw <= 0) fw = std::min(fh > 0 ? fh : g->height(), g->width());
    if (fh <= 0) fh = std::min(fw, g->height());
    auto tiles = FlxTileFrames::fromGraphic(g, fw, fh);
    setFrames(tiles ? tiles : FlxFramesCollection::fromGraphic(g));
    return *this;
}

FlxSprite& FlxSprite::makeGraphic(int w, int h, uint32_t c, bool unique, const std::string& key) {
    setFrames(FlxFramesCollection::fromGraphic(FlxGraphic::fromRectangle(w, h, c, unique, key)));
    return *this;
}

void FlxSprite::setGraphicSize(double w, double h) {
    syncFrame();
    if (w <= 0 && h <= 0) return;
    // The frame size is a divisor below, so a sprite without a picture keeps its scale.
    if (frameWidth <= 0 || frameHeight <= 0) return;
    double sx = w / frameWidth, sy = h / frameHeight;
    scale.set(sx, sy);
    // A side of 0 or less follows the other and keeps the proportions: a 100 by 50 frame with w =
    // 200, h = 0 gets sx = 2, and scale.y becomes 2. The hitbox does not change until
    // updateHitbox.
    if (w <= 0)
        scale.x = sy;
    else if (h <= 0)
        scale.y = sx;
}

// Fits the hitbox to the scaled frame and sets offset so that it lies over the picture, which
// shrinks or grows about its centre. A 100 wide frame at scale 0.5 gives width 50 and offset.x =
// -0.5 * (50 - 100) = 25.
void FlxSprite::updateHitbox() {
    syncFrame();
    width = std::abs(scale.x) * frameWidth;
    height = std::abs(scale.y) * frameHeight;
    offset.set(-0.5 * (width - frameWidth), -0.5 * (height - frameHeight));
    centerOrigin();
}

void FlxSprite::centerOffsets(bool adjustPosition) {
    syncFrame();
    offset.set((frameWidth - width) * 0.5, (frameHeight - height) * 0.5);
    // Drawing subtracts offset from the position, so adding it here puts the picture where the old
    // position with a zero offset would have.
    if (adjustPosition) {
        x += offset.x;
        y += offset.y;
    }
}

void FlxSprite::centerOrigin() {
    origin.set(frameWidth * 0.5, frameHeight * 0.5);
}

FlxSprite& FlxSprite::screenCenter(FlxAxes axes) {
    if (hasX(axes)) x = (FlxG::width - width) / 2;
    if (hasY(axes)) y = (FlxG::height - height) / 2;
    return *this;
}

// Applies the scroll but not offset, which drawFramePart subtracts itself. With x = 500, scroll
// 200 and factor 0.5 the result is 400; a factor of 0 pins the sprite to the screen.
FlxPoint FlxSprite::getScreenPosition(const FlxCamera* camera) const {
    if (!camera) camera = FlxG::camera.get();
    if (!camera) return {x, y};
    return {x - camera->scroll.x * scrollFactor.x, y - camera->scroll.y * scrollFactor.y};
}

bool FlxSprite::overlaps(const FlxBasic& other, bool inScreenSpace, const FlxCamera* camera) const {
    // Groups are searched recursively up to the first hit. The sprite skips itself, so it can be
    // tested against a group it belongs to.
    if (auto* g = dynamic_cast<const talvi::GroupBase*>(&other)) {
        for (int i = 0; i < g->memberCount(); ++i) {
            auto m = g->memberAt(i);
            if (m && m->exists && m.get() != this && overlaps(*m, inScreenSpace, camera)) return true;
        }
        return false;
    }
    auto* o = dynamic_cast<const FlxObject*>(&other);
    if (!o || !other.exists) return false;
    if (!inScreenSpace) return getHitbox().overlaps(o->getHitbox());
    if (!camera) camera = FlxG::camera.get();
    FlxPoint a = getScreenPosition(camera);
    FlxPoint b{o->x, o->y};
    // Each object scrolls by its own factor, so two that are apart in the world can still meet on
    // screen.
    if (camera)
        b = {o->x - camera->scroll.x * o->scrollFactor.x, o->y - camera->scroll.y * o->scrollFactor.y};
    return FlxRect(a.x, a.y, width, height).overlaps(FlxRect(b.x, b.y, o->width, o->height));
}

bool FlxSprite::overlapsPoint(const FlxPoint& p, bool inScreenSpace, const FlxCamera* camera) const {
    if (!inScreenSpace) return getHitbox().containsPoint(p.x, p.y);
    if (!camera) camera = FlxG::camera.get();
    if (!camera) return getHitbox().containsPoint(p.x, p.y);
    FlxPoint s = getScreenPosition(camera);
    // The point is taken as a world position that scrolls fully, whatever the sprite's own scroll
    // factor.
    return FlxRect(s.x, s.y, width, height).containsPoint(p.x - camera->scroll.x, p.y - camera->scroll.y);
}

bool FlxSprite::isOnScreen(const FlxCamera* camera) const {
    if (!camera) camera = FlxG::camera.get();
    if (!camera) return true;
    FlxPoint s = getScreenPosition(camera);
    // The frame's box after scale about the origin, widened to cover any turn.
    double w = std::abs(scale.x) * frameWidth, h = std::abs(scale.y) * frameHeight;
    // Scaling about the origin moves the edge: with origin.x 50 and scale 2 it lands at 50 - 100 =
    // -50 from the unscaled one.
    double left = s.x - offset.x + origin.x - origin.x * std::abs(scale.x);
    double top = s.y - offset.y + origin.y - origin.y * std::abs(scale.y);
    if (angle != 0) {
        // The diagonal becomes the side of a square around the same middle: 30 by 40 turns into 50
        // by 50, moved 10 left and 5 up.
        double r = std::hypot(w, h);
        left -= (r - w) / 2;
        top -= (r - h) / 2;
        w = h = r;
    }
    // Zoom narrows the view around the camera's centre: a width of 1280 at zoom 2 shows 640, from
    // 320 to 960.
    double vw = camera->width / camera->zoom, vh = camera->height / camera->zoom;
    double vx = (camera->width - vw) / 2, vy = (camera->height - vh) / 2;
    return left + w > vx && left < vx + vw && top + h > vy && top < vy + vh;
}

void FlxSprite::update(double elapsed) {
    FlxObject::update(elapsed);
    animation.update(elapsed);
    // Must follow the animation step, or the frame size would lag one update behind.
    syncFrame();
}

void FlxSprite::draw() {
    syncFrame();
    if (!frames_ || numFrames() == 0 || alpha.get() <= 0) return;
    traceInexactBlend(blend);
    for (auto& cam : talvi::drawCamerasFor(*this))
        if (cam && cam->exists && cam->visible) drawOn(cam.get());
}

talvi::DrawState FlxSprite::drawState(talvi::TexturePtr texture) {
    talvi::DrawState st;
    st.texture = std::move(texture);
    st.blend = blend;
    st.smooth = st.texture ? antialiasing : false; // untextured quads batch whatever their smoothing
    if (shader) {
        // A null program leaves shader and uniforms unset, so the sprite is drawn with the
        // standard program.
        if (auto prog = shader->program()) {
            st.shader = prog;
            st.uniforms = shader->uniforms();
        }
    }
    return st;
}

// Without a camera the quads go straight to the current application's renderer, and nowhere when
// there is no application.
void FlxSprite::submit(FlxCamera* camera, const talvi::DrawState& state, talvi::Vertex* v, size_t quads) {
    if (camera) {
        camera->drawQuads(state, v, quads);
    } else if (auto* app = talvi::Application::current()) {
        app->renderer().drawQuads(state, v, quads);
    }
}

// Draws the part of a frame that lies inside src, measured in unscaled frame pixels. The stored
// picture may cover less than the full frame, so the two are intersected: src 0 to 100 with offset
// 10 and upright width 60 leaves 10 to 70.
void FlxSprite::drawFramePart(FlxCamera* camera, const FlxFrame& f, FlxRect src, FlxPoint shift, uint32_t rgb,
                              double alphaMul, const talvi::TexturePtr& texture, double texW, double texH,
                              const std::optional<uint32_t>& solid, FlxPoint texOffset) {
    double ox = f.offset.x, oy = f.offset.y;
    double x0 = std::max(src.x, ox), y0 = std::max(src.y, oy);
    double x1 = std::min(src.x + src.width, ox + f.uprightWidth()),
           y1 = std::min(src.y + src.height, oy + f.uprightHeight());
    if (x0 >= x1 || y0 >= y1) return;
    // A flip on the sprite and one on the current animation cancel out.
    bool fx = flipX != (animation.curAnim && animation.curAnim->flipX);
    bool fy = flipY != (animation.curAnim && animation.curAnim->flipY);
    FlxPoint base = camera ? getScreenPosition(camera) : FlxPoint(x, y);
    // From here base is where the origin lands on screen, the point that scale and turn work
    // around.
    base.add(shift.x - offset.x + origin.x, shift.y - offset.y + origin.y);
    double c = 1, s = 0;
    if (angle != 0) {
        double r = angle * kPi / 180;
        c = std::cos(r);
        s = std::sin(r);
    }
    float cr = FlxColor::red(rgb) / 255.f, cg = FlxColor::green(rgb) / 255.f,
          cb = FlxColor::blue(rgb) / 255.f;
    float ca = float(alpha.get() * alphaMul);
    // A plain-colour bitmap has no texture to sample, so its colour and alpha are multiplied into
    // the vertices.
    if (solid) {
        cr *= FlxColor::red(*solid) / 255.f;
        cg *= FlxColor::green(*solid) / 255.f;
        cb *= FlxColor::blue(*solid) / 255.f;
        ca *= FlxColor::alpha(*solid) / 255.f;
    }
    if (ca <= 0) return;
    const double sx[4] = {x0, x1, x1, x0}, sy[4] = {y0, y0, y1, y1};
    float values[4] = {0, 0, 0, 0};
    if (shader && shader->carriesSpriteValues()) shader->spriteValues(values);
    talvi::Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        // Only the position is mirrored, not the texture coordinate, which is what flips the
        // picture: in a 100 wide frame a corner at 10 moves to 90.
        double lx = fx ? frameWidth - sx[i] : sx[i], ly = fy ? frameHeight - sy[i] : sy[i];
        double px = (lx - origin.x) * scale.x, py = (ly - origin.y) * scale.y;
        double u = sx[i] - ox, w = sy[i] - oy;
        // A rotated frame lies on its side in the texture: going right in the picture goes down
        // there, and going down goes left. With frame.x 200, width 40 and w = 10, tx is 230 before
        // texOffset.
        double tx = texOffset.x + (f.rotated ? f.frame.x + (f.frame.width - w) : f.frame.x + u);
        double ty = texOffset.y + (f.rotated ? f.frame.y + u : f.frame.y + w);
        v[i] = {float(px * c - py * s + base.x),
                float(px * s + py * c + base.y),
                float(tx / texW),
                float(ty / texH),
                cr,
                cg,
                cb,
                ca,
                0,
                0,
                0,
                0,
                {values[0], values[1], values[2], values[3]}};
    }
    // Off screen (a note above or below the lanes' view): no draw state, no shader values.
    if (camera && !camera->inView(v)) return;
    submit(camera, drawState(texture), v, 1);
}

void FlxSprite::drawOn(FlxCamera* camera) {
    const FlxFrame* f = frame();
    BitmapData* bmp = pixels();
    if (!f || !bmp || bmp->disposed()) return;
    auto solid = bmp->solidColor();
    talvi::TexturePtr tex;
    if (solid && shader) {
        // A custom shader samples the bitmap, so a solid one needs its pixels after all.
        bmp->rgba();
        solid.reset();
    }
    BitmapData::TextureRegion region;
    if (!solid) {
        region = bmp->textureRegion();
        tex = region.texture;
        if (!tex) return;
    } else {
        // No texture is fetched for a plain colour, but drawFramePart still divides by these
        // sizes, hence at least 1.
        region.width = std::max(1, bmp->width);
        region.height = std::max(1, bmp->height);
    }
    // The clip is in frame pixels before scale, so it is flipped, scaled and turned along with the
    // picture.
    FlxRect src = clipRect ? *clipRect : FlxRect(0, 0, frameWidth, frameHeight);
    drawFramePart(camera, *f, src, {0, 0}, color, 1, tex, region.width, region.height, solid,
                  {region.x, region.y});
}

// Returns early once destroyed_ is set. Clearing the callbacks releases whatever they captured,
// and afterwards draw finds no frames and does nothing.
void FlxSprite::destroy() {
    if (destroyed_) return;
    animation.destroyAnimations();
    animation.finishCallback = nullptr;
    animation.callback = nullptr;
    frames_ = nullptr;
    shader = nullptr;
    FlxObject::destroy();
}

namespace {
// Colours are 32-bit ARGB; by name the tint reads as the signed 32-bit number scripts use, opaque.
int32_t colorOut(uint32_t c) {
    return static_cast<int32_t>(c);
}
uint32_t colorIn(const talvi::Dynamic& v) {
    // Going through 64 bits accepts both spellings of a colour: -1 and 4294967295 both end as
    // 0xFFFFFFFF.
    int64_t n = v.isInt() ? v.asInt() : static_cast<int64_t>(v.asFloat());
    return static_cast<uint32_t>(n);
}
} // namespace

// Publishes the sprite by name. Properties stand where a plain field would not do: color drops the
// alpha byte when written and reads back opaque, and blend converts between the enum and its
// number.
void FlxSprite::registerType(talvi::TypeBuilder<FlxSprite>& t) {
    t.name("flixel.FlxSprite")
        .constructor<double, double, std::string>(talvi::args("x", "y", "graphic"),
                                                  talvi::defaults(0.0, 0.0, ""))
        .flags(talvi::TypeSprite)
        .field("animation", &FlxSprite::animation)
        .field("frameWidth", &FlxSprite::frameWidth)
        .field("frameHeight", &FlxSprite::frameHeight)
        .field("offset", &FlxSprite::offset)
        .field("origin", &FlxSprite::origin)
        .field("scale", &FlxSprite::scale)
        .property(
            "alpha", [](FlxSprite& s) { return s.alpha.get(); },
            [](FlxSprite& s, const talvi::Dynamic& v) { s.alpha = v.asFloat(); })
        .property(
            "color", [](FlxSprite& s) { return colorOut(s.color | 0xFF000000); },
            [](FlxSprite& s, const talvi::Dynamic& v) { s.color = colorIn(v) & 0xFFFFFF; })
        .field("flipX", &FlxSprite::flipX)
        .field("flipY", &FlxSprite::flipY)
        .field("antialiasing", &FlxSprite::antialiasing)
        .property(
            "blend", [](FlxSprite& s) { return talvi::blendModeNumber(s.blend); },
            [](FlxSprite& s, const talvi::Dynamic& v) {
                // Writing takes a name or a number, while reading gives the number.
                s.blend = v.isString() ? talvi::blendModeFromName(v.toString())
                                       : talvi::blendModeFromNumber(int(v.asFloat()));
            })
        .field("shader", &FlxSprite::shader)
        .property("numFrames", &FlxSprite::numFrames)
        .method("loadGraphic", &FlxSprite::loadGraphic,
                talvi::args("graphic", "animated", "frameWidth", "frameHeight", "unique", "key"),
                talvi::defaults(false, 0, 0, false, ""))
        .method("makeGraphic", &FlxSprite::makeGraphic,
                talvi::args("width", "height", "color", "unique", "key"),
                talvi::defaults(FlxColor::WHITE, false, ""))
        .method("setGraphicSize", &FlxSprite::setGraphicSize)
        .method("updateHitbox", &FlxSprite::updateHitbox)
        .method("centerOffsets", &FlxSprite::centerOffsets)
        .method("centerOrigin", &FlxSprite::centerOrigin)
        .method("screenCenter", &FlxSprite::screenCenter, talvi::args("axes"), talvi::defaults(FlxAxes::XY));
}
