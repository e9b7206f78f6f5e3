#pragma once
#include "shell/MusicBeatSubstate.h"

#include <memory>
#include <string>

class Boyfriend;
class FlxObject;
class FlxSprite;
struct FlxPoint;

// The game-over screen over the gameplay screen: the dying character on the graveyard, the death
// sound, the loop music, and retry or leave. Its callbacks go through the gameplay screen's scripts.
class GameOverSubstate : public MusicBeatSubstate {
    TALVI_REFLECT(GameOverSubstate, MusicBeatSubstate)
  public:
    static std::string characterName;
    static std::string deathSoundName;
    static std::string loopSoundName;
    static std::string endSoundName;
    // The last one opened; weak, so a closed screen reads as none.
    static std::weak_ptr<GameOverSubstate> instance;

    // The names every song starts with.
    static void resetVariables();

    std::shared_ptr<Boyfriend> boyfriend;
    std::shared_ptr<FlxPoint> camFollow;
    std::shared_ptr<FlxObject> camFollowPos;
    bool updateCamera = false;
    std::shared_ptr<FlxSprite> bgluz;
    std::string stageSuffix;
    bool isEnding = false;

    // The four values are taken and not used: the character is centred and the camera starts there.
    GameOverSubstate(double x = 0, double y = 0, double camX = 0, double camY = 0);

    void create() override;
    void update(double elapsed) override;
    void beatHit() override {}
    void coolStartDeath(double volume = 1);
    void endBullshit();

  private:
    void leave();
    bool isLeaving_ = false;   // Back was pressed: a retry no longer starts
    bool loopStarted_ = false; // the loop music starts once, also without "deathLoop"
};
