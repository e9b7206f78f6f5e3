/*
 * Describes the visual and interface settings as a table of rows and hands them to the base menu,
 * which builds the page. Only the FPS counter row has an effect of its own here: its callback
 * applies the setting to the live counter.
 */
#include "options/VisualsUISubState.h"

#include "app/Main.h"
#include "shell/ClientPrefs.h"

namespace options {

namespace {
const std::vector<OptionRow>& rows() {
    // Built on the first call and shared by later pages. Rows with named fields must list them in
    // the order OptionRow declares them. The FPS row's callback is a plain function pointer that
    // cannot capture the page, so it casts its argument; that holds because only this class adds
    // these rows.
    static const std::vector<OptionRow> table = {
        {"Note Splashes", "If unchecked, hitting \"Sick!\" notes won't show particles.", "noteSplashes",
         "bool", true},
        {"Hide HUD", "If checked, hides most HUD elements.", "hideHud", "bool", false},
        {"Time Bar:",
         "What should the Time Bar display?",
         "timeBarType",
         "string",
         "Time Left",
         {"Time Left", "Time Elapsed", "Song Name", "Disabled"}},
        {"Flashing Lights", "Uncheck this if you're sensitive to flashing lights!", "flashing", "bool", true},
        {"Camera Zooms", "If unchecked, the camera won't zoom in on a beat hit.", "camZooms", "bool", true},
        {"Score Text Zoom on Hit", "If unchecked, disables the Score text zooming\neverytime you hit a note.",
         "scoreZoom", "bool", true},
        {.name = "Health Bar Transparency",
         .description = "How much transparent should the health bar and icons be.",
         .variable = "healthBarAlpha",
         .type = "percent",
         .defaultValue = 1,
         .scrollSpeed = 1.6,
         .minValue = 0.2,
         .maxValue = 1,
         .changeValue = 0.1,
         .decimals = 1},
        {.name = "FPS Counter",
         .description = "If unchecked, hides FPS Counter.",
         .variable = "showFPS",
         .type = "bool",
         .defaultValue = true,
         .onChange =
             [](BaseOptionsMenu& page) { static_cast<VisualsUISubState&>(page).onChangeFPSCounter(); }},
    };
    return table;
}
} // namespace

VisualsUISubState::VisualsUISubState() {
    title = "Visuals and UI";
    rpcTitle = "Visuals & UI Settings Menu";
    addOptions(rows());
    build();
}

void VisualsUISubState::onChangeFPSCounter() {
    // Copies the setting to the counter, so it must run after the setting has been written.
    // Without a counter nothing happens.
    if (Main::fpsVar) Main::fpsVar->visible = ClientPrefs::showFPS;
}

void VisualsUISubState::registerType(talvi::TypeBuilder<VisualsUISubState>& type) {
    type.name("options.VisualsUISubState")
        .method("onChangeFPSCounter", &VisualsUISubState::onChangeFPSCounter);
}

} // namespace options
