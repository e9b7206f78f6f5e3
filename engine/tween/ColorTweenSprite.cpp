/*
 * Builds and starts a colour tween on the global manager that writes to a sprite without keeping
 * it alive.
 */
#include "engine/display/FlxSprite.h"
#include "engine/tween/ColorTween.h"

std::shared_ptr<ColorTween> FlxTween::color(const std::shared_ptr<FlxSprite>& sprite, double duration,
                                            uint32_t from, uint32_t to, TweenOptions options) {
    std::weak_ptr<FlxSprite> weak = sprite;
    auto apply = [weak](uint32_t c) {
        auto s = weak.lock();
        if (!s || s->isDestroyed()) return;
        s->color = c;
        // The top byte drives alpha: 0x80 gives 128 / 255, about 0.502.
        s->alpha = ((c >> 24) & 0xFF) / 255.0;
    };
    // For a null sprite this stays empty, and the tween then runs its full time without a target.
    std::weak_ptr<const void> life;
    if (sprite) life = sprite;
    auto t = std::make_shared<ColorTween>(&globalManager, duration, from, to, std::move(options),
                                          std::move(apply), std::move(life));
    t->start();
    return t;
}
