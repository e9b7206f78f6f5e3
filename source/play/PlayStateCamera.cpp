// The camera target per chart section, the tutorial's zoom tweens, the snap and the music fade stop.
#include "play/PlayState.h"

#include "content/Boyfriend.h"
#include "content/Character.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTween.h"
#include "engine/tween/VarTween.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {
double offsetAt(const std::vector<double>& pair, size_t i) {
    return i < pair.size() ? pair[i] : 0.0;
}
// The song's path name is "tutorial" (asked on every section: compared in place).
bool isTutorial() {
    const talvi::Dynamic& song = PlayState::SONG.get("song");
    const std::string* name = song.isString() ? song.stringPtr() : nullptr;
    if (!name) return Paths::formatToSongPath(song.toString()) == "tutorial";
    constexpr std::string_view path = "tutorial";
    return name->size() == path.size() &&
           std::equal(name->begin(), name->end(), path.begin(), [](char c, char p) {
               return (c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)))) == p;
           });
}
} // namespace

void PlayState::moveCameraSection(int id) {
    const auto sections = SONG.get("notes");
    if (!sections.isArray() || id < 0 || size_t(id) >= sections.size()) return;
    const auto section = sections.at(size_t(id));
    if (section.isNullish()) return;
    if (section.get("gfSection").asBool()) {
        if (gf && camFollow) {
            const auto mid = gf->getMidpoint();
            camFollow->set(mid.x + offsetAt(gf->cameraPosition, 0), mid.y + offsetAt(gf->cameraPosition, 1));
        }
        tweenCamIn();
        callOnLuas("onMoveCamera", {"gf"});
        return;
    }
    if (!section.get("mustHitSection").asBool()) {
        moveCamera(true);
        callOnLuas("onMoveCamera", {"dad"});
    } else {
        moveCamera(false);
        callOnLuas("onMoveCamera", {"boyfriend"});
    }
}

// The player's target on the stages that shift it.
FlxPoint PlayState::playerCameraTarget(const FlxPoint& mid, const std::string& stage) {
    FlxPoint p(mid.x - 100, mid.y - 100);
    if (stage == "limo") {
        p.x = mid.x - 300;
    } else if (stage == "mall") {
        p.y = mid.y - 200;
    } else if (stage == "school" || stage == "schoolEvil") {
        p.x = mid.x - 200;
        p.y = mid.y - 200;
    }
    return p;
}

void PlayState::moveCamera(bool isDad) {
    if (!camFollow) return;
    if (isDad) {
        if (dad) {
            const auto mid = dad->getMidpoint();
            camFollow->set(mid.x + 150 + offsetAt(dad->cameraPosition, 0),
                           mid.y - 100 + offsetAt(dad->cameraPosition, 1));
        }
        tweenCamIn();
        return;
    }
    if (boyfriend) {
        const auto p = playerCameraTarget(boyfriend->getMidpoint(), curStage);
        camFollow->set(p.x - offsetAt(boyfriend->cameraPosition, 0),
                       p.y + offsetAt(boyfriend->cameraPosition, 1));
    }
    if (isTutorial() && !cameraTwn && camGame && camGame->zoom != 1) startCamTween(0.8);
}

void PlayState::tweenCamIn() {
    if (isTutorial() && !cameraTwn && camGame && camGame->zoom != 1.3) startCamTween(0.7);
}

void PlayState::startCamTween(double zoom) {
    // A callback without captures is kept inside its function object: a section's tween allocates
    // nothing. Tweens end with their screen, so the screen of the moment is the one that made it.
    cameraTwn = FlxTween::tween(camGame, {{"zoom", zoom}}, Conductor::stepCrochet * 4 / 1000,
                                {.ease = FlxEase::elasticInOut, .onComplete = [](FlxTween&) {
                                     if (auto s = PlayState::instance.lock()) s->cameraTwn.reset();
                                 }});
}

void PlayState::snapCamFollowToPos(double x, double y) {
    if (camFollow) camFollow->set(x, y);
    if (camFollowPos) camFollowPos->setPosition(x, y);
}

void PlayState::cancelFadeTween() {
    // Without a music track there is no fade to end.
    auto& music = FlxG::sound.music;
    if (!music) return;
    if (music->fadeTween) music->fadeTween->cancel();
    music->fadeTween.reset();
}
