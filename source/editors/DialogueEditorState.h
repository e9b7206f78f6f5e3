/*
 * Declares the state that holds a dialogue script, the place in it and the widgets that show it.
 * create builds the widgets and shows the first line, after which getEvent writes widget changes
 * into the current line and update handles the keys. The script is the single source for saving,
 * so an edit counts once it has reached dialogueFile.
 */
#pragma once
#include "shell/MusicBeatState.h"

#include <memory>
#include <string>
#include <vector>

// Names are enough here because the members hold these types through shared_ptr; the source files
// include the full definitions they use.
class Alphabet;
class DialogueCharacter;
class FileReference;
class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;

// The dialogue editor: one script of lines, each shown as the dialogue box would show it (portrait,
// bubble, typed text) and edited in a one-tab panel; loaded and saved as JSON.
class DialogueEditorState : public MusicBeatState {
    TALVI_REFLECT(DialogueEditorState, MusicBeatState)
  public:
    static inline const std::string DEFAULT_TEXT = "coolswag";
    static constexpr double DEFAULT_SPEED = 0.05;
    static inline const std::string DEFAULT_BUBBLETYPE = "normal";

    explicit DialogueEditorState(talvi::Dynamic transIn = {}, talvi::Dynamic transOut = {});
    ~DialogueEditorState() override;

    std::shared_ptr<DialogueCharacter> character;
    std::shared_ptr<FlxSprite> box;
    std::shared_ptr<Alphabet> daText;
    std::shared_ptr<FlxText> selectedText, animText;
    talvi::Dynamic defaultLine;
    // An object whose "dialogue" array holds the lines. The editor keeps at least one line in it,
    // which currentLine relies on.
    talvi::Dynamic dialogueFile;
    std::shared_ptr<FlxUITabMenu> UI_box;
    std::shared_ptr<FlxUIInputText> characterInputText, lineInputText;
    std::shared_ptr<FlxUICheckBox> angryCheckbox;
    std::shared_ptr<FlxUINumericStepper> speedStepper;
    int curSelected = 0;
    // Index into the portrait's animations, not into the script; it starts again at 0 when another
    // line is shown.
    int curAnim = 0;
    std::vector<std::shared_ptr<FlxUIInputText>> blockPressWhileTypingOn;
    // Set when Escape is pressed; from then on update only runs the base class.
    bool transitioning = false;
    std::shared_ptr<FileReference> _file;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender, const talvi::Dynamic& data,
                  const std::vector<talvi::Dynamic>& params = {}) override;

    void addEditorBox();
    void addDialogueLineUI();
    talvi::Dynamic copyDefaultLine() const;
    void changeText(int add = 0);
    void reloadCharacter();
    void reloadText(double speed = 0.05);
    void updateTextBox();
    void characterAnimSpeed();
    // The frame rate a typing interval gives the portrait's animation.
    static double animSpeedFor(double interval);
    void loadDialogue();
    void saveDialogue();
    static std::string ClipboardAdd(const std::string& prefix = "");

  private:
    talvi::Dynamic& currentLine();
    int animationCount() const;
    std::string animationLine() const;
    // Needs curAnim to be a valid index, so call it only when animationCount is above 0.
    void showAnimation();
    void loaded(const std::string& fileName, const std::string& text);
};
