#pragma once
#include "shell/MusicBeatSubstate.h"

#include <memory>
#include <vector>

class Alphabet;
class ColorSwap;
class FlxSprite;

namespace options {

// Hue, saturation and brightness of the four note lanes, edited in the setting at once and shown
// on each lane's arrow.
class NotesSubState : public MusicBeatSubstate {
    TALVI_REFLECT(NotesSubState, MusicBeatSubstate)
  public:
    NotesSubState();

    static int curSelected;  // lane
    static int typeSelected; // 0 hue, 1 saturation, 2 brightness
    static void resetToDefaults();

    std::shared_ptr<FlxTypedGroup<Alphabet>> grpNumbers; // lane L, component C at 3 L + C
    std::shared_ptr<FlxTypedGroup<FlxSprite>> grpNotes;
    std::vector<std::shared_ptr<ColorSwap>> shaderArray;
    double curValue = 0;
    double holdTime = 0;
    int nextAccept = 5;
    std::shared_ptr<FlxSprite> blackBG;
    std::shared_ptr<Alphabet> hsbText;
    int posX = 230;
    bool changingNote = false;

    void changeSelection(int change = 0);
    void changeType(int change = 0);
    void resetValue(int selected, int type);
    void updateValue(double change = 0);
    void update(double elapsed) override;

    // The limit of a component: 180 for hue, 100 for the others.
    static int limitOf(int type) { return type == 0 ? 180 : 100; }
    // The drawing offset of a number text with that many letters.
    static double numberOffset(int letters, bool negative) {
        return (letters * 40 - 40) * 0.5 + (negative ? 10 : 0);
    }

  private:
    int& stored(int lane, int type);
    void applyShader(int lane, int type, int value);
    void highlightNumber();
};

} // namespace options
