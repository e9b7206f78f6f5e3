#pragma once
#include "content/StageData.h"
#include "content/WeekData.h"
#include "controls/PlayerSettings.h"
#include "editors/ChartingState.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxGraphic.h"
#include "engine/save/FlxSave.h"
#include "menus/Achievements.h"
#include "menus/AchievementsMenuState.h"
#include "menus/FlashingState.h"
#include "menus/FreeplayState.h"
#include "menus/MainMenuState.h"
#include "menus/OutdatedState.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "options/ControlsSubState.h"
#include "options/NotesSubState.h"
#include "options/OptionsState.h"
#include "play/GameOverSubstate.h"
#include "play/PauseSubState.h"
#include "play/PlayState.h"
#include "script/KovarLua.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CoolUtil.h"
#include "shell/CustomFadeTransition.h"
#include "shell/DiscordClient.h"
#include "shell/FlxTransitionableState.h"
#include "shell/Highscore.h"
#include "shell/Paths.h"

namespace talvi::test {

// Every game class's process-wide statics as at process start: settings, song clock, chart and
// story progress, scores, weeks, mod folder, transition flags, player input holders. What start-up
// itself sets once per test program (Main, the asset libraries) is left alone.
// Game tests only: the header names game classes.
inline void resetGameState() {
    FlxG::save.close();
    ClientPrefs::resetToDefaults();
    PlayState::resetToDefaults();
    GameOverSubstate::resetVariables();
    GameOverSubstate::instance.reset();
    PauseSubState::transCamera.reset();
    Conductor::resetToDefaults();
    Paths::resetToDefaults();
    Highscore::resetToDefaults();
    WeekData::resetToDefaults();
    CoolUtil::resetToDefaults();
    TitleState::resetToDefaults();
    Achievements::resetToDefaults();
    AchievementsMenuState::resetToDefaults();
    StageData::resetToDefaults();
    FlxTransitionableState::resetToDefaults();
    CustomFadeTransition::resetToDefaults();
    KovarLua::resetToDefaults();
    PlayerSettings::resetToDefaults();
    FlxGraphic::defaultPersist = false; // follows imagesPersist
    FlashingState::resetToDefaults();
    OutdatedState::resetToDefaults();
    MainMenuState::resetToDefaults();
    FreeplayState::resetToDefaults();
    ChartingState::resetToDefaults();
    StoryMenuState::resetToDefaults();
    DiscordClient::resetToDefaults();
    options::OptionsState::resetToDefaults();
    options::NotesSubState::resetToDefaults();
    options::ControlsSubState::resetToDefaults();
    talvi::Application::onExit.removeAll();
}

} // namespace talvi::test
