#pragma once
#include "engine/core/FlxBasic.h"
#include "engine/dyn/TypeInfo.h"

#include <functional>
#include <memory>
#include <string>

class VlcBitmap;

// A cut-scene: plays one video file over the whole game view and calls finishCallback once when it
// has ended or failed. The playback lives on after this object is gone.
class FlxVideo : public FlxBasic {
    TALVI_REFLECT(FlxVideo, FlxBasic)
  public:
    // What outlives this object while the video plays.
    struct Session;

  private:
    std::shared_ptr<Session> session_;

  public:
    // `name` is the video's file path; playback starts at once.
    explicit FlxVideo(const std::string& name);
    ~FlxVideo() override;

    // Set right after construction; runs at most once per video.
    std::function<void()>& finishCallback;

    // The location handed to the video library for a file name.
    static std::string checkFile(const std::string& fileName);
    // The video volume (0 to 1) for the engine's master volume and mute.
    static double volumeFor(double masterVolume, bool muted);

    void fixVolume();
    void onVLCComplete();
    void onVLCError();

    // The bitmap of the last video started; never cleared.
    static std::shared_ptr<VlcBitmap> vlcBitmap;

    // Resumes / pauses that video; nothing when no video was ever started.
    static void onFocus();
    static void onFocusLost();

    // How the bitmap is resumed (true) or paused (false); installed with the video bitmap.
    static std::function<void(VlcBitmap&, bool play)> applyFocus;
};
