#pragma once
#include "engine/core/FlxPoint.h"
#include "engine/display/FlxSpriteGroup.h"
#include "shell/MusicBeatState.h"

#include <memory>
#include <optional>

class Alphabet;
class Character;
class FlxBar;
class FlxCamera;
class FlxText;
class FlxTween;

namespace options {

// Calibration over a looping track: where the rating and combo number stand (keys or mouse), and
// the note delay against the beat. Both settings change in place; the root menu saves them.
class NoteOffsetState : public MusicBeatState {
    TALVI_REFLECT(NoteOffsetState, MusicBeatState)
  public:
    NoteOffsetState() = default;

    std::shared_ptr<Character> boyfriend;
    std::shared_ptr<Character> gf;
    std::shared_ptr<FlxCamera> camHUD;
    std::shared_ptr<FlxCamera> camGame;
    std::shared_ptr<FlxCamera> camOther;
    std::shared_ptr<FlxText> coolText; // never shown: its x anchors the combo sprites
    std::shared_ptr<FlxSprite> rating;
    std::shared_ptr<FlxTypedSpriteGroup<FlxSprite>> comboNums;
    std::shared_ptr<FlxTypedGroup<FlxText>> dumbTexts;
    double barPercent = 0;
    int delayMin = 0;
    int delayMax = 500;
    std::shared_ptr<FlxSprite> timeBarBG;
    std::shared_ptr<FlxBar> timeBar;
    std::shared_ptr<FlxText> timeTxt;
    std::shared_ptr<Alphabet> beatText;
    std::shared_ptr<FlxTween> beatTween;
    std::shared_ptr<FlxText> changeModeText;
    double holdTime = 0;
    bool onComboMenu = true;
    std::optional<bool> holdingObjectType; // true: the combo number, false: the rating
    FlxPoint startMousePos;
    FlxPoint startComboOffset;
    std::shared_ptr<FlxTween> zoomTween;
    int lastBeatHit = -1;

    void create() override;
    void update(double elapsed) override;
    void beatHit() override;

    void createTexts();
    void reloadTexts();
    void repositionCombo();
    void updateMode();
    void updateNoteDelay();

    // A point on an object's box, edges included.
    static bool within(const FlxPoint& p, double x, double y, double width, double height);

  private:
    void comboInput();
    void delayInput(double elapsed);
    void leave();
};

} // namespace options
