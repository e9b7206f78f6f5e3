#pragma once
#include <memory>
#include <vector>

class FlxSound;

// Sounds that share a volume factor.
class FlxSoundGroup {
  public:
    explicit FlxSoundGroup(double volume = 1) : volume(volume) {}
    ~FlxSoundGroup();

    double volume = 1;

    // A sound is in at most one group; adding it here takes it out of its previous one.
    bool add(const std::shared_ptr<FlxSound>& sound);
    bool remove(const std::shared_ptr<FlxSound>& sound);
    void pause();
    void resume();
    const std::vector<std::weak_ptr<FlxSound>>& sounds() const { return sounds_; }

  private:
    friend class FlxSound;
    void forget(FlxSound* sound);
    std::vector<std::weak_ptr<FlxSound>> sounds_;
};
