// Cutscenes of the gameplay screen: the pixel songs' school intro, the JSON dialogue box and videos.
// Each ends with the song's end when it is ending, else with the countdown.
#include "play/PlayState.h"

#include "cutscenes/DialogueBox.h"
#include "cutscenes/DialogueBoxTalvi.h"
#include "cutscenes/FlxVideo.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTimer.h"

namespace {
// Places a flat colour block twice the screen's size at -100, -100, so it still covers the edges
// when the camera shakes or zooms out a little. The zero scroll factor keeps it fixed while the
// camera follows the characters.
std::shared_ptr<FlxSprite> screenFill(uint32_t colour) {
    auto s = std::make_shared<FlxSprite>(-100, -100);
    s->makeGraphic(FlxG::width * 2, FlxG::height * 2, colour);
    s->scrollFactor.set(0, 0);
    return s;
}
} // namespace

// Runs as a chain of timers: the black fill fades, then the box is added, or for "brambles" the
// figure fades in, plays its animation and only then gives way to the box. The callbacks hold the
// screen weakly, because they can fire after it has been left.
void PlayState::schoolIntro(const std::shared_ptr<DialogueBox>& dialogueBox) {
    inCutscene = true;
    auto black = screenFill(0xFF000000);
    add(black);
    auto red = screenFill(0xFFFF1B31);
    auto figure = std::make_shared<FlxSprite>();
    figure->setFrames(Paths::getSparrowAtlas("retro/harkunCrazy"));
    figure->animation.addByPrefix("idle", "Harkun Pre Explosion", 24, false);
    figure->setGraphicSize(int(figure->frameWidth * 6));
    figure->scrollFactor.set(0, 0);
    figure->updateHitbox();
    figure->screenCenter();
    figure->x += 300;

    const std::string song = Paths::formatToSongPath(SONG.get("song").asString());
    // For these two songs the black is taken off the screen at once, but its alpha still serves
    // below as the clock for the first steps.
    if (song == "briars" || song == "brambles") remove(black);
    if (song == "brambles") {
        add(red);
        if (camHUD) camHUD->visible = false;
    }

    std::weak_ptr<PlayState> weak = self<PlayState>();
    // Shows the box once the figure has gone and the white has cleared.
    auto harkunDies = [weak, figure, red, dialogueBox] {
        auto p = weak.lock();
        if (!p) return;
        p->remove(figure);
        p->remove(red);
        if (!p->camGame) return;
        p->camGame->fade(
            0xFFFFFFFF, 0.01, true,
            [weak, dialogueBox] {
                auto q = weak.lock();
                if (!q) return;
                q->add(dialogueBox);
                if (q->camHUD) q->camHUD->visible = true;
            },
            true);
    };
    auto figureIn = [weak, figure, harkunDies](FlxTimer& t) {
        auto p = weak.lock();
        if (!p) return;
        // Starting from 0, the alpha passes 0.15, 0.30 and so on to 0.90 after six ticks; the
        // seventh reaches full and lets the animation start, about 2.1 seconds in.
        figure->alpha += 0.15;
        if (figure->alpha < 1) {
            t.reset(0.3);
            return;
        }
        figure->animation.play("idle");
        auto sound = FlxG::sound.play(Paths::sound("Harkun_Dies"), 1, false, nullptr, true, harkunDies);
        // A sound that did not load never completes: the intro must not wait for it.
        if (!sound || !sound->buffer() || sound->length() <= 0) {
            talvi::trace("Harkun_Dies did not load; going on without it");
            // Clears the callback before the direct call below, so the ending cannot run a second
            // time through the sound.
            if (sound) sound->onComplete = nullptr;
            harkunDies();
        }
        std::make_shared<FlxTimer>()->start(3.2, [weak](FlxTimer&) {
            if (auto q = weak.lock(); q && q->camGame) q->camGame->fade(0xFFFFFFFF, 1.6, false);
        });
    };
    // Counts down the same way: 1 becomes 0.85, then 0.70, and the seventh tick, after 2.1
    // seconds, ends the wait. Resetting the timer inside its own callback is what makes it repeat.
    std::make_shared<FlxTimer>()->start(0.3, [weak, black, figure, dialogueBox, song, figureIn](FlxTimer& t) {
        auto p = weak.lock();
        if (!p) return;
        black->alpha -= 0.15;
        if (black->alpha > 0) {
            t.reset(0.3);
            return;
        }
        // Without a box there is nothing that could start the countdown later, so it starts here.
        if (!dialogueBox) {
            p->startCountdown();
        } else if (song == "brambles") {
            p->add(figure);
            figure->alpha = 0.0;
            std::make_shared<FlxTimer>()->start(0.3, figureIn);
        } else {
            p->add(dialogueBox);
        }
        p->remove(black);
    });
}

void PlayState::startDialogue(const talvi::Dynamic& dialogueFile, const std::string& song) {
    // A file without a "dialogue" list has nothing to show, like an empty one.
    const talvi::Dynamic& lines = dialogueFile.get("dialogue");
    if (!lines.isArray() || lines.size() == 0) {
        startAndEnd();
        return;
    }
    inCutscene = true;
    CoolUtil::precacheSound("dialogue");
    CoolUtil::precacheSound("dialogueClose");
    auto box = std::make_shared<DialogueBoxTalvi>(dialogueFile, song);
    box->scrollFactor.set(0, 0);
    // The box is added to this screen and keeps these callbacks. A strong pointer in them would
    // make the two own each other and neither would be freed.
    std::weak_ptr<PlayState> weak = self<PlayState>();
    // The choice is made when the box is built, so a later change of endingSong does not alter
    // what closing it does.
    if (endingSong)
        box->finishThing = [weak] {
            if (auto p = weak.lock()) p->endSong();
        };
    else
        box->finishThing = [weak] {
            if (auto p = weak.lock()) p->startCountdown();
        };
    box->nextDialogueThing = [weak] {
        if (auto p = weak.lock()) p->startNextDialogue();
    };
    box->skipDialogueThing = [weak] {
        if (auto p = weak.lock()) p->skipDialogue();
    };
    box->cameras = {camHUD};
    add(box);
}

// Looks in the mod folders first, so a mod's video replaces a built-in one of the same name. An
// empty result means neither place has the file.
std::optional<std::string> PlayState::cutsceneVideoPath(const std::string& name) {
    if (auto mod = Paths::existingFile(Paths::modFolders("videos/" + name + ".mp4"))) return mod;
    if (auto asset = Paths::existingFile(Paths::video(name))) return asset;
    return std::nullopt;
}

void PlayState::startVideo(const std::string& name) {
    auto path = cutsceneVideoPath(name);
    if (!path) {
        startAndEnd();
        return;
    }
    inCutscene = true;
    // Three screens wide and high, starting one screen up and left, so the visible area is the
    // middle third and a zoomed-out HUD camera still shows black.
    auto backdrop = std::make_shared<FlxSprite>(-FlxG::width, -FlxG::height);
    backdrop->makeGraphic(FlxG::width * 3, FlxG::height * 3, 0xFF000000);
    backdrop->scrollFactor.set(0, 0);
    backdrop->cameras = {camHUD};
    add(backdrop);
    std::weak_ptr<PlayState> weak = self<PlayState>();
    auto video = std::make_shared<FlxVideo>(*path);
    video->finishCallback = [weak, backdrop] {
        auto p = weak.lock();
        if (!p) return;
        p->remove(backdrop);
        p->startAndEnd();
    };
}

void PlayState::startNextDialogue() {
    // Counted before the scripts are called, so the first advance reports 1 when the count starts
    // at 0. A skip reports the count as it stands.
    dialogueCount += 1;
    callOnLuas("onNextDialogue", {dialogueCount});
}

void PlayState::skipDialogue() {
    callOnLuas("onSkipDialogue", {dialogueCount});
}
