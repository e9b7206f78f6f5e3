#include "DialogueBox.h"

DialogueBox::DialogueBox(bool talkingRight, std::vector<std::string> dialogueList_)
    : dialogueList(std::move(dialogueList_)) {
    (void)talkingRight;
}

void DialogueBox::registerType(talvi::TypeBuilder<DialogueBox>& type) {
    type.name("DialogueBox")
        .field("dialogueList", &DialogueBox::dialogueList)
        .field("finishThing", &DialogueBox::finishThing)
        .field("nextDialogueThing", &DialogueBox::nextDialogueThing)
        .field("skipDialogueThing", &DialogueBox::skipDialogueThing);
}
