// How a song ends and where the game goes next, the death check, and holding play under an overlay.
#include "play/PlayState.h"

#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "content/Note.h"
#include "content/Song.h"
#include "content/WeekData.h"
#include "menus/FreeplayState.h"
#include "menus/LoadingState.h"
#include "menus/StoryMenuState.h"
#include "play/GameOverSubstate.h"
#include "script/KovarLua.h"
#include "shell/AttachedSprite.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CoolUtil.h"
#include "shell/CustomFadeTransition.h"
#include "shell/DiscordClient.h"
#include "shell/Highscore.h"
#include "shell/Paths.h"
#include "shell/SongClock.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"

#include <cmath>

namespace {
bool modifierOn(const char* name) {
    return ClientPrefs::getGameplaySetting(name, false).asBool();
}
std::string iconOf(const std::shared_ptr<HealthIcon>& icon) {
    return icon ? icon->getCharacter() : std::string();
}
void playMenuMusic() {
    FlxG::sound.playMusic(Paths::music("freakyMenu"), 1, true);
}
} // namespace

bool PlayState::owesForNote(const Note& note, double songLength, double safeZone) {
    // Only the player's notes that were left unhit cost; a hurt note left alone is no debt.
    return note.mustPress && !note.wasGoodHit && !note.ignoreNote && note.strumTime < songLength - safeZone;
}

// Silences the song at once but may delay the real end by the audio offset, so the last notes can
// still be played. Passing true skips that wait.
void PlayState::finishSong(bool ignoreNoteOffset) {
    updateTime = false;
    if (FlxG::sound.music) FlxG::sound.music->setVolume(0);
    if (vocals) {
        vocals->setVolume(0);
        vocals->pause();
    }
    if (ignoreNoteOffset || talvi::SongClock::offset() <= 0) {
        endSong();
        return;
    }
    std::weak_ptr<PlayState> weak = self<PlayState>();
    // Kept in a field, not just started, so that setPlayHeld can stop the wait while the game is
    // paused.
    finishTimer = std::make_shared<FlxTimer>();
    // The offset is in milliseconds and the timer takes seconds: 150 waits 0.15 seconds.
    finishTimer->start(talvi::SongClock::offset() / 1000.0, [weak](FlxTimer&) {
        if (auto s = weak.lock()) s->endSong();
    });
}

// Returns true only when the game is really moving on. A death, an achievement on screen or a
// script's stop returns false, and a later call goes through the steps again.
bool PlayState::endSong() {
    // A script calling endSong from "onEndSong" would run the end inside itself.
    if (endingSongNow_) {
        talvi::trace("endSong called while the song is already ending; ignored");
        return false;
    }
    endingSongNow_ = true;
    // The destructor clears the flag on every way out, including the early returns and an
    // exception. Without it one held-back end would block all later ones.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{endingSongNow_};

    // A song that never started is not charged for its notes and cannot kill the player here.
    if (!startingSong) {
        // As the end can be attempted more than once, this mark keeps the same notes from costing
        // health twice.
        if (!notesCharged_) {
            notesCharged_ = true;
            auto charge = [this](const Ptr<Note>& note) {
                if (note && owesForNote(*note, songLength, Conductor::safeZoneOffset))
                    health -= 0.05 * healthLoss;
            };
            // Both lists are needed: notes already on screen and those not yet spawned. Skipping
            // ahead to the end would otherwise avoid the cost of the second list.
            if (notes)
                for (const auto& note : notes->members)
                    charge(note);
            for (const auto& note : unspawnNotes)
                charge(note);
        }
        // The charge above may have emptied the health bar, in which case the game over takes the
        // place of the results. If a script refuses the death, the end goes on.
        if (doDeathCheck()) return false;
    }

    if (timeBarBG) timeBarBG->visible = false;
    if (timeBar) timeBar->visible = false;
    if (timeTxt) timeTxt->visible = false;
    canPause = false;
    endingSong = true;
    camZooming = false;
    inCutscene = false;
    updateTime = false;
    deathCounter = 0;
    seenCutscene = false;

    // An achievement already on display holds the end here, before scripts are told and before any
    // score is stored.
    if (achievementObj) return false;
    if (auto tag = checkForAchievement(
            {"tutorial_nomiss", "week1_nomiss", "week2_nomiss", "week3_nomiss", "debugger", "cruzes"})) {
        startAchievement(*tag);
        return false;
    }

    const auto ret = callOnLuas("onEndSong", {});
    // transitioning is set at the bottom once a move has been started, so a repeated call cannot
    // save the score or drop a playlist entry again.
    if (KovarLua::isStop(ret) || transitioning) return false;

    const bool validScore = SONG.get("validScore").asBool();
    // Practice and bot play earn no song score of their own.
    if (validScore && !practiceMode && !cpuControlled && !modifierOn("practice") && !modifierOn("botplay")) {
        // The rating is not a number when nothing has been judged, so it is stored as 0.
        const double percent = std::isnan(ratingPercent) ? 0 : ratingPercent;
        Highscore::saveScore(SONG.get("song").toString(), songScore, storyDifficulty, percent);
    }

    if (isStoryMode) {
        campaignScore += songScore;
        campaignMisses += songMisses;
        // The front entry is the song just finished. After it is dropped, an empty list means the
        // week is over, and otherwise the front is the next song.
        if (!storyPlaylist.empty()) storyPlaylist.erase(storyPlaylist.begin());
        if (storyPlaylist.empty())
            endWeek(validScore);
        else
            loadNextStorySong();
    } else {
        talvi::trace("WENT BACK TO FREEPLAY??");
        cancelFadeTween();
        // With the opening transition skipped there is no fade to draw, so no camera is handed to
        // it. The other exits from this screen do the same.
        CustomFadeTransition::nextCamera = FlxTransitionableState::skipNextTransIn ? nullptr : camOther;
        MusicBeatState::switchState(makeState<FreeplayState>());
        playMenuMusic();
        changedDifficulty = false;
    }
    transitioning = true;
    return true;
}

void PlayState::endWeek(bool validScore) {
    playMenuMusic();
    cancelFadeTween();
    CustomFadeTransition::nextCamera = FlxTransitionableState::skipNextTransIn ? nullptr : camOther;
    MusicBeatState::switchState(makeState<StoryMenuState>());
    if (!modifierOn("practice") && !modifierOn("botplay")) {
        // The week number indexes a list loaded elsewhere, so it is checked at both ends. Out of
        // range, no week is marked, but the rest is still saved.
        if (storyWeek >= 0 && size_t(storyWeek) < WeekData::weeksList.size())
            StoryMenuState::weekCompleted[WeekData::weeksList[size_t(storyWeek)]] = true;
        if (validScore) Highscore::saveWeekScore(WeekData::getWeekFileName(), campaignScore, storyDifficulty);
        talvi::Dynamic done = talvi::Dynamic::object();
        // The whole table is rebuilt and stored under one key, since a save with only this week
        // would lose the others.
        for (const auto& [week, completed] : StoryMenuState::weekCompleted)
            done.set(week, completed);
        FlxG::save.data.set("weekCompleted", done);
        FlxG::save.flush();
    }
    changedDifficulty = false;
}

void PlayState::loadNextStorySong() {
    const std::string suffix = CoolUtil::getDifficultyFilePath(storyDifficulty);
    // Copied, not referenced, so the name stays valid whatever happens to the playlist.
    const std::string next = storyPlaylist.front();
    talvi::trace("LOADING NEXT SONG");
    talvi::trace(Paths::formatToSongPath(next) + suffix);

    talvi::Dynamic chart;
    try {
        // Loaded before SONG, the camera or the transitions are touched, so a failure can leave
        // for the menu with nothing half changed.
        chart = Song::loadFromJson(next + suffix, next);
    } catch (const ChartLoadError& e) {
        // The week stops here: back to the story menu, the week not marked.
        talvi::trace("cannot load the next song of the week: " + std::string(e.what()));
        talvi::AlertService::current().alert("Error", e.what());
        cancelFadeTween();
        CustomFadeTransition::nextCamera = FlxTransitionableState::skipNextTransIn ? nullptr : camOther;
        MusicBeatState::switchState(makeState<StoryMenuState>());
        playMenuMusic();
        changedDifficulty = false;
        return;
    }

    // Asks about the song that has just ended, so it must come before SONG is replaced.
    const bool cider = Paths::formatToSongPath(SONG.get("song").toString()) == "cider";
    if (cider) {
        // The offset grows with the zoom: at zoom 1.05 and width 1280 the block starts at -1344
        // and, being three screens wide, reaches past the right edge.
        auto black = std::make_shared<FlxSprite>(-FlxG::width * FlxG::camera->zoom,
                                                 -FlxG::height * FlxG::camera->zoom);
        black->makeGraphic(FlxG::width * 3, FlxG::height * 3, 0xFF000000);
        black->scrollFactor.set(0, 0);
        add(black);
        if (camHUD) camHUD->visible = false;
        FlxG::sound.play(Paths::sound("Lights_Shut_off"));
    }

    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;

    // The next screen takes the camera over: it must not die with this one's members.
    if (camFollowPos) remove(camFollowPos, true);
    prevCamFollow = camFollow;
    prevCamFollowPos = camFollowPos;

    SONG = chart;
    if (FlxG::sound.music) FlxG::sound.music->stop();

    if (cider) {
        // Leaves 1.5 seconds of darkness for the sound before switching. The callback captures
        // nothing and works through globals alone, so it does not depend on this screen.
        std::make_shared<FlxTimer>()->start(1.5, [](FlxTimer&) {
            if (auto music = FlxG::sound.music; music && music->fadeTween) music->fadeTween->cancel();
            if (FlxG::sound.music) FlxG::sound.music->fadeTween.reset();
            MusicBeatState::switchState(LoadingState::getNextState(makeState<PlayState>(), false));
        });
    } else {
        cancelFadeTween();
        MusicBeatState::switchState(LoadingState::getNextState(makeState<PlayState>(), false));
    }
}

bool PlayState::doDeathCheck(bool skipHealthCheck) {
    // Dies at zero health, or at any health when the caller skips that check and instant kill on a
    // miss is on. Practice mode prevents both, and isDead keeps a second death from starting.
    if (!(((skipHealthCheck && instakillOnMiss) || health <= 0) && !practiceMode && !isDead)) return false;
    const auto ret = callOnLuas("onGameOver", {});
    // A script can refuse the death. This comes before anything is changed, so play simply goes
    // on.
    if (KovarLua::isStop(ret)) return false;

    if (boyfriend) boyfriend->stunned = true;
    ++deathCounter;
    persistentUpdate = false;
    persistentDraw = false;
    // Must be set before openSubState below, which freezes the timers and tweens only when paused
    // is true.
    paused = true;

    if (vocals) vocals->stop();
    if (FlxG::sound.music) FlxG::sound.music->stop();

    FlxPoint at;
    if (boyfriend) {
        at = boyfriend->getScreenPosition();
        const auto& pos = boyfriend->positionArray;
        // Takes the character's own offset back out, giving the position it was placed at: a
        // screen x of 800 with an offset of 30 gives 770. Missing entries count as 0.
        at.x -= pos.size() > 0 ? pos[0] : 0;
        at.y -= pos.size() > 1 ? pos[1] : 0;
    }
    const double camX = camFollowPos ? camFollowPos->x : 0, camY = camFollowPos ? camFollowPos->y : 0;
    openSubState(std::make_shared<GameOverSubstate>(at.x, at.y, camX, camY));

    // Script animations go on during the game over.
    for (auto& [name, tween] : modchartTweens)
        if (tween) tween->active = true;
    for (auto& [name, timer] : modchartTimers)
        if (timer) timer->active = true;

    DiscordClient::changePresence("Game Over - " + detailsText,
                                  SONG.get("song").toString() + " (" + storyDifficultyText + ")",
                                  iconOf(iconP2));
    isDead = true;
    return true;
}

// ---- pausing and focus ---------------------------------------------------------------------------

void PlayState::setPlayHeld(bool held) {
    const bool active = !held;
    for (const auto& timer : {startTimer, finishTimer})
        if (timer && !timer->finished) timer->active = active;
    for (const auto& tween : {songSpeedTween, strobeLightsBlackTween, phillyCityLightsEventTween})
        if (tween) tween->active = active;
    if (carTimer) carTimer->active = active;
    for (const auto& c : {std::shared_ptr<Character>(boyfriend), gf, dad})
        if (c && c->colorTween) c->colorTween->active = active;
    for (auto& [name, tween] : modchartTweens)
        if (tween) tween->active = active;
    for (auto& [name, timer] : modchartTimers)
        if (timer) timer->active = active;
}

std::string PlayState::presenceState() const {
    return SONG.get("song").toString() + " (" + storyDifficultyText + ")";
}

// Converts the song position to chart time before subtracting, so both sides are measured on the
// same clock.
double PlayState::presenceTimeLeft() const {
    return songLength - talvi::SongClock::chartTimeOf(Conductor::songPosition);
}

// Play is held only if paused was set beforehand; an overlay opened without it leaves the music
// and timers running. The music is paused before the overlay is handed on.
void PlayState::openSubState(std::shared_ptr<FlxSubState> sub) {
    if (paused) {
        if (FlxG::sound.music) {
            FlxG::sound.music->pause();
            if (vocals) vocals->pause();
        }
        setPlayHeld(true);
    }
    MusicBeatState::openSubState(std::move(sub));
}

void PlayState::closeSubState() {
    if (paused) {
        // Before the song starts there is nothing to line up, so the vocals are resynced only once
        // it is running.
        if (FlxG::sound.music && !startingSong && vocals) resyncVocals();
        setPlayHeld(false);
        // Cleared before the scripts are told, so "onResume" already finds the game unpaused.
        paused = false;
        callOnLuas("onResume", {});
        // The remaining time is shown only after the countdown is over, as before that the song's
        // clock is not yet running.
        if (startTimer && startTimer->finished)
            DiscordClient::changePresence(detailsText, presenceState(), iconOf(iconP2), true,
                                          presenceTimeLeft());
        else
            DiscordClient::changePresence(detailsText, presenceState(), iconOf(iconP2));
    }
    MusicBeatState::closeSubState();
}

void PlayState::onFocus() {
    // While paused or dead the status already set by that state is kept; regaining the window must
    // not replace it with a playing one.
    if (health > 0 && !paused) {
        // The position is not above 0 during the countdown, so no remaining time is given then.
        if (Conductor::songPosition > 0)
            DiscordClient::changePresence(detailsText, presenceState(), iconOf(iconP2), true,
                                          presenceTimeLeft());
        else
            DiscordClient::changePresence(detailsText, presenceState(), iconOf(iconP2));
    }
    MusicBeatState::onFocus();
}

void PlayState::onFocusLost() {
    // Uses the paused text without a remaining time, so no clock keeps counting while the window
    // is in the background.
    if (health > 0 && !paused)
        DiscordClient::changePresence(detailsPausedText, presenceState(), iconOf(iconP2));
    MusicBeatState::onFocusLost();
}
