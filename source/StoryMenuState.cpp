/*
 * Keeps the completed-weeks map and publishes it by name as an object of week names and booleans,
 * copied on each read and write.
 */
#include "StoryMenuState.h"

std::map<std::string, bool> StoryMenuState::weekCompleted;

void StoryMenuState::resetToDefaults() {
    weekCompleted.clear();
}

void StoryMenuState::registerType(talvi::TypeBuilder<StoryMenuState>& type) {
    using talvi::Dynamic;
    type.name("StoryMenuState")
        .staticProperty(
            "weekCompleted",
            [] {
                Dynamic out = Dynamic::object();
                for (const auto& [week, done] : weekCompleted)
                    out.set(week, done);
                return out;
            },
            [](const Dynamic& v) {
                // A value that is not an object is ignored and leaves the map as it was.
                if (!v.isObject()) return;
                weekCompleted.clear();
                // Only a true boolean counts as done; a number or string is stored as false.
                for (const auto& [week, done] : v.members())
                    weekCompleted[week] = done.isBool() && done.asBool();
            });
}
