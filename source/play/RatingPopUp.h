#pragma once
// The judgement and combo digits a player hit pops up in the game world: they jump, fall and fade
// after one beat (the judgement) or two (the digits). Sprites are kept and reused, so a hit in
// steady play makes none; the screen that shows them gives where they go in and the look.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FlxFramesCollection;
class FlxGraphic;
class FlxSprite;

class RatingPopUp {
  public:
    struct Style {
        double anchorX = 448; // 0.35 of the game width
        bool pixel = false;
        double pixelZoom = 6;
        double pixelJudgementScale = 0.85; // of the zoomed width, on a pixel stage
        bool hidden = false;               // made and timed, but not seen
        std::vector<int> comboOffset;
        bool antialiasing = true;
        double crochet = 500; // ms per beat, for the fades
    };
    // `insert` puts a shown sprite into the screen; `remove` takes it out again.
    using Hook = std::function<void(const std::shared_ptr<FlxSprite>&)>;
    RatingPopUp(Hook insert, Hook remove);
    ~RatingPopUp();

    // The digits of a combo, in the order shown: three at least, a fourth from 1000 on.
    static int digitsOf(int combo, int out[4]);

    void show(const std::string& judgement, int combo, const Style& style);
    // Loads the judgement and digit pictures of that look now (with the screen), so that no hit
    // loads one.
    void preload(const Style& style);
    // Fades and retires what was shown; the sprites' motion is their own update.
    void update(double elapsed);

    struct Live {
        std::shared_ptr<FlxSprite> sprite;
        std::string key;
        double delay = 0, fade = 0.2; // seconds before the fade starts; of the fade left
        bool shown = false, busy = false;
    };
    const std::vector<Live>& sprites() const { return pool_; }

  private:
    Live* take(const std::string& key);
    // The picture of a key as a sprite's frames, looked up once; null when it is missing.
    std::shared_ptr<FlxFramesCollection> frames(const std::string& key);
    // prefix + name + suffix of the look, in a kept buffer.
    const std::string& keyOf(const Style& style, const char* name);

    struct Picture {
        std::string key;
        std::shared_ptr<FlxGraphic> graphic; // keeps the cache entry
        std::shared_ptr<FlxFramesCollection> frames;
    };
    Hook insert_, remove_;
    std::vector<Live> pool_;
    std::vector<Picture> pictures_;
    std::string key_;
};
