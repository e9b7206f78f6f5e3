#pragma once
#include "engine/core/FlxGroup.h"
#include "engine/dyn/TypeInfo.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/SoundBuffer.h"

#include <memory>
#include <vector>

class FlxSoundGroup;

// FlxG::sound: the music track, the list of other sounds, the master volume and the sound-tray keys.
class FlxSoundFrontEnd {
    TALVI_REFLECT_STRUCT(FlxSoundFrontEnd)
  public:
    FlxSoundFrontEnd();

    // The one music track; kept across state switches (persist).
    std::shared_ptr<FlxSound> music;
    // Sounds the engine updates, pauses on focus loss and (unless persist) destroys on a state switch.
    FlxTypedGroup<FlxSound> list;

    double volume = 1; // master volume, 0 to 1 in steps of 0.1 through the keys
    bool muted = false;

    // Key codes of the sound tray; they may be replaced or emptied at any time.
    std::vector<int> muteKeys, volumeDownKeys, volumeUpKeys;

    // Replaces the music's sound (the same object is reused) and starts it.
    void playMusic(const talvi::SoundSource& source, double volume = 1, bool looped = true,
                   FlxSoundGroup* group = nullptr);
    // A sound added to the list, not started unless autoPlay.
    std::shared_ptr<FlxSound> load(const talvi::SoundSource& source, double volume = 1, bool looped = false,
                                   FlxSoundGroup* group = nullptr, bool autoDestroy = false,
                                   bool autoPlay = false, std::function<void()> onComplete = {});
    // A sound added to the list and started; by default destroyed when it ends.
    std::shared_ptr<FlxSound> play(const talvi::SoundSource& source, double volume = 1, bool looped = false,
                                   FlxSoundGroup* group = nullptr, bool autoDestroy = true,
                                   std::function<void()> onComplete = {});
    // Decodes a file into the cache ahead of use; null when it cannot be read.
    std::shared_ptr<const talvi::SoundBuffer> cache(const std::string& idOrPath);

    void toggleMuted();
    void changeVolume(double amount);
    // The tray's reaction to a pressed key; true when the key is one of its keys.
    bool handleKey(int keyCode);

    void pause();  // every playing sound, the music included (remembered for resume)
    void resume(); // the sounds that pause() stopped
    // Destroys the list's sounds that are not persistent (all of them, and the music, when forced).
    void destroy(bool forceDestroy = false);

    void update(double elapsed);

  private:
    std::vector<std::weak_ptr<FlxSound>> pausedByFocus_;
};
