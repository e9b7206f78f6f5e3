#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AttachedText;

namespace options {

// One row of an option list: a value kept elsewhere, with the rules for stepping and showing it. The
// settings pages and the gameplay modifiers use this one type; they differ only in where values are
// stored (`Store`).
class Option : public talvi::Reflectable {
    TALVI_REFLECT(Option)
  public:
    // Where the value lives: a setting of ClientPrefs by its field name, or a key of
    // ClientPrefs::gameplaySettings.
    enum class Store { Setting, GameplaySettings };

    // The default a caller leaves out; replaced by one chosen from the type.
    static constexpr const char* NULL_DEFAULT = "null variable value";

    Option(const std::string& name, const std::optional<std::string>& description,
           const std::string& variable, const std::optional<std::string>& type = "bool",
           const talvi::Dynamic& defaultValue = talvi::Dynamic(NULL_DEFAULT),
           std::optional<std::vector<std::string>> options = std::nullopt);

    std::shared_ptr<AttachedText> child;
    std::function<void()> onChange;
    bool showBoyfriend = false;
    double scrollSpeed = 50;
    std::string variable;
    talvi::Dynamic defaultValue;
    int curOption = 0;
    std::optional<std::vector<std::string>> options;
    talvi::Dynamic changeValue = talvi::Dynamic(1);
    talvi::Dynamic minValue; // null: no lower limit
    talvi::Dynamic maxValue; // null: no upper limit
    int decimals = 1;
    std::string displayFormat = "%v";
    std::string description;
    std::string name = "Unknown";

    // The child's text; null without a child.
    std::optional<std::string> get_text() const;
    void set_text(const std::optional<std::string>& text);
    // The normalised kind ("bool", "int", "float", "percent", "string"), stored back into the type.
    std::string get_type();
    const std::string& rawType() const { return type_; }
    void setRawType(const std::string& type) { type_ = type; }

    // The stored value. A setting: null when the name is no setting. A gameplay setting: one of the
    // wrong kind reads as the default (with a trace).
    talvi::Dynamic getValue();
    // Into the store. A setting: converted to the setting's kind; nothing for an unknown name.
    void setValue(const talvi::Dynamic& value);
    void setChild(std::shared_ptr<AttachedText> c) { child = std::move(c); }
    void change();

    // The value text: the display format with "%v" the value (x100 for percent) and "%d" the default.
    std::string shownText();
    // A number as the value texts write it: whole without a fraction; fractions as "%.15g" for a
    // setting, as the game's float text for a gameplay setting.
    std::string numberText(const talvi::Dynamic& v) const;

  protected:
    Option(Store store, const std::string& name, const std::optional<std::string>& description,
           const std::string& variable, const std::optional<std::string>& type,
           const talvi::Dynamic& defaultValue, std::optional<std::vector<std::string>> options);

  private:
    Store store_ = Store::Setting;
    std::string type_ = "bool";
    bool missingTraced_ = false;
    bool knownSetting();
    bool holdsValue();
};

// The kind a type text reads as: "fl", "integer", "str" (any case, spaces around) name "float",
// "int", "string"; the known kinds keep the text as given; anything else is "bool".
std::string kindWord(const std::string& given);

} // namespace options
