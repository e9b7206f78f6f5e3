#pragma once
#include "Achievements.h"
#include "AchievementsMenuState.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "CustomFadeTransition.h"
#include "DiscordClient.h"
#include "FlashingState.h"
#include "FlxTransitionableState.h"
#include "FreeplayState.h"
#include "GameOverSubstate.h"
#include "Highscore.h"
#include "KovarLua.h"
#include "MainMenuState.h"
#include "OutdatedState.h"
#include "Paths.h"
#include "PauseSubState.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "StageData.h"
#include "StoryMenuState.h"
#include "TitleState.h"
#include "WeekData.h"
#include "editors/ChartingState.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxGraphic.h"
#include "engine/save/FlxSave.h"
#include "options/ControlsSubState.h"
#include "options/NotesSubState.h"
#include "options/OptionsState.h"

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
