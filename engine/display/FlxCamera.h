#pragma once
#include "engine/core/FlxObject.h"
#include "engine/display/FlxAxes.h"
#include "engine/display/FlxColor.h"
#include "engine/gfx/Renderer.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class FlxCameraFollowStyle { LOCKON, NO_DEAD_ZONE };

// A view of the world drawn into a rectangle of the game screen.
//
// Coordinates: an object's "screen position" on a camera is its world position minus scroll × its scroll
// factor, in the camera's own unzoomed pixels. The camera then zooms and turns that picture about its
// centre and places it at (x, y) of the game screen, so objects with scroll factor 0 zoom too.
// Sprites queue their quads on the cameras while the state draws; the cameras draw them, in list order,
// after the state (each over its background colour, under its flash or fade).
class FlxCamera : public FlxBasic {
    TALVI_REFLECT(FlxCamera, FlxBasic)
    // Cameras of objects that name none of their own.
    static std::vector<std::shared_ptr<FlxCamera>> defaultCameras;
    static double defaultZoom;

    // Width or height 0 take the game's; zoom 0 takes defaultZoom.
    FlxCamera(double x = 0, double y = 0, int width = 0, int height = 0, double zoom = 0);

    double x = 0, y = 0; // place on the game screen
    int width = 0, height = 0;
    double zoom = 1;
    double angle = 0; // degrees, clockwise, about the centre
    double alpha = 1;
    FlxPoint scroll;
    uint32_t bgColor = FlxColor::BLACK; // ARGB; alpha 0 draws no background
    FlxPoint targetOffset;
    double followLerp = 1;
    FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON;
    std::weak_ptr<FlxObject> target;
    // Scroll limits (world bounds of what the camera may show), unset = unbounded.
    std::optional<double> minScrollX, maxScrollX, minScrollY, maxScrollY;

    // Keeps the target's midpoint at the centre; lerp 1 (or more) sits on it, less eases per 1/60 s.
    void follow(std::shared_ptr<FlxObject> target, FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON,
                double lerp = 1);
    void focusOn(const FlxPoint& point);
    void setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                         std::optional<double> maxY);
    void setScrollBoundsRect(double x, double y, double width, double height);
    void bindScrollPos();

    // Intensity is a fraction of the camera's size. Without force a running effect is left alone.
    void shake(double intensity = 0.05, double duration = 0.5, std::function<void()> onComplete = nullptr,
               bool force = true, FlxAxes axes = FlxAxes::XY);
    void flash(uint32_t color = FlxColor::WHITE, double duration = 1,
               std::function<void()> onComplete = nullptr, bool force = false);
    // Fades to the colour (or from it when fadeIn); a finished fade-out keeps the colour on screen.
    void fade(uint32_t color = FlxColor::BLACK, double duration = 1, bool fadeIn = false,
              std::function<void()> onComplete = nullptr, bool force = false);
    void stopFX();
    bool isShaking() const { return shakeDuration_ > 0; }
    bool isFlashing() const { return flashAlpha_ > 0; }
    bool isFading() const { return fadeActive_; }

    void update(double elapsed) override;
    void destroy() override;

    // A point of the game screen in this camera's unzoomed pixels, and in its world (scroll factor 1).
    FlxPoint gameToCamera(double gameX, double gameY) const;
    FlxPoint gameToWorld(double gameX, double gameY) const;
    // A point of the camera's unzoomed pixels on the game screen.
    FlxPoint cameraToGame(double camX, double camY) const;
    // The camera's rectangle on the game screen.
    FlxRect viewport() const { return {x, y, double(width), double(height)}; }

    // Drawing (used by sprites and the frame): quads in camera pixels, transformed here.
    void clearDrawQueue();
    // Vertices given in the camera's unzoomed pixels; they are turned into game-screen pixels, culled
    // when outside the viewport, and the camera's alpha applied.
    void drawQuads(const talvi::DrawState& state, talvi::Vertex* vertices, size_t quadCount);
    // Whether a quad in the camera's unzoomed pixels lands in the viewport (as drawQuads culls it), so
    // that what is off screen is dropped before its draw state is made.
    bool inView(const talvi::Vertex* quad) const;
    // Quads already in game-screen pixels.
    void drawScreenQuads(const talvi::DrawState& state, const talvi::Vertex* vertices, size_t quadCount);
    void render(talvi::Renderer& renderer);
    size_t queuedQuads() const { return vertices_.size() / 4; }
    const std::vector<talvi::Vertex>& queuedVertices() const { return vertices_; }

  private:
    void solidQuad(talvi::Renderer& r, uint32_t argb, double alphaMul, const talvi::ClipRect& clip);
    struct Batch {
        talvi::DrawState state;
        size_t first, count; // in quads
    };
    std::vector<Batch> batches_;
    std::vector<talvi::Vertex> vertices_;

    FlxPoint shakeOffset_;
    double shakeIntensity_ = 0, shakeDuration_ = 0;
    FlxAxes shakeAxes_ = FlxAxes::XY;
    std::function<void()> shakeComplete_;
    uint32_t flashColor_ = 0;
    double flashAlpha_ = 0, flashDuration_ = 0;
    std::function<void()> flashComplete_;
    uint32_t fadeColor_ = 0;
    double fadeAlpha_ = 0, fadeDuration_ = 0;
    bool fadeIn_ = false, fadeActive_ = false;
    std::function<void()> fadeComplete_;
};
