/*
 * Keeps the names used by the game-over screen in static strings shared by C++ code and
 * reflection, so a write from either side is seen by the other. resetVariables repeats the initial
 * values below, so change both places together.
 */
#include "GameOverSubstate.h"

std::string GameOverSubstate::characterName = "pocho";
std::string GameOverSubstate::deathSoundName = "dvl_loss_sfx";
std::string GameOverSubstate::loopSoundName = "gameOver";
std::string GameOverSubstate::endSoundName = "gameOverEnd";

void GameOverSubstate::resetVariables() {
    characterName = "pocho";
    deathSoundName = "dvl_loss_sfx";
    loopSoundName = "gameOver";
    endSoundName = "gameOverEnd";
}

void GameOverSubstate::registerType(talvi::TypeBuilder<GameOverSubstate>& type) {
    type.name("GameOverSubstate")
        .staticField("characterName", &characterName)
        .staticField("deathSoundName", &deathSoundName)
        .staticField("loopSoundName", &loopSoundName)
        .staticField("endSoundName", &endSoundName)
        .staticMethod("resetVariables", &resetVariables);
}
