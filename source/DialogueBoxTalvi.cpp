/*
 * Reads a dialogue file into a dynamic value and keeps such a value as the dialogue list of a box.
 * Reading is static, so a caller can parse the file before any box exists and pass the result to
 * the constructor.
 */
#include "DialogueBoxTalvi.h"

#include "RecordFile.h"

// The base class is initialized before the members, so the message is built while file_ and
// reason_ still hold their text; only then are they moved.
DialogueParseError::DialogueParseError(std::string file_, std::string reason_)
    : std::runtime_error("Cannot read dialogue " + file_ + ": " + reason_), file(std::move(file_)),
      reason(std::move(reason_)) {}

DialogueBoxTalvi::DialogueBoxTalvi(talvi::Dynamic dialogueFile, const std::string&)
    : dialogueList(std::move(dialogueFile)) {}

DialogueBoxTalvi::~DialogueBoxTalvi() = default;

talvi::Dynamic DialogueBoxTalvi::parseDialogue(const std::string& path) {
    return talvi::readRecordFile(path, "dialogue", {.traceMissing = true});
}

void DialogueBoxTalvi::updateBoxOffsets(FlxSprite&) {}
void DialogueBoxTalvi::spawnCharacters() {}
void DialogueBoxTalvi::startNextDialog() {}
void DialogueBoxTalvi::update(double elapsed) {
    FlxTypedSpriteGroup<FlxSprite>::update(elapsed);
}
int DialogueBoxTalvi::entryCount() const {
    return 0;
}
bool DialogueBoxTalvi::hasEntryFrom(int) const {
    return false;
}
void DialogueBoxTalvi::removeText() {}
void DialogueBoxTalvi::beginClosing() {}
void DialogueBoxTalvi::updateClosing(double) {}
void DialogueBoxTalvi::movePortraits(double) {}

// Only the three callbacks are registered by name here; dialogueList is not.
void DialogueBoxTalvi::registerType(talvi::TypeBuilder<DialogueBoxTalvi>& type) {
    type.name("DialogueBoxTalvi")
        .field("finishThing", &DialogueBoxTalvi::finishThing)
        .field("nextDialogueThing", &DialogueBoxTalvi::nextDialogueThing)
        .field("skipDialogueThing", &DialogueBoxTalvi::skipDialogueThing);
}
