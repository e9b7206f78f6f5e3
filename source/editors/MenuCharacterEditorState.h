/*
 * Holds the character record together with the widgets that edit it and the slots that preview it.
 * The add methods build the widgets during create(), and the update and reload methods carry the
 * record to the screen afterwards.
 */
#pragma once
#include "shell/MusicBeatState.h"

#include <memory>
#include <string>
#include <vector>

// These types appear here only inside shared_ptr or as template arguments, so declarations are
// enough and the widget headers stay out of this one.
class FileReference;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class MenuCharacter;
template <class T> class FlxTypedGroup;

// The menu character editor: one story-menu character file, previewed in its slot of the story menu.
class MenuCharacterEditorState : public MusicBeatState {
    TALVI_REFLECT(MenuCharacterEditorState, MusicBeatState)
  public:
    explicit MenuCharacterEditorState(talvi::Dynamic transIn = {}, talvi::Dynamic transOut = {});
    ~MenuCharacterEditorState() override;

    std::shared_ptr<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    talvi::Dynamic characterFile;
    std::shared_ptr<FlxText> txtOffsets;
    // Indexed by slot, with the same numbers as curTypeSelected: 0 opponent, 1 boyfriend, 2
    // girlfriend.
    std::vector<std::string> defaultCharacters{"dad", "bf", "gf"};
    std::shared_ptr<FlxUITabMenu> UI_typebox, UI_mainbox;
    // While one of these has focus, update() ignores the editor's shortcuts.
    std::vector<std::shared_ptr<FlxUIInputText>> blockPressWhileTypingOn;
    std::shared_ptr<FlxUICheckBox> opponentCheckbox, boyfriendCheckbox, girlfriendCheckbox;
    int curTypeSelected = 0;
    std::shared_ptr<FlxUIInputText> imageInputText, idleInputText, confirmInputText;
    std::shared_ptr<FlxText> confirmDescText;
    std::shared_ptr<FlxUINumericStepper> scaleStepper;
    std::shared_ptr<FileReference> _file;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender, const talvi::Dynamic& data,
                  const std::vector<talvi::Dynamic>& params = {}) override;
    void addEditorBox();
    void addTypeUI();
    void addCharacterUI();
    void updateCharTypeBox();
    void updateCharacters();
    void reloadSelectedCharacter();
    void updateOffset();
    void loadCharacter();
    void saveCharacter();
    // The file name offered for an image name: its last "_" piece, lower case, no spaces, ".json".
    static std::string saveName(const std::string& image);

  private:
    // Receives the name and text of the file chosen through loadCharacter().
    void loaded(const std::string& fileName, const std::string& text);
    std::shared_ptr<MenuCharacter> selected() const;
};
