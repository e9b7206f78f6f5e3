#pragma once
#include "shell/Alphabet.h"

// Sprite-letter text that follows another sprite at a fixed offset.
class AttachedText : public Alphabet {
    TALVI_REFLECT(AttachedText, Alphabet)
  public:
    AttachedText(const std::string& text = "", double offsetX = 0, double offsetY = 0, bool bold = false,
                 double scale = 1);

    double offsetX = 0;
    double offsetY = 0;
    std::shared_ptr<FlxSprite> sprTracker;
    bool copyVisible = true;
    bool copyAlpha = false;

    void update(double elapsed) override;
};
