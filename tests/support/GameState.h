#pragma once
// Puts every class that owns process-wide game statics back to a fresh start. Game tests only: the
// header names game classes.
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CustomFadeTransition.h"
#include "DiscordClient.h"
#include "FlashingState.h"
#include "FreeplayState.h"
#include "Highscore.h"
#include "MainMenuState.h"
#include "OutdatedState.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "StageData.h"
#include "StoryMenuState.h"
#include "TitleState.h"
#include "WeekData.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/save/FlxSave.h"

namespace talvi::test {

inline void resetGameState() {
    FlxG::save.close();
    ClientPrefs::resetToDefaults();
    Highscore::songScores.clear();
    Highscore::songRating.clear();
    Highscore::weekScores.clear();
    PlayState::SONG = Dynamic::object();
    PlayState::isStoryMode = false;
    PlayState::storyPlaylist.clear();
    PlayState::storyWeek = 0;
    PlayState::storyDifficulty = 1;
    PlayState::campaignScore = 0;
    PlayState::campaignMisses = 0;
    PlayState::isPixelStage = false;
    PlayState::instance.reset();
    Conductor::changeBPM(100);
    Conductor::songPosition = 0;
    Conductor::bpmChangeMap.clear();
    Paths::currentModDirectory.clear();
    Paths::currentLevel.reset();
    StageData::forceNextDirectory.reset();
    WeekData::weeksList.clear();
    WeekData::weeksLoaded.clear();
    TitleState::resetToDefaults();
    FlashingState::resetToDefaults();
    OutdatedState::resetToDefaults();
    MainMenuState::resetToDefaults();
    FreeplayState::resetToDefaults();
    StoryMenuState::resetToDefaults();
    DiscordClient::resetToDefaults();
    FlxTransitionableState::skipNextTransIn = false;
    FlxTransitionableState::skipNextTransOut = false;
    CustomFadeTransition::finishCallback = nullptr;
    talvi::Application::onExit.removeAll();
    PlayerSettings::reset();
}

} // namespace talvi::test
