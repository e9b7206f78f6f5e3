#pragma once
#include "engine/display/FlxSpriteGroup.h"
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class Alphabet;
class DialogueCharacter;

// A dialogue file that cannot be read or is not JSON: the file and the reason.
class DialogueParseError : public std::runtime_error {
  public:
    DialogueParseError(std::string file, std::string reason);
    const std::string file, reason;
};

// The JSON dialogue box: a veil, the speakers' portraits, a speech bubble and the typed line, one line
// per ACCEPT; closes itself after the last line and calls finishThing.
class DialogueBoxTalvi : public FlxTypedSpriteGroup<FlxSprite> {
    TALVI_REFLECT(DialogueBoxTalvi, FlxTypedSpriteGroup<FlxSprite>)
  public:
    static constexpr double LEFT_CHAR_X = -60;
    static constexpr double RIGHT_CHAR_X = -100;
    static constexpr double DEFAULT_CHAR_Y = 60;
    static constexpr int DEFAULT_TEXT_X = 90;
    static constexpr int DEFAULT_TEXT_Y = 430;

    // `dialogueFile` is a parsed dialogue record; a non-empty `song` loops that music, fading in.
    explicit DialogueBoxTalvi(talvi::Dynamic dialogueFile, const std::string& song = "");
    ~DialogueBoxTalvi() override;

    talvi::Dynamic dialogueList;
    std::shared_ptr<FlxSprite> bgFade;
    std::shared_ptr<FlxSprite> box;
    std::string textToType;
    std::vector<std::shared_ptr<DialogueCharacter>> arrayCharacters;
    int currentText = 0;
    double offsetPos = -600;
    std::vector<std::string> textBoxTypes{"normal", "angry"};
    bool dialogueEnded = false;
    int scrollSpeed = 4500;
    std::shared_ptr<Alphabet> daText;
    bool ignoreThisFrame = true;
    int lastCharacter = -1;
    std::string lastBoxType;

    std::function<void()> finishThing;       // the box has closed (once)
    std::function<void()> nextDialogueThing; // a line after the first was set up
    std::function<void()> skipDialogueThing; // ACCEPT completed a line still being typed

    // The record at `path` (the file system first, else the asset of that path).
    // Throws DialogueParseError when it cannot be read or is not JSON.
    static talvi::Dynamic parseDialogue(const std::string& path);
    // Centres the bubble's offsets on its frame, then shifts them by its animation and mirroring.
    static void updateBoxOffsets(FlxSprite& box);

    void spawnCharacters();
    void startNextDialog();
    void update(double elapsed) override;

  private:
    int entryCount() const;
    bool hasEntryFrom(int index) const;
    void removeText();
    void beginClosing();
    void updateClosing(double elapsed);
    void movePortraits(double elapsed);
    bool closedCalled_ = false;
};
