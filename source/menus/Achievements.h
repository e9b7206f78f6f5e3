#pragma once
#include "engine/dyn/TypeInfo.h"

#include <map>
#include <string>
#include <vector>

// One row of the built-in achievement table.
struct AchievementEntry {
    std::string name;
    std::string description;
    std::string tag; // the save key and the identifier every caller uses
    bool hidden = false;
};

// The built-in achievements, which of them are unlocked, and the counter kept beside them.
class Achievements {
  public:
    static const std::vector<AchievementEntry> achievementsStuff;
    static std::map<std::string, bool> achievementsMap; // tag -> unlocked
    static int henchmenDeath;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    // The first row with exactly this tag, -1 when none.
    static int getAchievementIndex(const std::string& tag);
    // The row of a tag, null when none.
    static const AchievementEntry* row(const std::string& tag);
    static bool isAchievementUnlocked(const std::string& tag);
    // Marks the tag unlocked and plays the sound; saving is the pop-up's job.
    static void unlockAchievement(const std::string& tag);
    // Reads the unlock map and the counter back from the main save slot.
    static void loadAchievements();

    static void registerType(talvi::TypeBuilder<Achievements>& type);
};
