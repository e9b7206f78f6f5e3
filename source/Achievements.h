#pragma once
#include "engine/dyn/TypeInfo.h"

#include <map>
#include <string>

// The achievements' saved state (the table and pop-ups come with the menus).
class Achievements {
  public:
    static std::map<std::string, bool> achievementsMap; // name -> unlocked
    static int henchmenDeath;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    static void registerType(talvi::TypeBuilder<Achievements>& type);
};
