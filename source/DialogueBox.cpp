/*
 * Holds the dialogue lines and three callbacks as members that reflection can reach, and hands the
 * frame update and the teardown on to the sprite group it derives from.
 */
#include "DialogueBox.h"

DialogueBox::DialogueBox(bool talkingRight, std::vector<std::string> dialogueList_)
    : dialogueList(std::move(dialogueList_)) {
    (void)talkingRight;
}

DialogueBox::~DialogueBox() = default;

void DialogueBox::cleanDialog() {}
void DialogueBox::startDialogue() {}
void DialogueBox::update(double elapsed) {
    FlxSpriteGroup::update(elapsed);
}
void DialogueBox::destroy() {
    FlxSpriteGroup::destroy();
}
DialogueBox::Line DialogueBox::splitLine(const std::string&) {
    return {};
}
void DialogueBox::beginEnding() {}

// Each string is the name a lookup uses, so it has to stay the same when the C++ member is
// renamed.
void DialogueBox::registerType(talvi::TypeBuilder<DialogueBox>& type) {
    type.name("DialogueBox")
        .field("dialogueList", &DialogueBox::dialogueList)
        .field("finishThing", &DialogueBox::finishThing)
        .field("nextDialogueThing", &DialogueBox::nextDialogueThing)
        .field("skipDialogueThing", &DialogueBox::skipDialogueThing);
}
