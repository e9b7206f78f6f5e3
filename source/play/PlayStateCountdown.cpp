// Receptor rows, the five-beat countdown and the start of the music.
#include "play/PlayState.h"

#include "content/BGSprite.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "content/Note.h"
#include "content/StrumNote.h"
#include "script/KovarLua.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/DiscordClient.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"

#include <cmath>
#include <cstdlib>

using talvi::Dynamic;

namespace {
bool startsWith(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool singing(const FlxSprite& s) {
    return startsWith(s.animation.name(), "sing");
}

void loadImage(FlxSprite& sprite, const std::string& key) {
    auto source = Paths::image(key);
    if (auto* g = std::get_if<std::shared_ptr<FlxGraphic>>(&source))
        sprite.loadGraphic(*g);
    else
        sprite.loadGraphic(std::get<std::string>(source));
}

void danceProp(const std::shared_ptr<BGSprite>& prop) {
    if (prop) prop->dance(true);
}

void playProp(const std::shared_ptr<BGSprite>& prop, const std::string& anim) {
    if (prop) prop->animation.play(anim, true);
}
} // namespace

void PlayState::generateStaticArrows(int player) {
    for (int i = 0; i < 4; ++i) {
        double targetAlpha = player < 1 && ClientPrefs::middleScroll ? 0.5 : 1;
        auto arrow = std::make_shared<StrumNote>(ClientPrefs::middleScroll ? STRUM_X_MIDDLESCROLL : STRUM_X,
                                                 strumLine->y, i, player);
        if (!isStoryMode) {
            arrow->y -= 10;
            arrow->alpha = 0.0;
            FlxTween::tween(arrow, {{"y", arrow->y + 10}, {"alpha", targetAlpha}}, 1,
                            {.ease = FlxEase::circOut, .startDelay = 0.5 + 0.2 * i});
        } else {
            arrow->alpha = targetAlpha;
        }
        if (player == 1) {
            playerStrums->add(arrow);
        } else {
            if (ClientPrefs::middleScroll) {
                arrow->x += 310;
                if (i > 1) arrow->x += FlxG::width / 2.0 + 25;
            }
            opponentStrums->add(arrow);
        }
        strumLineNotes->add(arrow);
        arrow->postAddedToGroup();
    }
}

void PlayState::startCountdown() {
    if (startedCountdown) {
        callOnLuas("onStartCountdown", {});
        return;
    }
    inCutscene = false;
    if (KovarLua::isStop(callOnLuas("onStartCountdown", {}))) return;

    generateStaticArrows(0);
    generateStaticArrows(1);
    for (size_t i = 0; i < playerStrums->members.size(); ++i) {
        setOnLuas("defaultPlayerStrumX" + std::to_string(i), playerStrums->members[i]->x);
        setOnLuas("defaultPlayerStrumY" + std::to_string(i), playerStrums->members[i]->y);
    }
    for (size_t i = 0; i < opponentStrums->members.size(); ++i) {
        setOnLuas("defaultOpponentStrumX" + std::to_string(i), opponentStrums->members[i]->x);
        setOnLuas("defaultOpponentStrumY" + std::to_string(i), opponentStrums->members[i]->y);
    }

    startedCountdown = true;
    Conductor::songPosition = 0 - Conductor::crochet * 5;
    setOnLuas("startedCountdown", true);

    countdownTick_ = 0;
    std::weak_ptr<PlayState> weak = self<PlayState>();
    startTimer = std::make_shared<FlxTimer>();
    startTimer->start(
        Conductor::crochet / 1000,
        [weak](FlxTimer& t) {
            if (auto s = weak.lock()) s->countdownTick(t.loopsLeft());
        },
        5);
}

void PlayState::countdownTick(int remaining) {
    // A chart event may set the girlfriend's speed to 0 or below: 0 counts as 1, a negative as its size.
    int every = gfSpeed == 0 ? 1 : std::abs(gfSpeed);
    if (gf && remaining % every == 0 && !gf->stunned && gf->animation.curAnim && !singing(*gf)) gf->dance();
    if (remaining % 2 == 0) {
        if (boyfriend && boyfriend->animation.curAnim && !singing(*boyfriend)) boyfriend->dance();
        if (dad && dad->animation.curAnim && !singing(*dad) && !dad->stunned) dad->dance();
    } else if (dad && dad->danceIdle && dad->animation.curAnim && !dad->stunned &&
               !startsWith(dad->curCharacter, "gf") && !singing(*dad)) {
        dad->dance();
    }

    bool evenBeat = curBeat % 2 == 0;
    auto pemrinRules = [&] {
        if (pemrstate == 2 && evenBeat) playProp(pemrin, "idle");
        if (pemrstate == 3 && evenBeat) playProp(pemrin, "dance");
    };
    if (curStage == "mall") {
        if (!ClientPrefs::lowQuality) danceProp(upperBoppers);
        danceProp(bottomBoppers);
        danceProp(santa);
    } else if (curStage == "baladamedo") {
        danceProp(spookers);
    } else if (curStage == "baladamedovirus") {
        danceProp(spookers);
        playProp(selvinevirus, "danceleft");
        if (evenBeat) playProp(selvinevirus, "danceright");
    } else if (curStage == "favela") {
        danceProp(morskzinho);
        pemrinRules();
        if (evenBeat) danceProp(morsk);
        danceProp(busao);
    } else if (curStage == "favelanoite") {
        pemrinRules();
        danceProp(busao);
    }

    static const char* const pictures[2][4] = {
        {"emoji", "ready", "set", "go"},
        {nullptr, "pixelUI/ready-pixel", "pixelUI/set-pixel", "pixelUI/date-pixel"}};
    static const char* const sounds[4] = {"intro3", "intro2", "intro1", "introGo"};
    std::shared_ptr<FlxSprite>* members[4] = {&countdownEmoji, &countdownReady, &countdownSet, &countdownGo};
    int tick = countdownTick_;
    if (tick >= 0 && tick < 4) {
        const char* picture = pictures[isPixelStage ? 1 : 0][tick];
        if (picture) {
            auto sprite = std::make_shared<FlxSprite>();
            loadImage(*sprite, picture);
            sprite->scrollFactor.set(0, 0);
            if (tick < 2) sprite->updateHitbox();
            if (isPixelStage) sprite->setGraphicSize(int(sprite->width * daPixelZoom));
            if (tick == 3) sprite->updateHitbox();
            sprite->screenCenter();
            sprite->antialiasing = isPixelStage ? false : ClientPrefs::globalAntialiasing;
            add(sprite);
            *members[tick] = sprite;
            std::weak_ptr<PlayState> weak = self<PlayState>();
            std::weak_ptr<FlxSprite> held = sprite;
            FlxTween::tween(sprite, {{"alpha", 0.0}}, Conductor::crochet / 1000,
                            {.ease = FlxEase::cubeInOut, .onComplete = [weak, held](FlxTween&) {
                                 auto s = weak.lock();
                                 auto p = held.lock();
                                 if (!p) return;
                                 if (s) s->remove(p);
                                 p->destroy();
                             }});
        }
        FlxG::sound.play(Paths::sound(std::string(sounds[tick]) + introSoundsSuffix), 0.6);
    }

    if (notes)
        notes->forEachAlive([](const std::shared_ptr<Note>& note) {
            note->copyAlpha = false;
            note->alpha = note->multAlpha;
            if (ClientPrefs::middleScroll && !note->mustPress) note->alpha = note->alpha * 0.5;
        });
    callOnLuas("onCountdownTick", {tick});
    if (generatedMusic && notes)
        notes->sort([](int order, const auto& a, const auto& b) { return FlxSort::byY(order, a, b); },
                    ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING);
    ++countdownTick_;
}

void PlayState::startSong() {
    startingSong = false;
    previousFrameTime = FlxG::game ? FlxG::game->ticks() : 0;
    lastReportedPlayheadPosition = 0;

    FlxG::sound.playMusic(Paths::inst(SONG.get("song").asString()), 1, false);
    std::weak_ptr<PlayState> weak = self<PlayState>();
    FlxG::sound.music->onComplete = [weak] {
        if (auto s = weak.lock()) s->songFinished();
    };
    vocals->play();
    if (paused) {
        FlxG::sound.music->pause();
        vocals->pause();
    }

    songLength = FlxG::sound.music->length();
    // Without a playable instrumental the song runs to its last note or event.
    if (!FlxG::sound.music->buffer()) songLength = fallbackSongLength_;
    for (const auto& s : std::initializer_list<std::shared_ptr<FlxSprite>>{timeBar, timeTxt})
        if (s) FlxTween::tween(s, {{"alpha", 1.0}}, 0.5, {.ease = FlxEase::circOut});

    DiscordClient::changePresence(detailsText, SONG.get("song").asString() + " (" + storyDifficultyText + ")",
                                  iconP2 ? iconP2->getCharacter() : std::string(), true, songLength);
    setOnLuas("songLength", songLength);
    callOnLuas("onSongStart", {});
}

void PlayState::resyncVocals() {
    if (finishTimer) return;
    auto music = FlxG::sound.music;
    vocals->pause();
    if (music) {
        music->play();
        Conductor::songPosition = music->getTime();
    }
    vocals->setTime(Conductor::songPosition);
    vocals->play();
}
