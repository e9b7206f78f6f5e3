// The frame's work around the notes: camera follow, score and time texts, health icons, the botplay
// pulse, zoom return and the pause, editor and reset keys.
#include "play/PlayState.h"

#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "controls/Controls.h"
#include "controls/PlayerSettings.h"
#include "editors/ChartingState.h"
#include "play/PlayRules.h"
#include "script/KovarLua.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CustomFadeTransition.h"
#include "shell/DiscordClient.h"
#include "shell/SongClock.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/core/FlxMath.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"

#include <algorithm>
#include <cmath>

using talvi::Dynamic;

namespace {
// Gives null when there is no first player or that player has no controls yet, so pauseKey and
// resetKey test the pointer before asking for a key.
const Controls* controls() {
    return PlayerSettings::player1 && PlayerSettings::player1->controls
               ? PlayerSettings::player1->controls.get()
               : nullptr;
}
// Searching backwards from position 0 can match at the very start and nowhere else, so the rest of
// the string is not scanned.
bool startsWith(const std::string& s, const char* head) {
    return s.rfind(head, 0) == 0;
}
} // namespace

// Eases camFollowPos, the object the camera follows, toward camFollow. The share of the gap closed
// grows with the frame time: at 1/60 s and cameraSpeed 1 it is 0.04, so a gap of 100 shrinks to
// 96. The clamp makes a very long frame land on the target instead of overshooting it.
void PlayState::followCameraStep(double elapsed) {
    if (inCutscene) return;
    if (camFollow && camFollowPos) {
        const double t = std::clamp(elapsed * 2.4 * cameraSpeed, 0.0, 1.0);
        camFollowPos->setPosition(camFollowPos->x + (camFollow->x - camFollowPos->x) * t,
                                  camFollowPos->y + (camFollow->y - camFollowPos->y) * t);
    }
    // Idle time must build up without a break: another animation, the countdown or the ending sets
    // it back to 0. boyfriendIdled is set after 0.15 s and is not cleared here.
    if (!startingSong && !endingSong && boyfriend && startsWith(boyfriend->animation.name(), "idle")) {
        boyfriendIdleTime += elapsed;
        if (boyfriendIdleTime >= 0.15) boyfriendIdled = true;
    } else {
        boyfriendIdleTime = 0;
    }
}

void PlayState::refreshScoreText() {
    if (!scoreTxt) return;
    const std::string& fc = ratingFC ? *ratingFC : std::string();
    auto& s = shownScore_;
    // Built only when something in it changed, so a steady frame makes no text.
    if (s.valid && s.score == songScore && s.misses == songMisses && s.percent == ratingPercent &&
        s.rating == ratingName && s.fc == fc)
        return;
    // The snapshot is stored before the text is built, so the next frame compares against the
    // values this line was made from.
    s = {true, songScore, songMisses, ratingPercent, ratingName, fc};
    thread_local std::string text; // kept, so a hit's new line reuses the room of the last one
    playrules::scoreText(text, songScore, songMisses, ratingName, ratingPercent, fc);
    // New values can still give the same line, and then the text object is left alone.
    if (scoreTxt->text() != text) scoreTxt->setText(text);
}

// The angle is kept in degrees and grows by 180 a second. Starting from 0, the text is gone after
// half a second (1 - sin 90°) and full again after one. The angle stands still while the text is
// hidden.
void PlayState::pulseBotplayText(double elapsed) {
    if (!botplayTxt || !botplayTxt->visible) return;
    botplaySine += 180 * elapsed;
    botplayTxt->alpha = 1 - std::sin(M_PI * botplaySine / 180);
}

void PlayState::pauseKey() {
    const auto* c = controls();
    if (!c || !c->PAUSE() || !startedCountdown || !canPause) return;
    // Scripts are asked before anything changes, so one that stops the pause leaves the song
    // running as it was.
    const auto ret = callOnLuas("onPause", {});
    if (KovarLua::isStop(ret)) return;
    // The menu is built by its class path, so the screen does not depend on its header.
    talvi::setClassPath("PauseSubState", "transCamera", Dynamic(camOther));
    const FlxPoint at = boyfriend ? boyfriend->getScreenPosition() : FlxPoint();
    const Dynamic args[] = {at.x, at.y};
    // The cast gives null when the class path yields nothing or something that is not a substate.
    // This comes before the flags below are touched, so a failed build does not leave the game
    // frozen without a menu.
    auto menu = std::dynamic_pointer_cast<FlxSubState>(talvi::construct("PauseSubState", args));
    if (!menu) {
        talvi::trace("no pause menu to open");
        return;
    }
    // This screen stops updating under the menu but is still drawn behind it.
    persistentUpdate = false;
    persistentDraw = true;
    paused = true;
    if (FlxG::sound.music) {
        FlxG::sound.music->pause();
        if (vocals) vocals->pause();
    }
    openSubState(menu);
    DiscordClient::changePresence(detailsPausedText,
                                  SONG.get("song").asString() + " (" + storyDifficultyText + ")",
                                  iconP2 ? iconP2->getCharacter() : std::string());
}

void PlayState::chartEditorKey() {
    if (endingSong || inCutscene || !FlxG::keys.anyJustPressed(debugKeysChart)) return;
    persistentUpdate = false;
    paused = true;
    cancelFadeTween();
    // Set before the switch is requested, so the fade already has its camera when it starts.
    CustomFadeTransition::nextCamera = camOther;
    MusicBeatState::switchState(std::make_shared<ChartingState>());
    DiscordClient::changePresence("Chart Editor", "", "", true);
}

void PlayState::characterEditorKey() {
    if (endingSong || inCutscene || !FlxG::keys.anyJustPressed(debugKeysCharacter)) return;
    const Dynamic args[] = {SONG.get("player2"), true};
    // Unlike the chart editor, this one is built by class path and may come back null, so the
    // screen is paused only once the editor exists.
    auto editor = std::dynamic_pointer_cast<FlxState>(talvi::construct("editors.CharacterEditorState", args));
    if (!editor) {
        talvi::trace("no character editor to open");
        return;
    }
    persistentUpdate = false;
    paused = true;
    cancelFadeTween();
    CustomFadeTransition::nextCamera = camOther;
    MusicBeatState::switchState(editor);
}

void PlayState::updateIcons(double elapsed) {
    // Share of the extra icon size that survives this frame. At 1/60 s it is 0.85, so a scale of
    // 1.2 falls to 1.17; a frame of 1/9 s or longer drops it straight to 1.
    const double t = std::clamp(1 - elapsed * 9, 0.0, 1.0);
    for (auto* icon : {iconP1.get(), iconP2.get()}) {
        if (!icon) continue;
        const double s = 1 + (icon->scale.x - 1) * t;
        icon->scale.set(s, s);
        icon->updateHitbox();
    }
    // Without a bar, 50 keeps both icons on their neutral frame.
    const double percent = healthBar ? healthBar->percent() : 50;
    // The health bar fills from the right, so its edge lies at 100 minus the percentage, counted
    // from the left. At 75 percent on a bar 600 wide, both icons are placed around 150 from its
    // left end.
    const double p = 100 - percent;
    if (healthBar && iconP1)
        iconP1->x = healthBar->x + healthBar->width * p * 0.01 + (150 * iconP1->scale.x - 150) / 2 - 26;
    if (healthBar && iconP2)
        iconP2->x = healthBar->x + healthBar->width * p * 0.01 - (150 * iconP2->scale.x) / 2 - 52;
    // Hits add health without a limit of their own; the cap of 2 matches the top of the bar's
    // range.
    if (health > 2) health = 2;
    // An icon with too few frames keeps the one it shows: asked for frame 2, a two-frame icon does
    // not change.
    auto show = [](HealthIcon* icon, int frame) {
        if (icon && icon->animation.curAnim && frame < int(icon->animation.curAnim->frames.size()))
            icon->animation.curAnim->curFrame = frame;
    };
    // The two icons mirror each other. Below 20 percent the player's shows frame 1 and the
    // opponent's frame 2, above 80 it is the other way round, and exactly 20 or 80 still counts as
    // neutral.
    show(iconP1.get(), percent < 20 ? 1 : percent > 80 ? 2 : 0);
    show(iconP2.get(), percent > 80 ? 1 : percent < 20 ? 2 : 0);
}

void PlayState::songClockStep() {
    if (startingSong) {
        if (startedCountdown) {
            Conductor::songPosition += FlxG::elapsed * 1000;
            // The countdown runs the position up to 0 in milliseconds. The frame that starts the
            // song does nothing more; the steps below begin with the next one.
            if (Conductor::songPosition >= 0) startSong();
        }
        return;
    }
    Conductor::songPosition += FlxG::elapsed * 1000;
    // Once the music plays it is the clock; the resync keeps the vocals on it.
    const auto& music = FlxG::sound.music;
    if (music && music->playing()) Conductor::songPosition = music->getTime();
    // The position above is still updated while paused, but the displayed time and the ending
    // check are not.
    if (paused) return;

    const int ticks = FlxG::game ? FlxG::game->ticks() : 0;
    songTime += ticks - previousFrameTime;
    previousFrameTime = ticks;
    // songTime runs on the game's ticks and is pulled halfway to the position whenever that has
    // moved: 1016 against 1000 becomes 1008.
    if (Conductor::songPosition != Conductor::lastSongPos) {
        songTime = (songTime + Conductor::songPosition) / 2;
        Conductor::lastSongPos = Conductor::songPosition;
    }
    if (updateTime) {
        const double cur = std::max(0.0, talvi::SongClock::chartTimeOf(Conductor::songPosition));
        songPercent = songLength > 0 ? cur / songLength : 0;
        if (ClientPrefs::timeBarType != "Song Name" && timeTxt) {
            // Any type other than "Time Elapsed" counts down. With a length of 120000 and 61500
            // played, 58500 remain and 58 seconds are shown.
            const double shown = ClientPrefs::timeBarType == "Time Elapsed" ? cur : songLength - cur;
            const int seconds = std::max(0, int(std::floor(shown / 1000)));
            // The text is rebuilt once per displayed second, not per frame.
            if (seconds != shownSeconds_) {
                shownSeconds_ = seconds;
                timeTxt->setText(playrules::clockText(seconds));
            }
        }
    }
    // Without a playable instrumental nothing ends the song but its length.
    if ((!music || !music->buffer()) && songLength > 0 && !finishedWithoutMusic_ &&
        Conductor::songPosition >= songLength) {
        // Set before the call, so later frames past the end do not finish the song again.
        finishedWithoutMusic_ = true;
        songFinished();
    }
}

// Lets the small zoom kicks from opponent hits fade out. Until camZooming is set, both zooms stay
// as they are. At 1/60 s about 95 percent of the excess remains; a frame of 0.32 s or more removes
// it whole. The game camera returns to defaultCamZoom, the HUD camera to 1.
void PlayState::zoomReturn(double elapsed) {
    if (!camZooming) return;
    const double t = std::clamp(1 - elapsed * 3.125, 0.0, 1.0);
    if (camGame) camGame->zoom = defaultCamZoom + (camGame->zoom - defaultCamZoom) * t;
    if (camHUD) camHUD->zoom = 1 + (camHUD->zoom - 1) * t;
}

void PlayState::resetKey() {
    const auto* c = controls();
    if (ClientPrefs::noReset || !c || !c->RESET() || inCutscene || endingSong) return;
    // Only the health is emptied here; the method does not run the death check itself.
    health = 0;
    talvi::trace("RESET = True");
}
