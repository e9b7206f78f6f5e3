/*
 * Runs the rows of an option menu: moving the selection, stepping or toggling values, and
 * resetting them all. Values live behind each option, so a change is written through it and the
 * row's text or checkbox is then refreshed from what was stored. A held key builds on the number
 * left by the last press, which is why a press must come before the hold.
 */
#include "shell/OptionList.h"

#include "engine/core/FlxG.h"
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/HostRules.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cmath>
#include <string>

using talvi::Dynamic;

namespace optionlist {

// Halves go towards positive infinity: with 0 decimals 2.5 gives 3 and -2.5 gives -2.
double List::roundHalfUp(double value, int decimals) {
    double f = std::pow(10.0, decimals);
    return std::floor(value * f + 0.5) / f;
}

void List::playSound(const char* name) {
    FlxG::sound.play(Paths::sound(name));
}

// Held steps are silent, so a hold past 0.5 gets its one sound here.
void List::clearHold() {
    if (holdTime > 0.5) playSound("scrollMenu");
    holdTime = 0;
}

// Needs at least one row, as the chosen index is used directly. A change of 0 just refreshes the
// highlight.
void List::select(int change) {
    curSelected = menukit::wrap(curSelected + change, int(optionsArray.size()));
    Alphabet::highlightRows(*grpOptions, curSelected);
    for (auto& text : grpTexts->members)
        if (text) text->alpha = text->ID == curSelected ? 1.0 : 0.6;
    curOption = optionsArray[size_t(curSelected)];
}

void List::reloadCheckboxes() {
    for (auto& box : checkboxGroup->members) {
        if (!box || box->ID < 0 || box->ID >= int(optionsArray.size())) continue;
        box->set_daValue(optionsArray[size_t(box->ID)]->getValue() == Dynamic(true));
    }
}

void List::updateTextFrom(Option& option) {
    option.set_text(option.shownText());
}

namespace {
// A limit that is not a number, null included, sets no bound.
std::optional<double> limit(const Dynamic& v) {
    return v.isNumber() ? std::optional<double>(v.asFloat()) : std::nullopt;
}
} // namespace

void List::step(Option& option, bool pressed, bool left, double elapsed) {
    const std::string type = option.get_type();
    auto bound = [&](double v) {
        if (auto lo = limit(option.minValue); lo && v < *lo) return *lo;
        if (auto hi = limit(option.maxValue); hi && v > *hi) return *hi;
        return v;
    };
    auto rounded = [&](double v) { return roundHalfUp(v, type == "int" ? 0 : option.decimals); };
    auto write = [&](double v) { option.setValue(type == "int" ? Dynamic(talvi::toInt32(v)) : Dynamic(v)); };
    if (pressed) {
        if (type == "string") {
            const int count = option.options ? int(option.options->size()) : 0;
            if (count > 0) {
                option.curOption = menukit::wrap(option.curOption + (left ? -1 : 1), count);
                option.setValue(Dynamic((*option.options)[size_t(option.curOption)]));
            }
        } else {
            const double step = option.changeValue.isNumber() ? option.changeValue.asFloat() : 0;
            holdValue = rounded(bound(option.getValue().asFloat() + (left ? -step : step)));
            write(holdValue);
        }
    } else if (type != "string") {
        // The unrounded value is kept so that small steps add up: at 0.4 a frame, an int at 10
        // goes through 10.4 and 10.8 and is written as 10, then 11.
        holdValue = bound(holdValue + option.scrollSpeed * elapsed * (left ? -1 : 1));
        write(rounded(holdValue));
    } else {
        return;
    }
    updateTextFrom(option);
    option.change();
    if (pressed) playSound("scrollMenu");
}

void List::toggle(Option& option) {
    playSound("scrollMenu");
    // Any value other than true counts as off, so toggling it writes true.
    option.setValue(Dynamic(!(option.getValue() == Dynamic(true))));
    option.change();
    reloadCheckboxes();
}

void List::resetAll() {
    for (auto& o : optionsArray) {
        o->setValue(o->defaultValue);
        if (o->get_type() != "bool") {
            if (o->get_type() == "string") {
                // -1 marks a text outside the list; the next step right then lands on entry 0.
                o->curOption = -1;
                if (o->options) {
                    std::string text = o->getValue().toString();
                    auto it = std::find(o->options->begin(), o->options->end(), text);
                    if (it != o->options->end()) o->curOption = int(it - o->options->begin());
                }
            }
            updateTextFrom(*o);
        }
        o->change();
    }
    playSound("cancelMenu");
    // Bool rows get no text update in the loop; their boxes are refreshed together once all values
    // are back.
    reloadCheckboxes();
}

} // namespace optionlist
