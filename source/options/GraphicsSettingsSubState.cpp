/*
 * Declares the graphics page as a table of option rows, three of which carry a callback that puts
 * the new value into effect while the page is open. The callbacks take no value: they read the
 * setting back from ClientPrefs, so it must be stored there before they run. "Low Quality" has no
 * callback and changes nothing on the open page.
 */
#include "options/GraphicsSettingsSubState.h"

#include "engine/core/FlxG.h"
#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxText.h"
#include "shell/ClientPrefs.h"

namespace options {

namespace {
using Page = GraphicsSettingsSubState;

// The callbacks receive the base page and cast it down without a check. That holds only while this
// table is used by this page alone, so its rows must not be added to another BaseOptionsMenu.
const std::vector<OptionRow>& rows() {
    static const std::vector<OptionRow> table = {
        {"Low Quality",
         "If checked, disables some background details,\ndecreases loading times and improves performance.",
         "lowQuality", "bool", false},
        {.name = "Anti-Aliasing",
         .description =
             "If unchecked, disables anti-aliasing, increases performance\nat the cost of sharper visuals.",
         .variable = "globalAntialiasing",
         .type = "bool",
         .defaultValue = true,
         .showBoyfriend = true,
         .onChange = [](BaseOptionsMenu& p) { static_cast<Page&>(p).onChangeAntiAliasing(); }},
        {.name = "Framerate",
         .description = "Pretty self explanatory, isn't it?",
         .variable = "framerate",
         .type = "int",
         .defaultValue = 60,
         .minValue = 60,
         .maxValue = 240,
         .displayFormat = "%v FPS",
         .onChange = [](BaseOptionsMenu& p) { static_cast<Page&>(p).onChangeFramerate(); }},
        {.name = "Persistent Cached Data",
         .description =
             "If checked, images loaded will stay in memory\nuntil the game is closed, this increases "
             "memory usage,\nbut basically makes reloading times instant.",
         .variable = "imagesPersist",
         .type = "bool",
         .defaultValue = false,
         .onChange = [](BaseOptionsMenu& p) { static_cast<Page&>(p).onChangePersistentData(); }},
    };
    return table;
}
} // namespace

GraphicsSettingsSubState::GraphicsSettingsSubState() {
    title = "Graphics";
    rpcTitle = "Graphics Settings Menu";
    addOptions(rows());
    build();
}

// Only the page's own sprites: the rows, boxes and value texts inside the groups keep theirs.
void GraphicsSettingsSubState::onChangeAntiAliasing() {
    for (auto& member : members) {
        auto* sprite = dynamic_cast<FlxSprite*>(member.get());
        // FlxText is itself a FlxSprite, so it needs its own test to be left out. A member that is
        // null or no sprite gives a null cast and is passed over.
        if (sprite && !dynamic_cast<FlxText*>(sprite)) sprite->antialiasing = ClientPrefs::globalAntialiasing;
    }
}

// The draw rate may not pass the update rate, so the order depends on the direction.
void GraphicsSettingsSubState::onChangeFramerate() {
    // Going from 60 to 120 raises the update rate first; going from 120 to 60 lowers the draw rate
    // first. In the opposite order the draw rate would for a moment be 120 against 60 updates.
    if (ClientPrefs::framerate > FlxG::getDrawFramerate()) {
        FlxG::setUpdateFramerate(ClientPrefs::framerate);
        FlxG::setDrawFramerate(ClientPrefs::framerate);
    } else {
        FlxG::setDrawFramerate(ClientPrefs::framerate);
        FlxG::setUpdateFramerate(ClientPrefs::framerate);
    }
}

// Sets only the default flag; no graphic that is already loaded is visited here.
void GraphicsSettingsSubState::onChangePersistentData() {
    FlxGraphic::defaultPersist = ClientPrefs::imagesPersist;
}

void GraphicsSettingsSubState::registerType(talvi::TypeBuilder<GraphicsSettingsSubState>& type) {
    type.name("options.GraphicsSettingsSubState")
        .method("onChangeAntiAliasing", &Page::onChangeAntiAliasing)
        .method("onChangeFramerate", &Page::onChangeFramerate)
        .method("onChangePersistentData", &Page::onChangePersistentData);
}

} // namespace options
