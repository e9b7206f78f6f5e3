/*
 * Builds the game-over scene in the constructor, then runs it frame by frame until the player
 * retries or leaves. The constructor plays the first death animation and sound; create then
 * publishes the screen and tells the scripts. update eases the camera towards the character,
 * starts the loop music when the first animation has finished, and reads the keys. Accept leads to
 * endBullshit, which fades out and resets the state, and Back leads to leave, which returns to a
 * menu. The flags isEnding and isLeaving_ keep the two exits apart.
 */
#include "play/GameOverSubstate.h"

#include "content/Boyfriend.h"
#include "controls/Controls.h"
#include "menus/FreeplayState.h"
#include "menus/StoryMenuState.h"
#include "play/PlayState.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSprite.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"

#include <algorithm>

std::string GameOverSubstate::characterName = "pocho";
std::string GameOverSubstate::deathSoundName = "dvl_loss_sfx";
std::string GameOverSubstate::loopSoundName = "gameOver";
std::string GameOverSubstate::endSoundName = "gameOverEnd";
std::weak_ptr<GameOverSubstate> GameOverSubstate::instance;

namespace {
// Scripts are reached only while a gameplay screen exists; without one the event is dropped and an
// empty value comes back.
talvi::Dynamic callOnLuas(const std::string& event, const std::vector<talvi::Dynamic>& args = {}) {
    if (auto play = PlayState::instance.lock()) return play->callOnLuas(event, args);
    return {};
}
} // namespace

// The character and death sound names are read in the constructor, so a change must come before
// the screen is built. The loop and end names are read only when their music starts, so they can
// still change while it is open.
void GameOverSubstate::resetVariables() {
    characterName = "pocho";
    deathSoundName = "dvl_loss_sfx";
    loopSoundName = "gameOver";
    endSoundName = "gameOverEnd";
}

GameOverSubstate::GameOverSubstate(double, double, double, double) {
    stageSuffix.clear();
    updateCamera = false;
    isEnding = false;

    auto camera = FlxG::camera;
    if (camera) {
        camera->zoom = 1;
        FlxTween::tween(camera, {{"zoom", 0.5}}, 0.6, {.ease = FlxEase::expoOut});
        camera->flash(0xFFFFFFFF, 0.6);
    }
    if (auto play = PlayState::instance.lock()) play->setOnLuas("inGameOver", true);
    // Stays at zero until update copies the time of the playing music into it.
    Conductor::songPosition = 0;

    auto layer = [this](const char* image) {
        auto s = std::make_shared<FlxSprite>();
        s->loadGraphic(Paths::image(image));
        s->screenCenter();
        s->antialiasing = true;
        s->alpha = 0;
        add(s);
        return s;
    };
    auto backdrop = layer("stages/graveyard/layer-0");
    FlxTween::tween(backdrop, {{"alpha", 1.0}}, 4.8, {.ease = FlxEase::expoInOut});
    // This layer stays invisible until a retry is confirmed; endBullshit fades it in.
    bgluz = layer("stages/graveyard/layer0");

    boyfriend = std::make_shared<Boyfriend>(0, 0, characterName);
    boyfriend->screenCenter();
    boyfriend->y += 30;
    add(boyfriend);

    // Taken after the 30 pixel shift above, so the camera target matches where the character
    // finally stands.
    camFollow = std::make_shared<FlxPoint>(boyfriend->getGraphicMidpoint());

    FlxG::sound.play(Paths::sound(deathSoundName));
    Conductor::changeBPM(100);
    // The scroll is cleared before the follow point is computed from it below. Dropping the old
    // target keeps the camera still until update attaches the new one.
    if (camera) {
        camera->scroll.set(0, 0);
        camera->follow(nullptr);
    }
    boyfriend->playAnim("firstDeath");

    camFollowPos = std::make_shared<FlxObject>(0, 0, 1, 1);
    const double w = camera ? camera->width : FlxG::width, h = camera ? camera->height : FlxG::height;
    const double sx = camera ? camera->scroll.x : 0, sy = camera ? camera->scroll.y : 0;
    // The follow point starts at the centre of the view, so attaching the camera later causes no
    // jump. With a 1280 by 720 camera and no scroll it starts at (640, 360).
    camFollowPos->setPosition(sx + w / 2, sy + h / 2);
    add(camFollowPos);
}

void GameOverSubstate::create() {
    // Set here because no shared pointer to the screen exists yet while its constructor runs.
    instance = self<GameOverSubstate>();
    callOnLuas("onGameOverStart");
    MusicBeatSubstate::create();
}

void GameOverSubstate::update(double elapsed) {
    MusicBeatSubstate::update(elapsed);
    callOnLuas("onUpdate", {elapsed});

    if (updateCamera && camFollow && camFollowPos) {
        // Covers a share of the remaining distance each frame: at 60 frames a second 0.6 / 60 =
        // 0.01, or one percent. The clamp keeps a very long frame from overshooting; 2 seconds
        // would give 1.2 and is cut to 1.
        const double t = std::clamp(elapsed * 0.6, 0.0, 1.0);
        camFollowPos->setPosition(camFollowPos->x + (camFollow->x - camFollowPos->x) * t,
                                  camFollowPos->y + (camFollow->y - camFollowPos->y) * t);
    }

    auto controls = get_controls();
    if (controls && controls->ACCEPT() && !isLeaving_) endBullshit();
    // Tested after Accept: when both keys are pressed in one frame, endBullshit has already set
    // isEnding and the retry wins.
    if (controls && controls->BACK() && !isEnding && !isLeaving_) leave();

    if (boyfriend && boyfriend->animation.curAnim && boyfriend->animation.curAnim->name == "firstDeath") {
        const auto& anim = *boyfriend->animation.curAnim;
        // The camera starts moving at frame 12 of the fall. updateCamera also serves as the guard,
        // since the same animation frame lasts over several updates.
        if (anim.curFrame == 12 && !updateCamera) {
            if (FlxG::camera) FlxG::camera->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
            updateCamera = true;
        }
        if (anim.finished) {
            // A character without "deathLoop" stays here: the music starts only once.
            if (!loopStarted_) coolStartDeath();
            boyfriend->startedDeath = true;
        }
    }

    if (FlxG::sound.music && FlxG::sound.music->playing())
        Conductor::songPosition = FlxG::sound.music->getTime();
    callOnLuas("onUpdatePost", {elapsed});
}

void GameOverSubstate::leave() {
    // Set first, so that key presses during the switch start neither a retry nor a second exit.
    isLeaving_ = true;
    if (FlxG::sound.music) FlxG::sound.music->stop();
    PlayState::deathCounter = 0;
    PlayState::seenCutscene = false;
    if (PlayState::isStoryMode)
        MusicBeatState::switchState(makeState<StoryMenuState>());
    else
        MusicBeatState::switchState(makeState<FreeplayState>());
    FlxG::sound.playMusic(Paths::music("freakyMenu"), 1, true);
    // Scripts tell the two exits apart by the argument: false for leaving, true for a retry.
    callOnLuas("onGameOverConfirm", {false});
}

void GameOverSubstate::coolStartDeath(double volume) {
    // Marked here rather than in update, so a script that starts the music early also stops update
    // from starting it again.
    loopStarted_ = true;
    FlxG::sound.playMusic(Paths::music(loopSoundName), volume, true);
}

void GameOverSubstate::endBullshit() {
    // A second Accept, or a script call after the first, changes nothing.
    if (isEnding) return;
    isEnding = true;
    if (boyfriend) boyfriend->playAnim("deathConfirm", true);
    if (bgluz) FlxTween::tween(bgluz, {{"alpha", 1.0}}, 1, {.ease = FlxEase::expoOut});
    if (FlxG::camera) FlxTween::tween(FlxG::camera, {{"zoom", 2.5}}, 4, {.ease = FlxEase::expoIn});
    if (FlxG::sound.music) FlxG::sound.music->stop();
    FlxG::sound.play(Paths::music(endSoundName));
    // The state resets about 2.7 seconds after the press: 0.7 of waiting and 2 of fading. The 4
    // second zoom is therefore cut off by the reset. Without a camera the fade is skipped and the
    // reset follows the wait directly.
    std::make_shared<FlxTimer>()->start(0.7, [](FlxTimer&) {
        if (FlxG::camera)
            FlxG::camera->fade(0xFF000000, 2, false, [] { MusicBeatState::resetState(); });
        else
            MusicBeatState::resetState();
    });
    callOnLuas("onGameOverConfirm", {true});
}

void GameOverSubstate::registerType(talvi::TypeBuilder<GameOverSubstate>& type) {
    using talvi::Dynamic;
    type.name("GameOverSubstate")
        .constructor<double, double, double, double>(talvi::args("x", "y", "camX", "camY"),
                                                     talvi::defaults(0.0, 0.0, 0.0, 0.0))
        .staticField("characterName", &characterName)
        .staticField("deathSoundName", &deathSoundName)
        .staticField("loopSoundName", &loopSoundName)
        .staticField("endSoundName", &endSoundName)
        .staticProperty("instance", [] { return Dynamic(instance.lock()); })
        .staticMethod("resetVariables", &resetVariables)
        .field("boyfriend", &GameOverSubstate::boyfriend)
        .field("camFollow", &GameOverSubstate::camFollow)
        .field("camFollowPos", &GameOverSubstate::camFollowPos)
        .field("updateCamera", &GameOverSubstate::updateCamera)
        .field("bgluz", &GameOverSubstate::bgluz)
        .field("stageSuffix", &GameOverSubstate::stageSuffix)
        .field("isEnding", &GameOverSubstate::isEnding)
        .method("create", &GameOverSubstate::create)
        .method("update", &GameOverSubstate::update, talvi::args("elapsed"))
        .method("beatHit", &GameOverSubstate::beatHit)
        .method("coolStartDeath", &GameOverSubstate::coolStartDeath, talvi::args("volume"),
                talvi::defaults(1.0))
        .method("endBullshit", &GameOverSubstate::endBullshit);
}
