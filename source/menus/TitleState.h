#pragma once
#include "shell/MusicBeatState.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FlxSprite;
class FlxBackdrop;
class ColorSwap;
class Alphabet;

// The first screen: the start-up duties at every creation, the flashing warning for a new player,
// then the title scene with its beat-timed intro; ENTER skips the intro and then leaves for the menu.
class TitleState : public MusicBeatState {
    TALVI_REFLECT(TitleState, MusicBeatState)
  public:
    TitleState() = default;

    std::shared_ptr<FlxSprite> blackScreen;
    std::shared_ptr<FlxGroup> credGroup;
    std::shared_ptr<FlxGroup> textGroup; // bookkeeping only, never added to the screen
    std::shared_ptr<FlxSprite> bfSpr;
    std::shared_ptr<FlxSprite> orbSpr;
    std::shared_ptr<FlxBackdrop> chess;
    std::vector<std::string> curWacky;
    bool mustUpdate = false;
    std::shared_ptr<FlxSprite> logoBl;
    std::shared_ptr<FlxSprite> gfDance;
    bool danceLeft = false;
    std::shared_ptr<FlxSprite> titleText;
    std::shared_ptr<ColorSwap> swagShader;
    bool transitioning = false;
    bool skippedIntro = false;

    static bool initialized;
    static bool closedState;
    // The volume keys of the sound tray (set from the bindings by ClientPrefs::reloadControls).
    static std::vector<int> muteKeys;
    static std::vector<int> volumeDownKeys;
    static std::vector<int> volumeUpKeys;
    static std::string updateVersion;

    void create() override;
    void update(double elapsed) override;
    void beatHit() override;

    void startIntro();
    void skipIntro();
    void createCoolText(const std::vector<std::string>& textArray, double offset = 0);
    void addMoreText(const std::string& text, double offset = 0);
    void deleteCoolText();
    static std::vector<std::vector<std::string>> getIntroTextShit();

    // The first folder flagged "1" in the mods list text; null when no line is flagged.
    static std::optional<std::string> modFromList(const std::string& text);
    // The intro entries of an intro file's text: one per line, its parts split at "--".
    static std::vector<std::vector<std::string>> introEntries(const std::string& text);
    // Back to a process that never showed the title (tests).
    static void resetToDefaults();

  private:
    void runIntroStep(int beat);
    void startLeaving();
};
