#pragma once
// The week editor's two pages, the story page and the free-play page, which hand one week record to
// each other, and the week files both of them open and save.
#include "shell/MusicBeatState.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Alphabet;
class FileReference;
class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;
class MenuCharacter;
class MenuItem;
template <class T> class FlxTypedGroup;

class WeekEditorState : public MusicBeatState {
    TALVI_REFLECT(WeekEditorState, MusicBeatState)
  public:
    static std::string weekFileName;
    static std::optional<talvi::Dynamic> loadedWeek;
    static std::shared_ptr<FileReference> _file;
    static void loadWeek();
    static void saveWeek(const talvi::Dynamic& weekFile);
    // A chosen file's text: taken as the next loaded week when it is a week record.
    static void takeLoadedFile(const std::string& fileName, const std::string& text);

    explicit WeekEditorState(std::optional<talvi::Dynamic> week = std::nullopt);
    ~WeekEditorState() override;

    std::shared_ptr<FlxText> txtWeekTitle;
    std::shared_ptr<FlxSprite> bgSprite, lock;
    std::shared_ptr<FlxText> txtTracklist;
    std::shared_ptr<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    std::shared_ptr<MenuItem> weekThing;
    std::shared_ptr<FlxText> missingFileText;
    talvi::Dynamic weekFile;
    std::shared_ptr<FlxUITabMenu> UI_box;
    std::vector<std::shared_ptr<FlxUIInputText>> blockPressWhileTypingOn;
    std::shared_ptr<FlxUIInputText> songsInputText, backgroundInputText, displayNameInputText,
        weekNameInputText, weekFileInputText, opponentInputText, boyfriendInputText, girlfriendInputText,
        weekBeforeInputText;
    std::shared_ptr<FlxUICheckBox> hideCheckbox, lockedCheckbox;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender, const talvi::Dynamic& data,
                  const std::vector<talvi::Dynamic>& params = {}) override;
    void addEditorBox();
    void addWeekUI();
    void addLockUI();
    void reloadAllShit();
    void reloadBG();
    void reloadWeekThing();
    void recalculateStuffPosition();
    void updateText();
    // Song names typed as "a, b, c" onto the record's entries, which keep icon and colour by position.
    static void rebuildSongs(talvi::Dynamic& weekFile, const std::string& text);
};

class WeekEditorFreeplayState : public MusicBeatState {
    TALVI_REFLECT(WeekEditorFreeplayState, MusicBeatState)
  public:
    explicit WeekEditorFreeplayState(std::optional<talvi::Dynamic> week = std::nullopt);
    ~WeekEditorFreeplayState() override;

    talvi::Dynamic weekFile;
    std::shared_ptr<FlxSprite> bg;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpSongs;
    std::vector<std::shared_ptr<HealthIcon>> iconArray;
    int curSelected = 0;
    std::shared_ptr<FlxUITabMenu> UI_box;
    std::shared_ptr<FlxUINumericStepper> bgColorStepperR, bgColorStepperG, bgColorStepperB;
    std::shared_ptr<FlxUIInputText> iconInputText;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender, const talvi::Dynamic& data,
                  const std::vector<talvi::Dynamic>& params = {}) override;
    void addEditorBox();
    void addFreeplayUI();
    void changeSelection(int change = 0);
    void updateBG();
    // Three colour values from a pasted text, or nothing when it holds fewer.
    static std::optional<std::array<int, 3>> parseColor(const std::string& text);

  private:
    talvi::Dynamic* selectedSong();
};
