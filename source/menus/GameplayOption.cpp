/*
 * Gives one gameplay modifier typed access to its entry in ClientPrefs::gameplaySettings.
 * Construction settles the default, fills in the entry if the key is absent and then prepares
 * percent and string kinds. Reads and writes afterwards go straight to the map, so the current
 * value has a single home there.
 */
#include "menus/GameplayOption.h"

#include "engine/dyn/HostRules.h"
#include "engine/sys/Trace.h"
#include "shell/AttachedText.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"
#include "shell/OptionList.h"

#include <algorithm>
#include <cctype>

GameplayOption::GameplayOption(const std::string& name_, const std::string& variable_,
                               const std::string& type, talvi::Dynamic defaultValue_,
                               std::optional<std::vector<std::string>> options_)
    : variable(variable_), defaultValue(std::move(defaultValue_)), options(std::move(options_)), name(name_),
      type_(type) {
    // The sentinel means no default was given, so one is picked by type: false for a bool, 0 for
    // an int, 1 for a percent, the first option for a string, or empty text when there are no
    // options.
    if (defaultValue.isString() && defaultValue.asString() == NO_DEFAULT) {
        if (type == "bool")
            defaultValue = false;
        else if (type == "int" || type == "float")
            defaultValue = 0;
        else if (type == "percent")
            defaultValue = 1;
        else if (type == "string")
            defaultValue =
                options && !options->empty() ? talvi::Dynamic(options->front()) : talvi::Dynamic("");
    }
    // Only an absent key is filled, so a value already in the map survives. This comes before the
    // getValue call below, which would otherwise find no entry.
    if (!ClientPrefs::gameplaySettings.contains(variable))
        ClientPrefs::gameplaySettings[variable] = defaultValue;
    std::string kind = getType();
    if (kind == "percent") {
        optionlist::percentDefaults(*this);
    } else if (kind == "string" && options) {
        // Finds the position of the stored string; without a match curOption keeps its earlier
        // value.
        auto stored = getValue();
        for (size_t i = 0; i < options->size(); ++i)
            if (stored.isString() && stored.asString() == (*options)[i]) curOption = int(i);
    }
}

std::optional<std::string> GameplayOption::getText() const {
    if (!child) return std::nullopt;
    return child->text;
}

void GameplayOption::setText(const std::optional<std::string>& text) {
    if (child) child->changeText(text.value_or(""));
}

std::string GameplayOption::getType() {
    type_ = optionlist::kindWord(type_);
    return type_;
}

talvi::Dynamic GameplayOption::getValue() {
    auto it = ClientPrefs::gameplaySettings.find(variable);
    talvi::Dynamic v = it == ClientPrefs::gameplaySettings.end() ? talvi::Dynamic() : it->second;
    std::string kind = getType();
    // Kinds other than bool and string must hold a number. A misfit is traced and the default
    // returned, while the map entry stays as it was.
    bool fits = kind == "bool" ? v.isBool() : kind == "string" ? v.isString() : v.isNumber();
    if (!fits) {
        talvi::trace("gameplay setting " + variable + " holds " + v.toString() + "; reading its default");
        return defaultValue;
    }
    return v;
}

// Stores the value as given; its type is checked on reading, in getValue.
void GameplayOption::setValue(const talvi::Dynamic& value) {
    ClientPrefs::gameplaySettings[variable] = value;
}

void GameplayOption::change() {
    if (onChange) onChange();
}

std::string GameplayOption::numberText(const talvi::Dynamic& v) {
    if (v.isInt()) return talvi::intToString(v.asInt());
    if (v.isFloat()) return talvi::floatToString(v.asFloat());
    return v.toString();
}
