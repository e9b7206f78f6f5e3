/*
 * Declares an editor state built around a single JSON record that the portrait sprite holds.
 * Changes go into that record first, and the reload and update methods then redraw the preview
 * from it. create() has to run before update(), because the frame code uses sprites and controls
 * without checking them for null. Engine and UI types are only forward declared, so code that
 * touches their members includes their headers itself.
 */
#pragma once
#include "shell/MusicBeatState.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Alphabet;
class DialogueCharacter;
class FileReference;
class FlxCamera;
class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
template <class T> class FlxTypedSpriteGroup;

// The dialogue portrait editor: a portrait record (image, side, offset, scale, expressions) previewed in
// the dialogue box, with red and blue ghosts for matching the talking and idle offsets.
class DialogueCharacterEditorState : public MusicBeatState {
    TALVI_REFLECT(DialogueCharacterEditorState, MusicBeatState)
  public:
    static inline const std::string DEFAULT_TEXT = "Lorem ipsum dolor sit amet";
    // Both help texts are defined in the source file, since a helper local to it puts them
    // together.
    static const std::string TIP_TEXT_MAIN;
    static const std::string TIP_TEXT_OFFSET;

    explicit DialogueCharacterEditorState(talvi::Dynamic transIn = {}, talvi::Dynamic transOut = {});
    ~DialogueCharacterEditorState() override;

    std::shared_ptr<FlxSprite> box;
    // reloadText() replaces this object, so a pointer kept from before that call refers to a
    // destroyed text.
    std::shared_ptr<Alphabet> daText;
    std::shared_ptr<FlxText> tipText, offsetLoopText, offsetIdleText;
    std::shared_ptr<FlxCamera> camGame, camOther;
    // Panning moves mainGroup, and update() copies its position to hudGroup, so a position given
    // to hudGroup alone lasts until the next full frame.
    std::shared_ptr<FlxTypedSpriteGroup<FlxSprite>> mainGroup, hudGroup;
    std::shared_ptr<DialogueCharacter> character, ghostLoop, ghostIdle;
    std::shared_ptr<FlxUITabMenu> UI_typebox, UI_mainbox;
    std::shared_ptr<FlxUICheckBox> leftCheckbox, centerCheckbox, rightCheckbox;
    // reloadCharacter() sets this to the first animation's name. While it is empty, moveOffsets()
    // does nothing.
    std::optional<std::string> curSelectedAnim;
    std::vector<std::string> animationArray;
    std::shared_ptr<FlxUIDropDownMenuCustom> animationDropDown;
    std::shared_ptr<FlxUIInputText> animationInputText, loopInputText, idleInputText, imageInputText;
    std::shared_ptr<FlxUINumericStepper> scaleStepper, xStepper, yStepper;
    // While one of these fields has focus, update() returns before it reaches the editor's
    // shortcuts.
    std::vector<std::shared_ptr<FlxUIInputText>> blockPressWhileTypingOn;
    // H steps this through 0, 1 and 2 on the Animations tab: 1 leaves just the blue idle ghost, 2
    // just the red loop ghost.
    int currentGhosts = 0;
    std::string lastTab = "Character";
    // Once true, update() runs nothing but the base class, so Escape cannot start a second exit.
    bool transitioning = false;
    std::shared_ptr<FileReference> _file;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender, const talvi::Dynamic& data,
                  const std::vector<talvi::Dynamic>& params = {}) override;

    void reloadCharacter();
    void reloadText();
    void updateTextBox();
    void updateCharTypeBox();
    void addEditorBox();
    void addTypeUI();
    void addCharacterUI();
    void addAnimationsUI();
    void reloadAnimationsDropDown();
    void loadCharacter();
    void saveCharacter();
    // The file name offered for an image name: before the first "_", lower case, no spaces, ".json".
    static std::string saveName(const std::string& image);
    static std::string ClipboardAdd(const std::string& prefix = "");

  private:
    talvi::Dynamic& record();
    void showOffsets(const talvi::Dynamic& entry);
    void moveOffsets(bool shift);
    void loaded(const std::string& fileName, const std::string& text);
};
