#pragma once
#include "engine/display/FlxSpriteGroup.h"
#include "engine/dyn/TypeInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FlxText;
class FlxTypeText;
class FlxTimer;

// The text dialogue box of the pixel songs: a speech box over a tinted backdrop, a portrait on each
// side and each line typed with a sound; ACCEPT completes a line or goes on, and after the last line
// the box fades out and calls finishThing.
class DialogueBox : public FlxSpriteGroup {
    TALVI_REFLECT(DialogueBox, FlxSpriteGroup)
  public:
    // The flag has no effect; the lines are ":speaker:text".
    DialogueBox(bool talkingRight = true, std::vector<std::string> dialogueList = {});
    ~DialogueBox() override;

    std::shared_ptr<FlxSprite> box;
    std::string curCharacter;
    std::vector<std::string> dialogueList;
    std::shared_ptr<FlxTypeText> swagDialogue;
    std::shared_ptr<FlxText> dropText;
    std::function<void()> finishThing;       // the box has closed
    std::function<void()> nextDialogueThing; // a line starts
    std::function<void()> skipDialogueThing; // a line was completed early
    std::shared_ptr<FlxSprite> portraitLeft;
    std::shared_ptr<FlxSprite> portraitRight;
    std::shared_ptr<FlxSprite> handSelect;
    std::shared_ptr<FlxSprite> bgFade;
    std::shared_ptr<FlxSprite> face; // "brambles" only
    bool dialogueOpened = false;
    bool dialogueStarted = false;
    bool dialogueEnded = false;
    bool isEnding = false;

    // Splits the first line into its speaker and text, in place.
    void cleanDialog();
    void startDialogue();
    void update(double elapsed) override;
    void destroy() override;

    // The speaker and text of one ":speaker:text" line (no speaker without a colon; an empty text
    // when the line is too short for its cut).
    struct Line {
        std::string speaker, text;
    };
    static Line splitLine(const std::string& line);

  private:
    void beginEnding();
    std::string song_;
    std::vector<std::shared_ptr<FlxTimer>> timers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
