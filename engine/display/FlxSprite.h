#pragma once
#include "engine/core/FlxObject.h"
#include "engine/display/FlxAnimationController.h"
#include "engine/display/FlxAxes.h"
#include "engine/display/FlxColor.h"
#include "engine/display/FlxFramesCollection.h"
#include "engine/display/FlxGraphicsShader.h"
#include "engine/display/GraphicSource.h"
#include "engine/gfx/Renderer.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

class FlxCamera;

namespace talvi {
// A number kept within 0..1 on every write (a sprite's alpha).
class UnitValue {
  public:
    UnitValue(double v = 1) : v_(std::clamp(v, 0.0, 1.0)) {}
    UnitValue& operator=(double v) {
        v_ = std::clamp(v, 0.0, 1.0);
        return *this;
    }
    UnitValue& operator+=(double d) { return *this = v_ + d; }
    UnitValue& operator-=(double d) { return *this = v_ - d; }
    UnitValue& operator*=(double d) { return *this = v_ * d; }
    operator double() const { return v_; }
    double get() const { return v_; }

  private:
    double v_;
};
} // namespace talvi

// A drawable object showing one frame of a graphic at a time.
//
// Geometry (all in world pixels unless said otherwise):
// - (x, y) and (width, height) are the hitbox; frameWidth/frameHeight the size of the frame shown
//   (its untrimmed source size).
// - The frame is drawn at (x, y) − offset, scaled by `scale` and turned by `angle` (degrees, clockwise)
//   about `origin` (frame pixels from its top-left), then moved by the camera: minus scroll × scrollFactor,
//   then zoomed and turned about the camera's centre.
// - setGraphicSize(w, h) sets scale = target ÷ frame size; h 0 keeps the aspect (the y scale follows x),
//   w 0 likewise follows h, and w ≤ 0 with h ≤ 0 changes nothing. It does not touch the hitbox.
// - updateHitbox(): size = |scale| × frame size, offset = −(size − frame size) / 2, origin centred.
// - Assigning frames (loadGraphic, makeGraphic, setFrames) resets width/height and frameWidth/frameHeight
//   to the first frame's size, centres the origin and clears the animations.
// - alpha is kept within 0..1; `color` tints by multiplying (RGB, alpha byte ignored).
// - flipX/flipY mirror the frame within its frame size; an animation's own flip combines with them (xor).
// - clipRect, in frame pixels, limits the part of the frame drawn; it follows the flip and scale.
// - cameras empty means the cameras of the group being drawn, else FlxCamera::defaultCameras.
// - Everything works on the null renderer; only pixel output needs a window.
class FlxSprite : public FlxObject {
    TALVI_REFLECT(FlxSprite, FlxObject)
    static bool defaultAntialiasing;

    explicit FlxSprite(double x = 0, double y = 0, const talvi::GraphicSource& graphic = {});
    ~FlxSprite() override = default;

    FlxAnimationController animation{this};
    int frameWidth = 0, frameHeight = 0;
    FlxPoint offset, origin, scale{1, 1};
    talvi::UnitValue alpha{1};
    uint32_t color = 0xFFFFFF;
    bool flipX = false, flipY = false;
    bool antialiasing = defaultAntialiasing;
    talvi::BlendMode blend = talvi::BlendMode::Normal;
    std::shared_ptr<FlxGraphicsShader> shader;
    std::optional<FlxRect> clipRect;

    std::shared_ptr<FlxGraphic> graphic() const { return frames_ ? frames_->parent : nullptr; }
    const std::shared_ptr<FlxFramesCollection>& frames() const { return frames_; }
    void setFrames(std::shared_ptr<FlxFramesCollection> frames);
    // The frame shown now; null when the sprite has no frames.
    const FlxFrame* frame() const;
    int numFrames() const { return frames_ ? frames_->numFrames() : 0; }
    // The pixels of the graphic (shared with every sprite of that graphic).
    BitmapData* pixels() const;

    // Grid frames when animated (frame size 0 takes the graphic's height, squares), else one frame.
    // unique and key apply to an asset id that is loaded here.
    FlxSprite& loadGraphic(const talvi::GraphicSource& graphic, bool animated = false, int frameWidth = 0,
                           int frameHeight = 0, bool unique = false, const std::string& key = "");
    // A solid rectangle (no texture of that size is made while it stays one colour).
    FlxSprite& makeGraphic(int width, int height, uint32_t color = FlxColor::WHITE, bool unique = false,
                           const std::string& key = "");

    void setGraphicSize(double width = 0, double height = 0);
    virtual void updateHitbox();
    // offset = (frame size − size) / 2; with adjustPosition the position moves by the same amount.
    void centerOffsets(bool adjustPosition = false);
    void centerOrigin();
    // Centres the hitbox on the game screen.
    virtual FlxSprite& screenCenter(FlxAxes axes = FlxAxes::XY);

    FlxPoint getGraphicMidpoint() const { return {x + frameWidth * 0.5, y + frameHeight * 0.5}; }
    // Position on a camera (the first camera when null): world minus scroll × scrollFactor.
    FlxPoint getScreenPosition(const FlxCamera* camera = nullptr) const;
    // Hitbox tests. In screen space both sides are compared at their screen positions on the camera,
    // and a point is a world point (scroll factor 1).
    bool overlaps(const FlxBasic& other, bool inScreenSpace = false, const FlxCamera* camera = nullptr) const;
    bool overlapsPoint(const FlxPoint& point, bool inScreenSpace = false,
                       const FlxCamera* camera = nullptr) const;
    bool isOnScreen(const FlxCamera* camera = nullptr) const;

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

    // Draws on one camera; null draws straight to the renderer in game-screen pixels (overlays).
    virtual void drawOn(FlxCamera* camera);

    // Brings frameWidth/frameHeight in line with the frame the animation shows.
    void syncFrame();

  protected:
    // Queues a part of a frame: `src` in frame pixels (clipped to the stored pixels), drawn with this
    // sprite's transform, shifted by `shift` world pixels, tinted `rgb` at `alphaMul` × alpha. The
    // graphic's pixels sit at `texOffset` in a texture of texW × texH.
    void drawFramePart(FlxCamera* camera, const FlxFrame& f, FlxRect src, FlxPoint shift, uint32_t rgb,
                       double alphaMul, const talvi::TexturePtr& texture, double texW, double texH,
                       const std::optional<uint32_t>& solid, FlxPoint texOffset = {0, 0});
    // The draw state for this sprite's graphic (texture, shader, blend, smoothing).
    talvi::DrawState drawState(talvi::TexturePtr texture);
    void submit(FlxCamera* camera, const talvi::DrawState& state, talvi::Vertex* v, size_t quads);

    std::shared_ptr<FlxFramesCollection> frames_;
    int frameIndex_ = -1;
};
