#pragma once
#include "shell/MusicBeatSubstate.h"

#include <memory>
#include <string>
#include <vector>

class Alphabet;
class AttachedText;

namespace options {

// The keyboard keys of the named actions: two slots per action, a wait for the next key, and a row
// that restores the defaults. The live controls take the new keys when the overlay is left.
class ControlsSubState : public MusicBeatSubstate {
    TALVI_REFLECT(ControlsSubState, MusicBeatSubstate)
  public:
    ControlsSubState();

    static int curSelected; // -1 until the first opening picks the first action row
    static bool curAlt;     // the second slot
    static std::string defaultKey;
    static void resetToDefaults();

    // One list per row: one string for a header, spacer or the reset row, (label, action) for an action.
    std::vector<std::vector<std::string>> optionShit;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::vector<std::shared_ptr<AttachedText>> grpInputs;
    std::vector<std::shared_ptr<AttachedText>> grpInputsAlt;
    bool rebindingKey = false;
    int nextAccept = 5;
    double bindingTime = 0;

    void update(double elapsed) override;
    bool unselectableCheck(int num, bool checkDefaultKey = false) const;
    void addBindTexts(const std::shared_ptr<Alphabet>& optionText, int num);
    void reloadKeys();
    void changeSelection(int change = 0);
    void changeAlt();
    int getInputTextNum() const;

    // The two slots of an action in the bindings, -1 where a slot has no key.
    static std::vector<int> slotsOf(const std::string& action);
    // A key into one slot; the other slot loses it when it held the same key.
    static std::vector<int> bound(std::vector<int> slots, bool alt, int key);

  private:
    void highlight();
    void browse();
    void waitForKey(double elapsed);
    std::shared_ptr<AttachedText> chosenText() const;
};

} // namespace options
