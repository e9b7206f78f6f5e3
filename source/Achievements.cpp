/*
 * Keeps the unlock table and a counter as process-wide statics and exposes both by name, the table
 * as a record.
 */
#include "Achievements.h"

std::map<std::string, bool> Achievements::achievementsMap;
int Achievements::henchmenDeath = 0;

void Achievements::resetToDefaults() {
    achievementsMap.clear();
    henchmenDeath = 0;
}

void Achievements::registerType(talvi::TypeBuilder<Achievements>& type) {
    type.name("Achievements")
        .staticProperty(
            "achievementsMap",
            [] {
                // Built anew on each read, so adding to the returned record leaves the map alone.
                auto out = talvi::Dynamic::object();
                for (const auto& [k, v] : achievementsMap)
                    out.set(k, v);
                return out;
            },
            [](const talvi::Dynamic& v) {
                if (!v.isObject()) return;
                // Replaces instead of merging: names the record lacks are dropped.
                achievementsMap.clear();
                for (const auto& [k, x] : v.members())
                    achievementsMap[k] = x.asBool();
            })
        .staticField("henchmenDeath", &henchmenDeath);
}
