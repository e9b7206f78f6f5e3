#pragma once
#include "shell/MusicBeatState.h"

#include "engine/sys/DateTime.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FlxBackdrop;
class FlxCamera;
class FlxObject;
class FlxSprite;

// The hub screen: an animated background, the picture of the selected item on the left, the five
// items sliding in on the right, the version lines. Opens the story menu, free play, the awards, the
// options and the credits; BACK returns to the title, the first debug key opens the editors.
class MainMenuState : public MusicBeatState {
    TALVI_REFLECT(MainMenuState, MusicBeatState)
  public:
    static int curSelected;
    static std::string talviEngineVersion;
    // The local time the night achievement reads (replaceable for tests).
    static std::function<talvi::LocalDateTime()> localTime;
    static void resetToDefaults();

    // The screen each item opens, by its name in optionShit.
    static std::shared_ptr<FlxState> screenFor(const std::string& item);
    // The screen the debug key opens.
    static std::shared_ptr<FlxState> editorScreen();

    std::shared_ptr<FlxTypedGroup<FlxSprite>> menuItems;
    std::shared_ptr<FlxCamera> camGame;
    std::shared_ptr<FlxCamera> camAchievement;
    std::vector<std::string> optionShit{"story_mode", "freeplay", "awards", "options", "credits"};
    std::shared_ptr<FlxSprite> overlay;
    std::shared_ptr<FlxSprite> menushit;
    std::shared_ptr<FlxSprite> magenta;
    std::shared_ptr<FlxObject> camFollow;
    std::shared_ptr<FlxObject> camFollowPos;
    std::vector<int> debugKeys;
    std::shared_ptr<FlxBackdrop> chess;
    bool selectedSomethin = false;

    void create() override;
    void update(double elapsed) override;
    void changeItem(int change = 0);
    void giveAchievement();

  private:
    void choose();
};
