#pragma once
#include "shell/Option.h"

#include <optional>
#include <string>
#include <vector>

// A gameplay modifier: an option whose value is a key of ClientPrefs::gameplaySettings.
class GameplayOption : public options::Option {
  public:
    // What the constructor receives when no default is given.
    static constexpr const char* NO_DEFAULT = NULL_DEFAULT;

    GameplayOption(const std::string& name, const std::string& variable, const std::string& type = "bool",
                   const talvi::Dynamic& defaultValue = talvi::Dynamic(NO_DEFAULT),
                   std::optional<std::vector<std::string>> options = std::nullopt)
        : Option(Store::GameplaySettings, name, std::nullopt, variable, type, defaultValue,
                 std::move(options)) {}
};
