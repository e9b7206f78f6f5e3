/*
 * Builds the receptor sprite of one lane and switches its animation and colour. The constructor
 * loads the skin and registers the animations, postAddedToGroup then plays "static" and moves the
 * sprite to its place, and playAnim handles each later change. The sprite draws with the shader of
 * its colorSwap, so changing colorSwap recolours it. A positive resetAnim is a countdown that
 * update runs down before returning to "static".
 */
#include "content/StrumNote.h"

#include "content/Note.h"
#include "play/PlayState.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/dyn/HostRules.h"
#include "engine/dyn/Reflect.h"

#include <cmath>
#include <cstdlib>
#include <variant>

using talvi::Dynamic;

namespace {
struct LanePrefixes {
    const char* statik;
    const char* pressed;
    const char* confirm;
};
// Indexed by lane, so the order left, down, up, right must match lanes 0 to 3.
constexpr LanePrefixes lanePrefixes[] = {
    {"arrowLEFT", "left press", "left confirm"},
    {"arrowDOWN", "down press", "down confirm"},
    {"arrowUP", "up press", "up confirm"},
    {"arrowRIGHT", "right press", "right confirm"},
};
} // namespace

StrumNote::StrumNote(double x_, double y_, int leData, int player_) : FlxSprite(x_, y_) {
    colorSwap = std::make_shared<ColorSwap>();
    shader = colorSwap->shader;
    player = player_;
    noteData = leData;

    std::string skin = "NOTE_assets";
    const Dynamic& chartSkin = PlayState::SONG.get("arrowSkin");
    // An empty or one-character skin name counts as none and keeps the default.
    if (chartSkin.isString() && talvi::textLength(*chartSkin.stringPtr()) > 1) skin = *chartSkin.stringPtr();

    // A negative leData picks the animations of its absolute value, so -2 uses lane 2, while
    // noteData keeps the sign.
    int lane = std::abs(leData);
    if (PlayState::isPixelStage) {
        auto src = Paths::image("pixelUI/" + skin);
        // The first load only serves to measure the image. It is then loaded again as a grid of
        // four columns and five rows, so a 68 by 85 image gives frames of 17 by 17.
        loadGraphic(src);
        double w = width / 4, h = height / 5;
        loadGraphic(src, true, int(std::floor(w)), int(std::floor(h)));
        animation.add("green", {6});
        animation.add("red", {7});
        animation.add("blue", {5});
        animation.add("purple", {4});
        antialiasing = false;
        setGraphicSize(int(width * PlayState::daPixelZoom));
        // Each row of the grid holds one frame per lane. Lane 1 gets frame 1 for "static", 5 and 9
        // for "pressed", 13 and 17 for "confirm".
        if (lane <= 3) {
            animation.add("static", {lane});
            animation.add("pressed", {lane + 4, lane + 8}, 12, false);
            animation.add("confirm", {lane + 12, lane + 16}, 24, false);
        }
    } else {
        setFrames(Paths::getSparrowAtlas(skin));
        animation.addByPrefix("green", "arrowUP");
        animation.addByPrefix("blue", "arrowDOWN");
        animation.addByPrefix("purple", "arrowLEFT");
        animation.addByPrefix("red", "arrowRIGHT");
        antialiasing = ClientPrefs::globalAntialiasing;
        setGraphicSize(int(width * 0.7));
        if (lane <= 3) {
            const auto& p = lanePrefixes[lane];
            animation.addByPrefix("static", p.statik);
            animation.addByPrefix("pressed", p.pressed, 24, false);
            animation.addByPrefix("confirm", p.confirm, 24, false);
        }
    }
    // Must follow setGraphicSize, so that the hitbox matches the scaled sprite.
    updateHitbox();
    scrollFactor.set(0, 0);
}

void StrumNote::postAddedToGroup() {
    playAnim("static");
    // The shifts add to the current x, so a second call would move the receptor again. With a
    // screen width of 1280, player 1 in lane 2 moves by two swagWidth plus 50 plus 640.
    x += Note::swagWidth * noteData;
    x += 50;
    x += (FlxG::width / 2.0) * player;
    ID = noteData;
}

void StrumNote::playAnim(const std::string& anim, bool force) {
    animation.play(anim, force);
    centerOffsets();
    centerOrigin();
    // Tests the animation that is current after the play call, not the name asked for. At rest or
    // without an animation the colour shift is zero.
    if (!animation.curAnim || animation.curAnim->name == "static") {
        colorSwap->set(0, 0, 0);
        return;
    }
    // noteData 6 uses row 2. A negative noteData can give a negative remainder, which at() answers
    // with 0, as it does for a missing row or column.
    int row = noteData % 4;
    auto at = [row](size_t i) -> double {
        const auto& rows = ClientPrefs::arrowHSV;
        if (row < 0 || static_cast<size_t>(row) >= rows.size() || i >= rows[size_t(row)].size()) return 0;
        return rows[size_t(row)][i];
    };
    // Stored values of 90, -50 and 20 become 0.25, -0.5 and 0.2.
    colorSwap->set(at(0) / 360, at(1) / 100, at(2) / 100);
}

void StrumNote::update(double elapsed) {
    if (resetAnim > 0) {
        // With 0.15 left and two steps of 0.1, the second step passes zero, plays "static" and
        // sets the timer to exactly 0, which stops the countdown.
        resetAnim -= elapsed;
        if (resetAnim <= 0) {
            playAnim("static");
            resetAnim = 0;
        }
    }
    if (animation.curAnim && animation.curAnim->name == "confirm" && !PlayState::isPixelStage) centerOrigin();
    FlxSprite::update(elapsed);
}

void StrumNote::registerType(talvi::TypeBuilder<StrumNote>& type) {
    type.name("StrumNote").flags(0);
    type.field("colorSwap", &StrumNote::colorSwap)
        .field("resetAnim", &StrumNote::resetAnim)
        .field("noteData", &StrumNote::noteData)
        .field("direction", &StrumNote::direction)
        .field("player", &StrumNote::player)
        .method("postAddedToGroup", &StrumNote::postAddedToGroup)
        .method("playAnim", &StrumNote::playAnim);
}
