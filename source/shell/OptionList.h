#pragma once
// The one engine of option lists (the settings pages and the gameplay modifiers): selection, the
// check boxes, value stepping with holds, the value texts and the reset. The menus differ only in
// where an option keeps its value, which the option itself says (Option::Store).
#include "shell/Alphabet.h"
#include "shell/AttachedText.h"
#include "shell/CheckboxThingie.h"
#include "shell/Option.h"

#include <memory>
#include <vector>

namespace optionlist {

using options::Option;

// The fields both menus hold, and the walk over them.
struct List {
    std::shared_ptr<Option> curOption;
    int curSelected = 0;
    std::vector<std::shared_ptr<Option>> optionsArray;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::shared_ptr<FlxTypedGroup<CheckboxThingie>> checkboxGroup;
    std::shared_ptr<FlxTypedGroup<AttachedText>> grpTexts;
    int nextAccept = 5;
    double holdTime = 0;
    double holdValue = 0;

    // Half up to whole units, or to `decimals` places.
    static double roundHalfUp(double value, int decimals);
    static void playSound(const char* name);

    // The end of a hold: its sound once it moved values.
    void clearHold();
    // Moves the selection (coming round at the ends) and lights the selected row and its value text.
    void select(int change);
    void reloadCheckboxes();
    // The option's value text into its child.
    void updateTextFrom(Option& option);
    // One step of a value by a press (`pressed`) or by a hold; the text is refreshed and the option's
    // change runs.
    void step(Option& option, bool pressed, bool left, double elapsed);
    // Every value back to its default, with the texts, the check boxes and the cancel sound.
    void resetAll();

    // The keys of a frame once the list takes input: accept toggles a check box, left and right step
    // a value (holding past half a second keeps it moving), reset puts every value back.
    template <class Keys> void keys(const Keys& controls, double elapsed) {
        if (nextAccept > 0) return;
        auto& option = *curOption;
        if (option.get_type() == "bool") {
            if (controls.ACCEPT()) toggle(option);
        } else if (controls.UI_LEFT() || controls.UI_RIGHT()) {
            const bool pressed = controls.UI_LEFT_P() || controls.UI_RIGHT_P();
            if (holdTime > 0.5 || pressed) step(option, pressed, controls.UI_LEFT(), elapsed);
            if (option.get_type() != "string") holdTime += elapsed;
        } else if (controls.UI_LEFT_R() || controls.UI_RIGHT_R()) {
            clearHold();
        }
        if (controls.RESET()) resetAll();
    }

  private:
    void toggle(Option& option);
};

} // namespace optionlist
