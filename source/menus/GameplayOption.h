#pragma once
#include "engine/dyn/Dynamic.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AttachedText;

// One gameplay modifier bound to a key of ClientPrefs::gameplaySettings.
class GameplayOption {
  public:
    // What the constructor receives when no default is given.
    static constexpr const char* NO_DEFAULT = "null variable value";

    GameplayOption(const std::string& name, const std::string& variable, const std::string& type = "bool",
                   talvi::Dynamic defaultValue = talvi::Dynamic(NO_DEFAULT),
                   std::optional<std::vector<std::string>> options = std::nullopt);

    std::shared_ptr<AttachedText> child;
    std::function<void()> onChange;
    bool showBoyfriend = false;
    double scrollSpeed = 50;
    std::string variable;
    talvi::Dynamic defaultValue;
    int curOption = 0;
    std::optional<std::vector<std::string>> options;
    double changeValue = 1;
    std::optional<double> minValue;
    std::optional<double> maxValue;
    int decimals = 1;
    std::string displayFormat = "%v";
    std::string name = "Unknown";

    // The child's text; null without a child.
    std::optional<std::string> getText() const;
    void setText(const std::optional<std::string>& text);
    // The stored type read as one of "bool", "int", "float", "percent", "string" (and kept so).
    std::string getType();
    void setType(const std::string& type) { type_ = type; }

    // The stored value; one of the wrong kind reads as the default (with a trace).
    talvi::Dynamic getValue();
    void setValue(const talvi::Dynamic& value);
    void change();
    void setChild(std::shared_ptr<AttachedText> c) { child = std::move(c); }

    // A number as the value texts write it: whole without a fraction, else up to 15 digits.
    static std::string numberText(const talvi::Dynamic& v);

  private:
    std::string type_ = "bool";
};
