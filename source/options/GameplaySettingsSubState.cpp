/*
 * Declares the gameplay page as a table of option rows and hands it to BaseOptionsMenu. The
 * constructor sets both titles and adds the rows before it calls build(), because build() makes
 * the page from them.
 */
#include "options/GameplaySettingsSubState.h"

namespace options {

namespace {
// A window can only be made stricter than its default, because defaultValue is also the upper
// limit: "sickWindow" starts at 45 and can go down to 15, "badWindow" from 135 down to 15. The
// default must be at least 15, or the range is empty.
OptionRow window(const char* name, const char* judged, const char* variable, int defaultValue, double speed) {
    return {.name = name,
            .description = judged,
            .variable = variable,
            .type = "int",
            .defaultValue = defaultValue,
            .scrollSpeed = speed,
            .minValue = 15,
            .maxValue = defaultValue,
            .displayFormat = "%vms"};
}

// The table is built on the first call and kept for later openings. "Safe Frames" moves in steps
// of 0.1 between 2 and 10, so its type is "float" where the other numeric rows are "int".
const std::vector<OptionRow>& rows() {
    static const std::vector<OptionRow> table = {
        {"Downscroll", "If checked, notes go Down instead of Up, simple enough.", "downScroll", "bool",
         false},
        {"Middlescroll", "If checked, your notes get centered.", "middleScroll", "bool", false},
        {"Ghost Tapping",
         "If checked, you won't get misses from pressing keys\nwhile there are no notes able to be hit.",
         "ghostTapping", "bool", true},
        {"Disable Reset Button", "If checked, pressing Reset won't do anything.", "noReset", "bool", false},
        {.name = "Rating Offset",
         .description =
             "Changes how late/early you have to hit for a \"Sick!\"\nHigher values mean you have to "
             "hit later.",
         .variable = "ratingOffset",
         .type = "int",
         .defaultValue = 0,
         .scrollSpeed = 20,
         .minValue = -30,
         .maxValue = 30,
         .displayFormat = "%vms"},
        window("Sick! Hit Window",
               "Changes the amount of time you have\nfor hitting a \"Sick!\" in miliseconds.", "sickWindow",
               45, 15),
        window("Good Hit Window",
               "Changes the amount of time you have\nfor hitting a \"Good\" in miliseconds.", "goodWindow",
               90, 30),
        window("Bad Hit Window", "Changes the amount of time you have\nfor hitting a \"Bad\" in miliseconds.",
               "badWindow", 135, 60),
        {.name = "Safe Frames",
         .description = "Changes how many frames you have for\nhitting a note earlier or late.",
         .variable = "safeFrames",
         .type = "float",
         .defaultValue = 10,
         .scrollSpeed = 5,
         .minValue = 2,
         .maxValue = 10,
         .changeValue = 0.1},
    };
    return table;
}
} // namespace

GameplaySettingsSubState::GameplaySettingsSubState() {
    title = "Gameplay Settings";
    rpcTitle = "Gameplay Settings Menu";
    addOptions(rows());
    build();
}

void GameplaySettingsSubState::registerType(talvi::TypeBuilder<GameplaySettingsSubState>& type) {
    type.name("options.GameplaySettingsSubState");
}

} // namespace options
