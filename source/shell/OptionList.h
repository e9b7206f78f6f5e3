#pragma once
// The one engine of option lists (the settings pages and the gameplay modifiers): selection, the
// check boxes, value stepping with holds and the value text. The menus differ only in where an
// option keeps its value, which the option type itself says (getValue / setValue); the kind, limits
// and step are read through the small readers below, so both option types fit.
#include "shell/Alphabet.h"
#include "shell/AttachedText.h"
#include "shell/CheckboxThingie.h"
#include "shell/CoolUtil.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include "engine/core/FlxG.h"
#include "engine/sound/FlxSoundFrontEnd.h"

#include "engine/dyn/Dynamic.h"
#include "engine/dyn/HostRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace optionlist {

// The kind a type text reads as: "fl", "integer", "str" (any case, spaces around) name "float",
// "int", "string"; the known kinds keep the text as given; anything else is "bool".
inline std::string kindWord(const std::string& given) {
    std::string t = CoolUtil::trim(given);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (t == "fl") return "float";
    if (t == "integer") return "int";
    if (t == "str") return "string";
    if (t == "float" || t == "int" || t == "percent" || t == "string") return given;
    return "bool";
}

// What a percent option starts with: shown as "%v%", stepped by hundredths between 0 and 1.
template <class Opt> void percentDefaults(Opt& option) {
    option.displayFormat = "%v%";
    option.changeValue = 0.01;
    option.minValue = 0;
    option.maxValue = 1;
    option.scrollSpeed = 0.5;
    option.decimals = 2;
}

inline std::optional<double> limit(const std::optional<double>& v) {
    return v;
}
inline std::optional<double> limit(const talvi::Dynamic& v) {
    return v.isNumber() ? std::optional<double>(v.asFloat()) : std::nullopt;
}
inline double amount(double v) {
    return v;
}
inline double amount(const talvi::Dynamic& v) {
    return v.isNumber() ? v.asFloat() : 0;
}
template <class Opt> std::string kindOf(Opt& option) {
    if constexpr (requires { option.get_type(); })
        return option.get_type();
    else
        return option.getType();
}

// The display format with "%v" the value (x100 for percent) and "%d" the default.
template <class Opt> std::string shownText(Opt& option) {
    std::string text = option.displayFormat;
    talvi::Dynamic value = option.getValue();
    if (kindOf(option) == "percent" && value.isNumber())
        value = value.isInt() ? talvi::Dynamic(value.asInt() * 100) : talvi::Dynamic(value.asFloat() * 100);
    auto replaceAll = [&text](const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replaceAll("%v", Opt::numberText(value));
    replaceAll("%d", Opt::numberText(option.defaultValue));
    return text;
}

// The fields both menus hold, and the walk over them.
template <class Opt> struct List {
    std::shared_ptr<Opt> curOption;
    int curSelected = 0;
    std::vector<std::shared_ptr<Opt>> optionsArray;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::shared_ptr<FlxTypedGroup<CheckboxThingie>> checkboxGroup;
    std::shared_ptr<FlxTypedGroup<AttachedText>> grpTexts;
    int nextAccept = 5;
    double holdTime = 0;
    double holdValue = 0;

    // Half up to whole units, or to `decimals` places.
    static double roundHalfUp(double value, int decimals) {
        double f = std::pow(10.0, decimals);
        return std::floor(value * f + 0.5) / f;
    }
    static void playSound(const char* name) { FlxG::sound.play(Paths::sound(name)); }

    // The end of a hold: its sound once it moved values.
    void clearHold() {
        if (holdTime > 0.5) playSound("scrollMenu");
        holdTime = 0;
    }

    // Moves the selection (coming round at the ends) and lights the selected row and its value text.
    void select(int change) {
        curSelected = menukit::wrap(curSelected + change, int(optionsArray.size()));
        Alphabet::highlightRows(*grpOptions, curSelected);
        for (auto& text : grpTexts->members)
            if (text) text->alpha = text->ID == curSelected ? 1.0 : 0.6;
        curOption = optionsArray[size_t(curSelected)];
    }

    void reloadCheckboxes() {
        for (auto& box : checkboxGroup->members) {
            if (!box || box->ID < 0 || box->ID >= int(optionsArray.size())) continue;
            box->set_daValue(optionsArray[size_t(box->ID)]->getValue() == talvi::Dynamic(true));
        }
    }

    // One step of a value by a press (`pressed`) or by a hold; the text is refreshed by `show` and the
    // option's change runs.
    template <class ShowText>
    void step(Opt& option, bool pressed, bool left, double elapsed, ShowText&& show) {
        const std::string type = kindOf(option);
        auto bound = [&](double v) {
            if (auto lo = limit(option.minValue); lo && v < *lo) return *lo;
            if (auto hi = limit(option.maxValue); hi && v > *hi) return *hi;
            return v;
        };
        auto rounded = [&](double v) { return roundHalfUp(v, type == "int" ? 0 : option.decimals); };
        auto write = [&](double v) {
            option.setValue(type == "int" ? talvi::Dynamic(talvi::toInt32(v)) : talvi::Dynamic(v));
        };
        if (pressed) {
            if (type == "string") {
                const int count = option.options ? int(option.options->size()) : 0;
                if (count > 0) {
                    option.curOption = menukit::wrap(option.curOption + (left ? -1 : 1), count);
                    option.setValue(talvi::Dynamic((*option.options)[size_t(option.curOption)]));
                }
            } else {
                const double step = amount(option.changeValue);
                holdValue = rounded(bound(option.getValue().asFloat() + (left ? -step : step)));
                write(holdValue);
            }
        } else if (type != "string") {
            holdValue = bound(holdValue + option.scrollSpeed * elapsed * (left ? -1 : 1));
            write(rounded(holdValue));
        } else {
            return;
        }
        show(option);
        option.change();
        if (pressed) playSound("scrollMenu");
    }

    // The keys of a frame once the list takes input: accept toggles a check box, left and right step
    // a value (holding past half a second keeps it moving), reset puts every value back.
    template <class Keys, class ShowText, class Reset>
    void keys(const Keys& controls, double elapsed, ShowText&& show, Reset&& reset) {
        if (nextAccept > 0) return;
        auto& option = *curOption;
        if (kindOf(option) == "bool") {
            if (controls.ACCEPT()) {
                playSound("scrollMenu");
                option.setValue(talvi::Dynamic(!(option.getValue() == talvi::Dynamic(true))));
                option.change();
                reloadCheckboxes();
            }
        } else if (controls.UI_LEFT() || controls.UI_RIGHT()) {
            const bool pressed = controls.UI_LEFT_P() || controls.UI_RIGHT_P();
            if (holdTime > 0.5 || pressed) step(option, pressed, controls.UI_LEFT(), elapsed, show);
            if (kindOf(option) != "string") holdTime += elapsed;
        } else if (controls.UI_LEFT_R() || controls.UI_RIGHT_R()) {
            clearHold();
        }
        if (controls.RESET()) reset();
    }
};

} // namespace optionlist
