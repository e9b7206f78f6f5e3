/*
 * Binds an option row to a value held in ClientPrefs, either a typed setting or an entry of the
 * gameplay map, and reads, writes and formats it. Construction picks a default, writes it if the
 * store holds nothing yet, then sets up the limits or the list position for the kind. Later reads
 * and writes go straight to the store, so the row keeps no copy of the value. The kind text is
 * normalised lazily, when it is asked for.
 */
#include "shell/Option.h"

#include "engine/dyn/ArgKinds.h"
#include "engine/dyn/HostRules.h"
#include "engine/sys/Trace.h"
#include "shell/AttachedText.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

using talvi::Dynamic;

namespace options {

namespace {
// A value into a setting of one kind: numbers keep the setting's kind (60.0 into a whole-number
// setting stores 60). Lists and maps are not edited by option rows.
template <class T> bool store(T* place, const Dynamic& v) {
    // The branch is picked at compile time from the field's type, so a list or map field gets only
    // the last one and is left untouched.
    if constexpr (std::is_same_v<T, bool>)
        *place = ClientPrefs::toBool(v);
    else if constexpr (std::is_same_v<T, int>)
        *place = v.isFloat() ? talvi::toInt32(v.asFloat()) : ClientPrefs::toInt(v);
    else if constexpr (std::is_same_v<T, double>)
        *place = ClientPrefs::toFloat(v);
    else if constexpr (std::is_same_v<T, std::string>)
        *place = ClientPrefs::toText(v);
    else
        return false;
    return true;
}
} // namespace

Option::Option(const std::string& name_, const std::optional<std::string>& description_,
               const std::string& variable_, const std::optional<std::string>& type,
               const Dynamic& defaultValue_, std::optional<std::vector<std::string>> options_)
    : Option(Store::Setting, name_, description_, variable_, type, defaultValue_, std::move(options_)) {}

// Does the setup for both stores; the public constructor passes Store::Setting. store_ has to be
// set before the body runs, since holdsValue and setValue choose their target by it.
Option::Option(Store store, const std::string& name_, const std::optional<std::string>& description_,
               const std::string& variable_, const std::optional<std::string>& type,
               const Dynamic& defaultValue_, std::optional<std::vector<std::string>> options_)
    : store_(store) {
    name = name_;
    variable = variable_;
    options = std::move(options_);
    description = description_.value_or("");
    type_ = type.value_or("bool");
    // A null default is treated like one left out, so both get a default from the kind.
    defaultValue = defaultValue_.isNull() ? Dynamic(NULL_DEFAULT) : defaultValue_;

    // The kind words are matched as passed here: a default is chosen before any normalisation.
    const std::string& given = type_;
    if (defaultValue.toString() == NULL_DEFAULT) {
        if (given == "bool")
            defaultValue = false;
        else if (given == "float" || given == "int")
            defaultValue = 0;
        else if (given == "percent")
            defaultValue = 1;
        else if (given == "string")
            defaultValue = options && !options->empty() ? Dynamic(options->front()) : Dynamic("");
    }
    // Writes only when the store has nothing, so building a row does not overwrite an existing
    // value.
    if (!holdsValue()) setValue(defaultValue);

    if (given == "percent") {
        // Shown as "%v%", stepped by hundredths between 0 and 1.
        displayFormat = "%v%";
        changeValue = 0.01;
        minValue = 0;
        maxValue = 1;
        scrollSpeed = 0.5;
        decimals = 2;
    } else if (given == "string" && options) {
        Dynamic current = getValue();
        std::string text = current.toString();
        // A stored text that is not in the list leaves curOption at 0.
        auto it = std::find(options->begin(), options->end(), text);
        if (it != options->end()) curOption = int(it - options->begin());
    }
}

// Compares a trimmed, lower-case copy. Words it returns map to themselves, so normalising twice
// changes nothing. The unsigned char parameter keeps std::tolower defined for bytes above 127.
std::string kindWord(const std::string& given) {
    std::string t = CoolUtil::trim(given);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (t == "fl") return "float";
    if (t == "integer") return "int";
    if (t == "str") return "string";
    if (t == "float" || t == "int" || t == "percent" || t == "string") return given;
    return "bool";
}

std::optional<std::string> Option::get_text() const {
    if (!child) return std::nullopt;
    return child->text;
}

void Option::set_text(const std::optional<std::string>& text) {
    if (child) child->changeText(text.value_or(""));
}

std::string Option::get_type() {
    type_ = kindWord(type_);
    return type_;
}

// Traces a missing name once per row, since every read and write of a setting comes through here
// and would repeat it.
bool Option::knownSetting() {
    if (ClientPrefs::setting(variable)) return true;
    if (!missingTraced_) {
        missingTraced_ = true;
        talvi::trace("option \"" + name + "\" names no setting \"" + variable + "\"");
    }
    return false;
}

// Looks for the gameplay key itself, because getValue answers a missing one with the default and
// so could not show that it is absent.
bool Option::holdsValue() {
    if (store_ == Store::GameplaySettings) return ClientPrefs::gameplaySettings.contains(variable);
    return !getValue().isNull();
}

Dynamic Option::getValue() {
    if (store_ == Store::GameplaySettings) {
        auto it = ClientPrefs::gameplaySettings.find(variable);
        Dynamic v = it == ClientPrefs::gameplaySettings.end() ? Dynamic() : it->second;
        std::string kind = get_type();
        // Kinds other than bool and string take a whole or fractional number. A missing key yields
        // null, which fits none of them and so also reads as the default.
        bool fits = kind == "bool" ? v.isBool() : kind == "string" ? v.isString() : v.isNumber();
        if (!fits) {
            talvi::trace("gameplay setting " + variable + " holds " + v.toString() + "; reading its default");
            return defaultValue;
        }
        return v;
    }
    if (!knownSetting()) return {};
    return ClientPrefs::setting(variable)->value();
}

void Option::setValue(const Dynamic& value) {
    if (store_ == Store::GameplaySettings) {
        // Stored as given, with no conversion; getValue checks the kind when reading.
        ClientPrefs::gameplaySettings[variable] = value;
        return;
    }
    if (!knownSetting()) return;
    const auto* s = ClientPrefs::setting(variable);
    // Setting places are pointers to differently typed fields; std::visit hands store the actual
    // type, so the value is converted to what the field holds.
    bool stored = std::visit([&](auto* p) { return store(p, value); }, s->place);
    if (!stored) talvi::trace("option \"" + name + "\" cannot write the list setting \"" + variable + "\"");
}

void Option::change() {
    // Calling an empty std::function would throw, so a row without a callback does nothing here.
    if (onChange) onChange();
}

std::string Option::numberText(const Dynamic& v) const {
    if (v.isInt()) return talvi::intToString(v.asInt());
    if (v.isFloat())
        return store_ == Store::GameplaySettings ? talvi::floatToString(v.asFloat())
                                                 : talvi::formatG15(v.asFloat());
    return v.toString();
}

std::string Option::shownText() {
    std::string text = displayFormat;
    Dynamic value = getValue();
    // Scales the number for display only: with the format "%v%", a stored 0.5 becomes 50 and shows
    // as "50%".
    if (get_type() == "percent" && value.isNumber())
        value = value.isInt() ? Dynamic(value.asInt() * 100) : Dynamic(value.asFloat() * 100);
    // Searching resumes after the inserted text, so a replacement containing the pattern cannot
    // loop forever.
    auto replaceAll = [&text](const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replaceAll("%v", numberText(value));
    replaceAll("%d", numberText(defaultValue));
    return text;
}

// Setting "type" by name stores the raw text, which is normalised at the next get_type; null
// counts as "bool".
void Option::registerType(talvi::TypeBuilder<Option>& type) {
    type.name("options.Option")
        .field("child", &Option::child)
        .property(
            "text", [](Option& o) { return o.get_text() ? Dynamic(*o.get_text()) : Dynamic(); },
            [](Option& o, const Dynamic& v) {
                o.set_text(v.isNull() ? std::nullopt : std::optional<std::string>(v.toString()));
            })
        .property(
            "type", [](Option& o) { return o.get_type(); },
            [](Option& o, const Dynamic& v) { o.setRawType(v.isNull() ? "bool" : v.toString()); })
        .field("showBoyfriend", &Option::showBoyfriend)
        .field("scrollSpeed", &Option::scrollSpeed)
        .field("variable", &Option::variable)
        .field("defaultValue", &Option::defaultValue)
        .field("curOption", &Option::curOption)
        .field("changeValue", &Option::changeValue)
        .field("minValue", &Option::minValue)
        .field("maxValue", &Option::maxValue)
        .field("decimals", &Option::decimals)
        .field("displayFormat", &Option::displayFormat)
        .field("description", &Option::description)
        .field("name", &Option::name)
        .method("getValue", &Option::getValue)
        .method("setValue", talvi::kinds<Dynamic>(&Option::setValue))
        .method("change", &Option::change);
}

} // namespace options
