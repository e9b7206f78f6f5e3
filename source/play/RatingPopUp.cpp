/*
 * Shows a hit's judgement and combo digits with sprites from a pool that is kept between hits.
 * preload fills the picture cache and the pool ahead of time; show takes an idle entry for each
 * piece, resets it, gives it a place and a push, and hands it to the insert hook. update then
 * counts down each busy entry's delay and fade, calls the remove hook for those that were
 * inserted, and frees the entry for a later show. An entry keeps its key while idle, so the same
 * picture can be shown again without setting its frames anew.
 */
#include "play/RatingPopUp.h"

#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/display/BitmapData.h"
#include "engine/display/FlxFramesCollection.h"
#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxSprite.h"

#include <cmath>

RatingPopUp::RatingPopUp(Hook insert, Hook remove) : insert_(std::move(insert)), remove_(std::move(remove)) {}
RatingPopUp::~RatingPopUp() = default;

// Only the last four digits survive: 57 gives 0, 5, 7 and 12345 gives 2, 3, 4, 5. The return value
// says how many places of out were filled.
int RatingPopUp::digitsOf(int combo, int out[4]) {
    int n = 0;
    if (combo >= 1000) out[n++] = (combo / 1000) % 10;
    out[n++] = (combo / 100) % 10;
    out[n++] = (combo / 10) % 10;
    out[n++] = combo % 10;
    return n;
}

std::shared_ptr<FlxFramesCollection> RatingPopUp::frames(const std::string& key) {
    for (const auto& p : pictures_)
        if (p.key == key) return p.frames;
    // Looked up once per image: a missing one stays missing (and shows nothing).
    auto g = Paths::image(key).load();
    // Made a texture now, with the screen, rather than on the hit that first shows it.
    if (g && g->bitmap) g->bitmap->textureRegion(); // as a draw would, its page too
    pictures_.push_back({key, g, g ? FlxFramesCollection::fromGraphic(g) : nullptr});
    return pictures_.back().frames;
}

// The result refers to key_, which the next call overwrites, so use or copy it before then. On a
// pixel look "sick" becomes "pixelUI/sick-pixel".
const std::string& RatingPopUp::keyOf(const Style& style, const char* name) {
    key_.assign(style.pixel ? "pixelUI/" : "").append(name).append(style.pixel ? "-pixel" : "");
    return key_;
}

void RatingPopUp::preload(const Style& style) {
    static const char* const names[] = {"sick", "good", "bad",  "shit", "num0", "num1", "num2",
                                        "num3", "num4", "num5", "num6", "num7", "num8", "num9"};
    pictures_.reserve(pictures_.size() + std::size(names));
    for (const char* n : names)
        frames(keyOf(style, n));
    // Sprites for the hits of a dense stretch (a judgement and three digits each, each shown for a
    // beat and its fade), made now.
    pool_.reserve(64);
    // Tops the pool up to 32 rather than adding 32, so preloading a second look makes no more
    // sprites.
    while (pool_.size() < 32) {
        pool_.push_back({});
        pool_.back().sprite = std::make_shared<FlxSprite>();
    }
}

// Prefers an idle entry that already has this picture, then the first idle one, and grows the pool
// only when all are busy. The pointer holds only until the pool next grows.
RatingPopUp::Live* RatingPopUp::take(const std::string& key) {
    Live* spare = nullptr;
    for (auto& l : pool_) {
        if (l.busy) continue;
        if (l.key == key) return &l;
        if (!spare) spare = &l;
    }
    if (spare) return spare;
    pool_.push_back({});
    return &pool_.back();
}

void RatingPopUp::show(const std::string& judgement, int combo, const Style& style) {
    // Entries 0 and 1 shift the judgement, 2 and 3 the digits; absent ones count as 0. The y
    // values are subtracted, so a positive one moves the sprite up.
    auto offset = [&](size_t i) { return i < style.comboOffset.size() ? style.comboOffset[i] : 0; };

    // Returns null when the picture is missing, and that piece alone is left out.
    auto start = [&](const std::string& key, double delay) -> Live* {
        auto f = frames(key);
        if (!f) return nullptr;
        Live* l = take(key);
        if (!l->sprite) l->sprite = std::make_shared<FlxSprite>();
        auto& s = *l->sprite;
        if (l->key != key) {
            s.setFrames(std::move(f));
            l->key = key;
        }
        s.revive();
        s.alpha = 1;
        // A reused sprite still has the size of its last showing. Scale and hitbox go back to the
        // picture's own size first, because the centring here and the width factors applied later
        // both start from it.
        s.scale.set(1, 1);
        s.updateHitbox();
        s.velocity.set(0, 0);
        s.acceleration.set(0, 0);
        s.screenCenter();
        s.visible = !style.hidden;
        l->busy = true;
        l->shown = false;
        l->delay = delay;
        l->fade = 0.2;
        return l;
    };

    // One beat in seconds before the fade: a crochet of 500 waits 0.5 s here, and the digits wait
    // 1 s.
    if (Live* r = start(keyOf(style, judgement.c_str()), style.crochet * 0.001)) {
        auto& s = *r->sprite;
        s.x = style.anchorX - 40;
        s.y -= 60;
        s.acceleration.y = 550;
        s.velocity.y -= FlxG::random.int_(140, 175);
        s.velocity.x -= FlxG::random.int_(0, 10);
        s.x += offset(0);
        s.y -= offset(1);
        r->shown = true;
        insert_(r->sprite);
        if (!style.pixel) {
            s.setGraphicSize(std::trunc(s.width * 0.7));
            s.antialiasing = style.antialiasing;
        } else {
            s.setGraphicSize(std::trunc(s.width * style.pixelZoom * style.pixelJudgementScale));
        }
        s.updateHitbox();
    }

    int digits[4];
    const int count = digitsOf(combo, digits);
    for (int k = 0; k < count; ++k) {
        const char name[] = {'n', 'u', 'm', char('0' + digits[k]), 0};
        Live* d = start(keyOf(style, name), style.crochet * 0.002);
        if (!d) continue;
        auto& s = *d->sprite;
        // Digits stand 43 pixels apart; with an anchor of 448 they start at 358, 401 and 444
        // before the offset.
        s.x = style.anchorX + 43.0 * k - 90;
        s.y += 80;
        s.x += offset(2);
        s.y -= offset(3);
        if (!style.pixel) {
            s.antialiasing = style.antialiasing;
            s.setGraphicSize(std::trunc(s.width * 0.5));
        } else {
            s.setGraphicSize(std::trunc(s.width * style.pixelZoom));
        }
        s.updateHitbox();
        s.acceleration.y = FlxG::random.int_(200, 300);
        s.velocity.y -= FlxG::random.int_(140, 160);
        s.velocity.x = FlxG::random.float_(-5, 5);
        // Combos of 1 to 9 show no digits. Their entries are still busy until the fade runs out,
        // but with shown false update does not call the remove hook for them.
        if (combo >= 10 || combo == 0) {
            d->shown = true;
            insert_(d->sprite);
        }
    }
}

void RatingPopUp::update(double elapsed) {
    for (auto& l : pool_) {
        if (!l.busy) continue;
        double step = elapsed;
        if (l.delay > 0) {
            l.delay -= step;
            if (l.delay > 0) continue;
            // With 0.010 s of delay left and a frame of 0.016 s, delay becomes -0.006 and the fade
            // loses 0.006, leaving 0.194 and an alpha of 0.97.
            step = -l.delay; // the rest of this frame already fades
        }
        l.fade -= step;
        l.sprite->alpha = std::max(0.0, l.fade / 0.2);
        if (l.fade > 0) continue;
        if (l.shown) remove_(l.sprite);
        l.sprite->kill();
        l.busy = l.shown = false;
    }
}
