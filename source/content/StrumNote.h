#pragma once
#include "content/ColorSwap.h"

#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>
#include <string>

// A receptor: the arrow at the end of a lane. "static" at rest in the skin's own colours, "pressed"
// and "confirm" in the lane's note colour.
class StrumNote : public FlxSprite {
    TALVI_REFLECT(StrumNote, FlxSprite)

    std::shared_ptr<ColorSwap> colorSwap;
    double resetAnim = 0; // seconds until "static" again; 0: none pending
    int noteData = 0;
    double direction = 30;
    int player = 0; // 0 the opponent's row, 1 the player's

    StrumNote(double x, double y, int leData, int player);

    // Call once right after adding the receptor to its row: plays "static" and moves it to its lane.
    void postAddedToGroup();
    void playAnim(const std::string& anim, bool force = false);
    void update(double elapsed) override;
};
