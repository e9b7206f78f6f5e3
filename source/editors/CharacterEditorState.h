#pragma once
#include "shell/MusicBeatState.h"

#include <memory>
#include <string>
#include <vector>

class Character;
class FileReference;
class FlxButton;
class FlxCamera;
class FlxObject;
class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;
template <class T> class FlxTypedGroup;
template <class T> class FlxTypedSpriteGroup;

// The character editor: a character file's sheet, animations and offsets, scale, positions, icon and
// bar colour, shown on a stage with a ghost pose and the camera's aim, saved as JSON.
class CharacterEditorState : public MusicBeatState {
    TALVI_REFLECT(CharacterEditorState, MusicBeatState)
  public:
    explicit CharacterEditorState(std::string daAnim = "spooky", bool goToPlayState = true);
    ~CharacterEditorState() override;

    // The editors' paste: the text, then the clipboard's text without line feeds.
    static std::string ClipboardAdd(const std::string& prefix = "");
    // Frame indices typed as "0,1,2": only a text of more than one piece gives indices; empty,
    // non-numeric and negative pieces are skipped.
    static std::vector<int> parseIndices(const std::string& text);

    std::shared_ptr<Character> char_;
    std::shared_ptr<Character> ghostChar;
    std::shared_ptr<FlxText> textAnim;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> bgLayer;
    std::shared_ptr<FlxTypedGroup<Character>> charLayer;
    std::shared_ptr<FlxTypedGroup<FlxText>> dumbTexts;
    int curAnim = 0;
    std::string daAnim = "spooky";
    bool goToPlayState = true;
    std::shared_ptr<FlxObject> camFollow;
    std::shared_ptr<FlxUITabMenu> UI_box, UI_characterbox;
    std::shared_ptr<FlxCamera> camEditor, camHUD, camMenu;
    std::shared_ptr<FlxButton> changeBGbutton;
    std::shared_ptr<HealthIcon> leHealthIcon;
    std::vector<std::string> characterList;
    std::shared_ptr<FlxSprite> cameraFollowPointer;
    std::shared_ptr<FlxSprite> healthBarBG;
    bool onPixelBG = false;
    double OFFSET_X = 300;
    std::shared_ptr<FlxUIDropDownMenuCustom> charDropDown;
    std::shared_ptr<FlxUIInputText> imageInputText, healthIconInputText;
    std::shared_ptr<FlxUINumericStepper> singDurationStepper, scaleStepper;
    std::shared_ptr<FlxUINumericStepper> positionXStepper, positionYStepper;
    std::shared_ptr<FlxUINumericStepper> positionCameraXStepper, positionCameraYStepper;
    std::shared_ptr<FlxUICheckBox> flipXCheckBox, noAntialiasingCheckBox;
    std::shared_ptr<FlxUINumericStepper> healthColorStepperR, healthColorStepperG, healthColorStepperB;
    std::shared_ptr<FlxUIDropDownMenuCustom> ghostDropDown, animationDropDown;
    std::shared_ptr<FlxUIInputText> animationInputText, animationNameInputText, animationIndicesInputText;
    std::shared_ptr<FlxUINumericStepper> animationNameFramerate;
    std::shared_ptr<FlxUICheckBox> animationLoopCheckBox;
    std::shared_ptr<FileReference> _file;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender, const talvi::Dynamic& data,
                  const std::vector<talvi::Dynamic>& params = {}) override;

    void genBoyOffsets();
    void addSettingsUI();
    void addCharacterUI();
    void addAnimationsUI();
    void loadChar(bool isOpponent, bool refreshOffsets = true);
    void reloadBGs();
    void reloadCharacterDropDown();
    void reloadCharacterImage();
    void reloadCharacterOptions();
    void reloadGhost();
    void reloadAnimationDropDown();
    void resetHealthBarColor();
    void updatePointerPos();
    void updatePresence();
    void saveCharacter();
    // The text saveCharacter hands to the dialog.
    std::string characterJson() const;

  private:
    std::shared_ptr<FlxUICheckBox> playableCheck_;
    bool leaving_ = false;
    void addOrUpdateAnimation();
    void removeAnimation();
    void editOffsets(bool shift);
    // True, with a message naming the file and the reason, when the file of `name` exists but cannot be
    // read or is not a record.
    static bool refuseBrokenCharacter(const std::string& name);
};
