#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FlxSprite;

// Difficulty names and small shared helpers.
class CoolUtil {
  public:
    static std::vector<std::string> difficulties;
    static std::string defaultDifficulty;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    static std::string difficultyString();
    // The file suffix of a difficulty ("" for the default one, else "-<name>"); no index = the current one.
    static std::string getDifficultyFilePath(std::optional<int> num = std::nullopt);
    static double boundTo(double value, double min, double max);
    static std::vector<std::string> coolTextFile(const std::string& path);
    static std::vector<std::string> listFromString(const std::string& text);
    static std::vector<int> numberArray(int max, int min = 0);
    static int32_t dominantColor(const std::shared_ptr<FlxSprite>& sprite);
    // The same count over a region of ARGB pixels (row stride in pixels).
    static int32_t dominantColor(const uint32_t* argb, int width, int height, int stride);
    static void precacheSound(const std::string& sound, const std::string& library = "");
    static void browserLoad(const std::string& site);

    // The address browserLoad opens.
    static std::string browserAddress(const std::string& site);
    // Trims spaces and the control characters 9 to 13 at both ends.
    static std::string trim(const std::string& s);

    static void registerType(talvi::TypeBuilder<CoolUtil>& type);
};
