/*
 * Ties one row of a settings page to a named setting in ClientPrefs. The constructor settles the
 * type word and the default, fills the setting if it reads as null, and finds the current choice
 * of a string option. Later reads and writes look the setting up by name each time, so the option
 * holds no copy of the value. Text display goes through the attached child, and number formatting
 * and type words lean on optionlist.
 */
#include "options/Option.h"

#include "engine/dyn/HostRules.h"
#include "engine/sys/Trace.h"
#include "shell/AttachedText.h"
#include "shell/ClientPrefs.h"
#include "shell/CoolUtil.h"
#include "shell/OptionList.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

using talvi::Dynamic;

namespace options {

namespace {
// A value into a setting of one kind: numbers keep the setting's kind (60.0 into a whole-number
// setting stores 60). Lists and maps are not edited by option rows.
template <class T> bool store(T* place, const Dynamic& v) {
    // The branch is chosen at compile time from the setting's own type, not from the option's type
    // word. A false result means nothing was written.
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
               const Dynamic& defaultValue_, std::optional<std::vector<std::string>> options_) {
    name = name_;
    variable = variable_;
    options = std::move(options_);
    description = description_.value_or("");
    type_ = type.value_or("bool");
    defaultValue = defaultValue_.isNull() ? Dynamic(NULL_DEFAULT) : defaultValue_;

    // The kind words are matched as passed here: a default is chosen before any normalisation.
    const std::string& given = type_;
    // Compares text, so a caller that passes NULL_DEFAULT itself is treated like one that passes
    // null. A type word not listed here keeps the marker as its default.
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
    // An existing value wins over the default. If the variable names no setting, getValue() gives
    // null and setValue() returns without writing.
    if (getValue().isNull()) setValue(defaultValue);

    if (given == "percent") {
        optionlist::percentDefaults(*this);
    } else if (given == "string" && options) {
        Dynamic current = getValue();
        std::string text = current.toString();
        // With the choices Time Left, Time Elapsed, Song Name and Disabled, a stored "Song Name"
        // sets curOption to 2. A stored text that is not among the choices leaves curOption at its
        // initial value.
        auto it = std::find(options->begin(), options->end(), text);
        if (it != options->end()) curOption = int(it - options->begin());
    }
}

std::optional<std::string> Option::get_text() const {
    if (!child) return std::nullopt;
    return child->text;
}

void Option::set_text(const std::optional<std::string>& text) {
    // Without a child the text is dropped, not kept for later; a null text shows as empty.
    if (child) child->changeText(text.value_or(""));
}

std::string Option::get_type() {
    // The normalised word replaces the raw one on the first read. The constructor therefore reads
    // type_ directly, so that it sees the word as it was passed.
    type_ = optionlist::kindWord(type_);
    return type_;
}

bool Option::knownSetting() {
    if (ClientPrefs::setting(variable)) return true;
    // The flag limits the message to one per option, however often the value is read or written.
    if (!missingTraced_) {
        missingTraced_ = true;
        talvi::trace("option \"" + name + "\" names no setting \"" + variable + "\"");
    }
    return false;
}

Dynamic Option::getValue() {
    if (!knownSetting()) return {};
    return ClientPrefs::setting(variable)->value();
}

void Option::setValue(const Dynamic& value) {
    if (!knownSetting()) return;
    const auto* s = ClientPrefs::setting(variable);
    // The setting's place is a variant of typed pointers, and the visit picks the store() that
    // matches the setting. onChange is not run from here: the caller must follow with change() if
    // the effect is wanted.
    bool stored = std::visit([&](auto* p) { return store(p, value); }, s->place);
    if (!stored) talvi::trace("option \"" + name + "\" cannot write the list setting \"" + variable + "\"");
}

void Option::change() {
    if (onChange) onChange();
}

std::string Option::numberText(const Dynamic& v) {
    if (v.isInt()) return talvi::intToString(v.asInt());
    if (v.isFloat()) return talvi::formatG15(v.asFloat());
    return v.toString();
}

std::string Option::shownText() {
    return optionlist::shownText(*this);
}

void Option::registerType(talvi::TypeBuilder<Option>& type) {
    using Args = std::span<const Dynamic>;
    type.name("options.Option")
        .field("child", &Option::child)
        .property(
            "text", [](Option& o) { return o.get_text() ? Dynamic(*o.get_text()) : Dynamic(); },
            [](Option& o, const Dynamic& v) {
                // Null is passed on as no text, not turned into a word by toString().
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
        .method("getValue", [](Option& o, Args) { return o.getValue(); })
        .method("setValue",
                [](Option& o, Args a) {
                    // A call without arguments acts like one with null; arguments after the first
                    // are ignored.
                    o.setValue(a.empty() ? Dynamic() : a[0]);
                    return Dynamic();
                })
        .method("change", [](Option& o, Args) {
            o.change();
            return Dynamic();
        });
}

} // namespace options
