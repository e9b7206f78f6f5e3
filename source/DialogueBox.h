#pragma once
#include "engine/display/FlxSpriteGroup.h"
#include "engine/dyn/TypeInfo.h"

#include <functional>
#include <string>
#include <vector>

// The text dialogue box of the pixel songs. So far it holds its lines and the screen's callbacks; the
// box itself comes with the dialogue work.
class DialogueBox : public FlxSpriteGroup {
    TALVI_REFLECT(DialogueBox, FlxSpriteGroup)
  public:
    DialogueBox(bool talkingRight = true, std::vector<std::string> dialogueList = {});

    std::vector<std::string> dialogueList;
    std::function<void()> finishThing;       // the box has closed
    std::function<void()> nextDialogueThing; // a line starts
    std::function<void()> skipDialogueThing; // a line was completed early
};
