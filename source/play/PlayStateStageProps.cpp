// The moving props of the built-in stages: the philly train and windows, the limo car, pole run and ride
// back, the spooky lightning, the mall cheer and the evil-school ghouls, on their own calls and per frame.
#include "play/PlayState.h"

#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "menus/Achievements.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxEase.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"

#include <algorithm>
#include <cmath>

namespace {
bool hasAnimation(const std::shared_ptr<Character>& c, const std::string& name) {
    return c && (c->animOffsets.count(name) || c->animation.exists(name));
}

// Four pieces of one henchman where he stood, flying off once.
void spawnGore(PlayState& p, const BackgroundDancer& d, const std::string& infix) {
    struct Piece {
        const char* image;
        double dx, dy;
        std::string prefix;
    };
    // The infix lands inside the animation prefix: " " gives "hench leg spin PINK" and " 2 " gives
    // "hench leg spin 2 PINK". The offsets count from the dancer's position, so the pieces must be
    // spawned before the dancer is moved away.
    const Piece pieces[] = {{"gore/noooooo", 200, 0, "hench leg spin" + infix + "PINK"},
                            {"gore/noooooo", 160, 200, "hench arm spin" + infix + "PINK"},
                            {"gore/noooooo", 0, 50, "hench head spin" + infix + "PINK"},
                            {"gore/stupidBlood", -110, 20, "blood"}};
    for (const auto& piece : pieces) {
        auto s = std::make_shared<BGSprite>(piece.image, d.x + piece.dx, d.y + piece.dy, 0.4, 0.4,
                                            std::vector<std::string>{piece.prefix});
        if (piece.prefix == "blood") {
            s->flipX = true;
            s->angle = -57.5;
        }
        p.grpLimoParticles->add(s);
    }
}
} // namespace

// ---- the train -------------------------------------------------------------------------------------------

void PlayState::trainStart() {
    trainMoving = true;
    if (trainSound && !trainSound->playing()) trainSound->play(true);
}

// One step moves the train 400 pixels left. With a 1280 wide screen it starts at 1480; the ninth
// step gives -2120, so x jumps back to -1150 and one car is counted off. The next seven cars take
// three steps each. Then the train runs on past -4000, 38 steps in all, and trainReset parks it.
void PlayState::updateTrainPos() {
    // A sound shorter than the wait (or none) would hold the train forever: its end starts it too.
    if (!trainSound || trainSound->getTime() >= 4700 || !trainSound->playing())
        startedMoving = true;
    else if (!startedMoving)
        return;
    if (!startedMoving || !phillyTrain) return;
    phillyTrain->x -= 400;
    if (phillyTrain->x < -2000 && !trainFinishing) {
        phillyTrain->x = -1150;
        trainCars -= 1;
        if (trainCars <= 0) trainFinishing = true;
    }
    if (phillyTrain->x < -4000 && trainFinishing) trainReset();
}

void PlayState::trainReset() {
    if (phillyTrain) phillyTrain->x = FlxG::width + 200;
    trainMoving = false;
    trainCars = 8;
    trainFinishing = false;
    startedMoving = false;
}

// ---- the limo car
// ------------------------------------------------------------------------------------------

void PlayState::resetFastCar() {
    if (fastCar) {
        fastCar->x = -12600;
        fastCar->y = FlxG::random.int_(140, 250);
        fastCar->velocity.x = 0;
    }
    fastCarCanDrive = true;
}

void PlayState::fastCarDrive() {
    FlxG::sound.play(Paths::soundRandom("carPass", 0, 1), 0.7);
    const int distance = FlxG::random.int_(170, 220);
    // A frame of no (or negative) length counts as one update period.
    double frame = FlxG::elapsed;
    if (!(frame > 0)) frame = 1.0 / std::max(1, FlxG::getUpdateFramerate());
    // The distance is meant per frame, then tripled: 200 pixels in 1/60 second give 36000 pixels
    // per second. From -12600 the car is past the screen well within the two seconds before
    // resetFastCar.
    if (fastCar) fastCar->velocity.x = distance / frame * 3;
    fastCarCanDrive = false;
    std::weak_ptr<PlayState> weak = self<PlayState>();
    carTimer = std::make_shared<FlxTimer>();
    carTimer->start(2, [weak](FlxTimer&) {
        auto p = weak.lock();
        if (!p) return;
        p->resetFastCar();
        p->carTimer.reset();
    });
}

// ---- spooky lightning
// ----------------------------------------------------------------------------------------

void PlayState::lightningStrikeShit() {
    FlxG::sound.play(Paths::soundRandom("thunder_", 1, 2));
    if (!ClientPrefs::lowQuality && halloweenBG) halloweenBG->animation.play("halloweem bg lightning strike");
    lightningStrikeBeat = curBeat;
    lightningOffset = FlxG::random.int_(8, 24);
    if (hasAnimation(boyfriend, "scared")) boyfriend->playAnim("scared", true);
    if (hasAnimation(gf, "scared")) gf->playAnim("scared", true);
    if (ClientPrefs::camZooms && camGame && camHUD) {
        camGame->zoom += 0.015;
        camHUD->zoom += 0.03;
        // With camZooming set, the zoom is left alone here. Otherwise these tweens undo the bump
        // in half a second; without them, repeated strikes would add up.
        if (!camZooming) {
            FlxTween::tween(camGame, {{"zoom", defaultCamZoom}}, 0.5);
            FlxTween::tween(camHUD, {{"zoom", 1.0}}, 0.5);
        }
    }
    if (ClientPrefs::flashing && halloweenWhite) {
        halloweenWhite->alpha = 0.4;
        // The flash rises from 0.4 to 0.5 in 0.075 seconds, then fades out between 0.15 and 0.4
        // seconds. The delay keeps the two tweens from driving alpha at the same time.
        FlxTween::tween(halloweenWhite, {{"alpha", 0.5}}, 0.075);
        FlxTween::tween(halloweenWhite, {{"alpha", 0.0}}, 0.25, {.startDelay = 0.15});
    }
}

// ---- the limo pole run
// --------------------------------------------------------------------------------------

void PlayState::killHenchmen() {
    // State 0 means idle, so a run that is still under way is neither restarted nor counted twice.
    if (ClientPrefs::lowQuality || !ClientPrefs::violence || curStage != "limo" || limoKillingState >= 1)
        return;
    if (limoMetalPole) {
        limoMetalPole->x = -400;
        limoMetalPole->visible = true;
    }
    if (limoLight) limoLight->visible = true;
    if (limoCorpse) limoCorpse->visible = false;
    if (limoCorpseTwo) limoCorpseTwo->visible = false;
    limoKillingState = 1;
    Achievements::henchmenDeath += 1;
    if (auto achieve = checkForAchievement({"roadkill_enthusiast"})) startAchievement(*achieve);
    FlxG::save.data.set("henchmenDeath", Achievements::henchmenDeath);
    FlxG::save.flush();
}

void PlayState::resetLimoKill() {
    if (curStage != "limo") return;
    for (const auto& prop : {limoMetalPole, limoLight, limoCorpse, limoCorpseTwo}) {
        if (!prop) continue;
        prop->x = -500;
        prop->visible = false;
    }
}

// ---- per frame
// ------------------------------------------------------------------------------------------------

void PlayState::stageUpdateBeforeScripts(double) {
    if (angryDad && dad) dad->playAnim("throwmic");
    if (curStage == "balada") {
        // Alpha is written on each frame, so a change made elsewhere lasts until the next call.
        // Dark gives the five layers 0 and balight 1; lit gives the reverse.
        const double lit = BaladaIsDark ? 0 : 1;
        for (const auto& layer : {fundo1, chao1, base1, luzes1, curti1})
            if (layer) layer->alpha = lit;
        if (balight) balight->alpha = 1 - lit;
    }
}

void PlayState::stageUpdateAfterScripts(double elapsed) {
    const double w = FlxG::width;
    if (curStage == "limo" && !ClientPrefs::lowQuality) {
        if (grpLimoParticles) {
            // A copy, since remove changes the group's own list during the loop. The copied
            // pointer also keeps the sprite alive until destroy has run.
            auto particles = grpLimoParticles->members;
            for (const auto& s : particles) {
                if (!s || !s->animation.finished()) continue;
                s->kill();
                grpLimoParticles->remove(s, true);
                s->destroy();
            }
        }
        auto dancers =
            grpLimoDancers ? grpLimoDancers->members : std::vector<std::shared_ptr<BackgroundDancer>>{};
        // killHenchmen sets state 1, in which the pole sweeps across. In 2 the limo rolls out to
        // the right, in 3 it drives back in, and in 4 it settles and the state returns to 0.
        switch (limoKillingState) {
        case 1:
            if (!limoMetalPole || !limoLight) break;
            limoMetalPole->x += 5000 * elapsed;
            limoLight->x = limoMetalPole->x - 180;
            if (limoCorpse) limoCorpse->x = limoLight->x - 50;
            if (limoCorpseTwo) limoCorpseTwo->x = limoLight->x + 35;
            for (size_t i = 0; i < dancers.size(); ++i) {
                const auto& d = dancers[i];
                // Dancer i is hit once the light passes 370 * i + 130, so at 130, 500, 870 and
                // 1240: the places the dancers have when bgLimo rests at -150. A hit moves the
                // dancer two screen widths right, so it fails the 1.5 width test and is not hit
                // again.
                if (!d || !(d->x < 1.5 * w) || !(limoLight->x > 370.0 * double(i) + 130)) continue;
                if (i == 0) {
                    FlxG::sound.play(Paths::sound("dancerdeath"), 0.5);
                    if (grpLimoParticles) spawnGore(*this, *d, " ");
                } else if (i == 1) {
                    if (limoCorpse) limoCorpse->visible = true;
                } else if (i == 2) {
                    if (limoCorpseTwo) limoCorpseTwo->visible = true;
                } else if (i == 3) {
                    if (grpLimoParticles) spawnGore(*this, *d, " 2 ");
                }
                d->x += 2 * w;
            }
            if (limoMetalPole->x > 2 * w) {
                resetLimoKill();
                limoSpeed = 800;
                limoKillingState = 2;
            }
            break;
        case 2:
            if (!bgLimo) break;
            // Positive speed means leftwards. Starting from 800, the limo slips left for 0.2
            // seconds, then the speed turns negative and it accelerates out to the right.
            limoSpeed -= 4000 * elapsed;
            bgLimo->x -= limoSpeed * elapsed;
            if (bgLimo->x > 1.5 * w) {
                limoSpeed = 3000;
                limoKillingState = 3;
            }
            break;
        case 3:
            if (!bgLimo) break;
            limoSpeed -= 2000 * elapsed;
            // Braking from 3000 reaches this floor after one second. Without it the speed could
            // fall below zero and turn the limo round.
            if (limoSpeed < 1000) limoSpeed = 1000;
            bgLimo->x -= limoSpeed * elapsed;
            if (bgLimo->x < -275) {
                limoKillingState = 4;
                limoSpeed = 800;
            }
            break;
        case 4: {
            if (!bgLimo) break;
            // Closes a share of the gap: at 1/60 second t is 0.15, so -275 becomes -256.25. The
            // cap stops a long frame from overshooting. As the steps keep shrinking, the rounding
            // test below ends the approach and snaps to -150.
            const double t = std::clamp(elapsed * 9, 0.0, 1.0);
            bgLimo->x = bgLimo->x + (-150 - bgLimo->x) * t;
            if (std::floor(bgLimo->x + 0.5) == -150) {
                bgLimo->x = -150;
                limoKillingState = 0;
            }
            break;
        }
        default:
            break;
        }
        // Tested after the switch, so the dancers rejoin the limo on the very frame state 3
        // begins. In state 2 they stay where the hit put them.
        if (limoKillingState > 2 && bgLimo)
            for (size_t i = 0; i < dancers.size(); ++i)
                if (dancers[i]) dancers[i]->x = bgLimo->x + 370.0 * double(i) + 280;
    } else if (curStage == "mall") {
        // The cheer fires once, when the countdown crosses zero; at 0 this test keeps it idle
        // until heyTimer is set again.
        if (heyTimer > 0) {
            heyTimer -= elapsed;
            if (heyTimer <= 0) {
                if (bottomBoppers) bottomBoppers->dance(true);
                heyTimer = 0;
            }
        }
    } else if (curStage == "philly") {
        if (trainMoving) {
            trainFrameTiming += elapsed;
            // Leftover time is dropped rather than carried over, so at 60 frames a second the
            // train steps on every third frame, 20 times a second.
            if (trainFrameTiming >= 1.0 / 24.0) {
                updateTrainPos();
                trainFrameTiming = 0;
            }
        }
        // The range test guards the index below. Crochet is in milliseconds: at 600 the light
        // loses 0.6 * 1.5 = 0.9 alpha per second.
        if (phillyCityLights && curLight >= 0 && curLight < phillyCityLights->length())
            if (auto lit = phillyCityLights->members[size_t(curLight)])
                lit->alpha -= (Conductor::crochet / 1000) * FlxG::elapsed * 1.5;
    } else if (curStage == "schoolEvil") {
        if (!ClientPrefs::lowQuality && bgGhouls && bgGhouls->animation.finished()) bgGhouls->visible = false;
    }
}
