/*
 * Handles sing, miss and death follow-ups ahead of Character::update, whose own hold timing is
 * skipped because the constructor passes isPlayer as true.
 */
#include "content/Boyfriend.h"

#include "engine/dyn/Reflect.h"

Boyfriend::Boyfriend(double x_, double y_, const std::string& character)
    : Character(x_, y_, character, true) {}

void Boyfriend::update(double elapsed) {
    if (!debugMode && animation.curAnim) {
        // A copy, because playAnim below can change the current animation while the later tests
        // still need the old name.
        const std::string name = animation.curAnim->name;
        if (name.rfind("sing", 0) == 0)
            holdTimer += elapsed;
        else
            holdTimer = 0;
        bool done = animation.curAnim->finished;
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, "miss") == 0 && done)
            playAnim("idle", true, false, 10);
        if (name == "firstDeath" && done && startedDeath) playAnim("deathLoop");
    }
    Character::update(elapsed);
}

void Boyfriend::registerType(talvi::TypeBuilder<Boyfriend>& type) {
    type.name("Boyfriend").field("startedDeath", &Boyfriend::startedDeath);
}
