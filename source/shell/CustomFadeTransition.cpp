/*
 * Covers or uncovers the screen by tweening one black gradient down while a solid black block is
 * kept against its opaque end. The constructor sizes and places both sprites and takes nextCamera,
 * create starts the tween, and update realigns the block. The end of a fade-in closes the
 * substate; the end of a fade-out runs the static finishCallback, which destroy also runs when a
 * fade-out is removed.
 */
#include "shell/CustomFadeTransition.h"

#include "engine/core/FlxG.h"
#include "engine/display/BitmapData.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxSprite.h"
#include "engine/tween/FlxTween.h"
#include "engine/tween/VarTween.h"

#include <algorithm>
#include <cmath>

std::function<void()> CustomFadeTransition::finishCallback;
std::shared_ptr<FlxCamera> CustomFadeTransition::nextCamera;

void CustomFadeTransition::resetToDefaults() {
    finishCallback = nullptr;
    nextCamera.reset();
}

CustomFadeTransition::Geometry CustomFadeTransition::geometry(double cameraZoom, int gameWidth,
                                                              int gameHeight) {
    // A script may leave the zoom NaN: the fade then covers the unzoomed screen.
    double zoom = std::isnan(cameraZoom) ? 1.0 : std::clamp(cameraZoom, 0.05, 1.0);
    // A zoomed-out camera shows more of the world, so the sprites grow to match: zoom 0.5 on a
    // 1280 by 720 game gives 2560 by 1440 and x = -640, which centres them. The lower zoom limit
    // also keeps this division away from zero.
    int width = int(gameWidth / zoom);
    int height = int(gameHeight / zoom);
    return {width, height, -(width - gameWidth) / 2.0};
}

namespace {
// A vertical black gradient, one colour per pixel row, alpha from `topAlpha` to `bottomAlpha`.
std::shared_ptr<FlxGraphic> blackGradient(int width, int height, double topAlpha, double bottomAlpha) {
    std::vector<uint32_t> rows(size_t(std::max(height, 1)));
    for (size_t i = 0; i < rows.size(); ++i) {
        // A single row has no span to divide by, so it takes the top alpha.
        double t = rows.size() > 1 ? double(i) / double(rows.size() - 1) : 0;
        // From 0 to 1 over three rows this gives alpha 0, 128 and 255.
        auto a = uint32_t(std::lround((topAlpha + (bottomAlpha - topAlpha) * t) * 255));
        rows[i] = a << 24;
    }
    return FlxGraphic::fromBitmapData(BitmapData::fromRows(width, height, std::move(rows)), true);
}
} // namespace

CustomFadeTransition::CustomFadeTransition(double duration, bool transIn)
    : isTransIn(transIn), duration_(duration) {
    double zoom = FlxG::camera ? FlxG::camera->zoom : 1;
    auto g = geometry(zoom, FlxG::width, FlxG::height);
    transGradient = std::make_shared<FlxSprite>();
    transGradient->loadGraphic(transIn ? blackGradient(g.width, g.height, 0, 1)
                                       : blackGradient(g.width, g.height, 1, 0));
    transGradient->scrollFactor = {0, 0};
    add(transGradient);
    transBlack = std::make_shared<FlxSprite>();
    // The extra 400 keeps the top covered when a fade-out ends: at height 720 the gradient stops
    // at y 770, so the block reaches from -350 to 770 instead of starting at 50.
    transBlack->makeGraphic(g.width, g.height + 400, 0xFF000000);
    transBlack->scrollFactor = {0, 0};
    add(transBlack);
    transGradient->x = transBlack->x = g.x;
    if (transIn) {
        // Once attached, the block starts at -400 and reaches down to the gradient's height, so a
        // fade-in begins with the screen covered.
        transGradient->y = transBlack->y - transBlack->height;
    } else {
        transGradient->y = -transGradient->height;
        transBlack->y = transGradient->y - transBlack->height + 50;
    }
    if (nextCamera) {
        transBlack->cameras = {nextCamera};
        transGradient->cameras = {nextCamera};
    }
    nextCamera = nullptr;
}

void CustomFadeTransition::create() {
    MusicBeatSubstate::create();
    // A second create must not start a second tween on the same sprite.
    if (built_) return;
    built_ = true;
    TweenOptions options;
    // A weak pointer, so that the tween's callback does not keep the substate alive; the callback
    // does nothing if the substate is gone or destroyed by then.
    std::weak_ptr<CustomFadeTransition> weakSelf = self<CustomFadeTransition>();
    if (isTransIn) {
        options.onComplete = [weakSelf](FlxTween&) {
            if (auto s = weakSelf.lock(); s && !s->isDestroyed()) s->close();
        };
        FlxTween::tween(transGradient, {{"y", transGradient->height + 50}}, duration_, options);
    } else {
        options.onComplete = [](FlxTween&) {
            // Read when the tween ends, so a callback set after create still counts.
            if (finishCallback) finishCallback();
        };
        leTween = FlxTween::tween(transGradient, {{"y", transGradient->height + 50}}, duration_, options);
    }
}

// Puts the block at the gradient's opaque end: below it for a fade-in, above it for a fade-out.
void CustomFadeTransition::attachBlock() {
    if (isTransIn)
        transBlack->y = transGradient->y + transGradient->height;
    else
        transBlack->y = transGradient->y - transBlack->height;
}

void CustomFadeTransition::update(double elapsed) {
    // Aligned before and after the base update, so the two sprites meet whether the gradient moved
    // before this call or during it.
    attachBlock();
    MusicBeatSubstate::update(elapsed);
    attachBlock();
}

void CustomFadeTransition::destroy() {
    // Without this check a second destroy would run finishCallback again.
    if (isDestroyed()) return;
    if (leTween) {
        // A fade-out removed before its end still switches: the screen must not be left half covered.
        if (finishCallback) finishCallback();
        leTween->cancel();
    }
    MusicBeatSubstate::destroy();
}

void CustomFadeTransition::registerType(talvi::TypeBuilder<CustomFadeTransition>& type) {
    using talvi::Dynamic;
    type.name("CustomFadeTransition")
        .field("isTransIn", &CustomFadeTransition::isTransIn)
        .field("transBlack", &CustomFadeTransition::transBlack)
        .field("transGradient", &CustomFadeTransition::transGradient)
        .property("leTween", [](CustomFadeTransition& t) { return Dynamic(t.leTween != nullptr); })
        .staticProperty(
            "finishCallback",
            [] {
                // Scripts get a wrapper that looks the callback up when called, so it runs
                // whatever is set at that moment, or nothing.
                return finishCallback ? Dynamic::function([](std::span<const Dynamic>) {
                    if (finishCallback) finishCallback();
                    return Dynamic();
                })
                                      : Dynamic();
            },
            [](const Dynamic& v) {
                // A function replaces the callback and null clears it; a value of another kind
                // leaves it as it was.
                if (v.isFunction())
                    finishCallback = [v] { v.call({}); };
                else if (v.isNull())
                    finishCallback = nullptr;
            })
        .staticField("nextCamera", &nextCamera);
}
