#pragma once
#include "engine/core/FlxBasic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BitmapData;
class FlxSprite;
class VlcNativePlayer;

// A video shown over the game: libVLC decodes into two buffers of a native record on its own threads,
// the game thread polls the record's event slots once per frame and copies the newest picture into
// `bitmapData` at most once every 29 ms. "On the stage" means in the video layer, which is drawn over
// the letterboxed game (below the frame counter) and runs each bitmap's per-frame loop.
class VlcBitmap : public std::enable_shared_from_this<VlcBitmap> {
  public:
    VlcBitmap();
    ~VlcBitmap();
    VlcBitmap(const VlcBitmap&) = delete;
    VlcBitmap& operator=(const VlcBitmap&) = delete;

    int videoWidth = 0, videoHeight = 0;
    int repeat = 0;
    double duration = 0;
    double length = 0;
    bool inWindow = false;
    bool initComplete = false;
    bool fullscreen = false;
    bool isDisposed = false;
    bool isPlaying = false;
    int time = 0;
    double x = 0, y = 0;
    bool smoothing = false;

    std::function<void()> onVideoReady, onPlay, onStop, onPause, onResume, onSeek, onBuffer, onProgress,
        onOpening, onComplete, onError;

    std::shared_ptr<BitmapData> bitmapData;
    int frameSize = 0;
    int oldTime = 0;

    // Requested display size; the getters give the request (0 when none was made).
    double getWidth() const { return width_.value_or(0); }
    double getHeight() const { return height_.value_or(0); }
    void setWidth(double w) { width_ = w; }
    void setHeight(double h) { height_ = h; }

    double getVolumeField() const { return volume_; }
    // Stored always; reaches the library (× 100, at most 100) once the video has started.
    void setVolumeField(double value);
    void setVolume(double value);
    double getVolume() const;
    int getTime() const;
    double getFPS() const;

    void play(const std::optional<std::string>& source = std::nullopt);
    void stop();
    void pause();
    void resume();
    void seek(double position);
    void dispose();

    // The per-frame loop: poll, then render.
    void vLoop();
    void checkFlags();
    void videoInitComplete();
    void render();

    void statusOnOpening();
    void statusOnBuffering();

    // The native record; null until the bitmap is on the stage.
    VlcNativePlayer* native() const { return libvlc_.get(); }

    // The video layer ("the stage"): adding creates the native record; removing stops the loop
    // and the drawing of that bitmap.
    static void addToStage(const std::shared_ptr<VlcBitmap>& bitmap);
    static void removeFromStage(const std::shared_ptr<VlcBitmap>& bitmap);
    static bool onStage(const VlcBitmap& bitmap);
    // The stage's height, the game's by default.
    static double stageHeight();
    // Extra arguments for libvlc_new (tests add "--aout=adummy"); none by default.
    static std::vector<std::string> instanceArguments;
    // Draws every bitmap on the stage in game-screen pixels.
    static void drawStage();

    void onAddedToStage();
    void onResize();

  private:
    void copyFrame();
    void trace(const std::string& what) const;
    std::unique_ptr<VlcNativePlayer> libvlc_;
    std::shared_ptr<FlxSprite> view_;
    std::optional<double> width_, height_;
    double volume_ = 1.0;
    bool looping_ = false;
};
