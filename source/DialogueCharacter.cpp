/*
 * A sprite that is placed at a given point, remembers which dialogue character it stands for, and
 * offers that name to reflection together with two more fields.
 */
#include "DialogueCharacter.h"

DialogueCharacter::DialogueCharacter(double x_, double y_, const std::string& character) : FlxSprite(x_, y_) {
    // An empty name selects DEFAULT_CHARACTER; every other string is kept exactly as given,
    // without checking here that such a character exists.
    curCharacter = character.empty() ? DEFAULT_CHARACTER : character;
}

void DialogueCharacter::reloadCharacterJson(const std::string&) {}
void DialogueCharacter::reloadAnimations() {}
void DialogueCharacter::playAnim(const std::string&, bool) {}
bool DialogueCharacter::animationIsLoop() const { return false; }
std::string DialogueCharacter::dialoguePos() const { return "left"; }
double DialogueCharacter::fileScale() const { return 0; }
double DialogueCharacter::filePosition(int) const { return 0; }
talvi::Dynamic DialogueCharacter::emptyRecord() { return {}; }

void DialogueCharacter::registerType(talvi::TypeBuilder<DialogueCharacter>& type) {
    type.name("DialogueCharacter")
        .field("startingPos", &DialogueCharacter::startingPos)
        .field("isGhost", &DialogueCharacter::isGhost)
        .field("curCharacter", &DialogueCharacter::curCharacter);
}
