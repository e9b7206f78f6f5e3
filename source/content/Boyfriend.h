#pragma once
#include "content/Character.h"

// The player's character: keeps its hold timer, brings miss poses back to the idle and loops the
// death animation once the game-over screen has started it.
class Boyfriend : public Character {
    TALVI_REFLECT(Boyfriend, Character)

    bool startedDeath = false;

    Boyfriend(double x, double y, const std::string& character = "bf");
    void update(double elapsed) override;
};
