#include "app/GameClasses.h"
#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"
#include "shell/ClientPrefs.h"

#include <gtest/gtest.h>

using talvi::Dynamic;
using Kind = ClientPrefs::Kind;

namespace {
// Lists and maps compare by reference; their text compares by content.
std::string text(const Dynamic& v) {
    return talvi::toJsonCompact(v);
}
} // namespace

// The option menus find a setting's row by its name: kind, default and whether it is saved.
TEST(SettingsTable, RowsByName) {
    struct Case {
        const char* key;
        Kind kind;
        Dynamic def;
        bool stored;
    };
    const Case cases[] = {
        {"downScroll", Kind::Bool, false, true},
        {"framerate", Kind::Int, 60, true},
        {"cursing", Kind::Bool, true, false},
        {"violence", Kind::Bool, true, false},
        {"keSustains", Kind::Bool, false, false},
        {"timeBarType", Kind::Text, "Time Left", true},
        {"healthBarAlpha", Kind::Float, 1.0, true},
        {"safeFrames", Kind::Float, 10.0, true},
        {"comboOffset", Kind::IntList, Dynamic::array({0, 0, 0, 0}), true},
        {"badWindow", Kind::Int, 135, true},
    };
    for (const auto& c : cases) {
        const auto* row = ClientPrefs::setting(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->kind(), c.kind) << c.key;
        EXPECT_EQ(text(row->defaultDynamic()), text(c.def)) << c.key;
        EXPECT_EQ(row->stored(), c.stored) << c.key;
        EXPECT_TRUE(row->own()) << c.key;
    }
    EXPECT_EQ(ClientPrefs::setting("arrowHSV")->defaultDynamic().size(), 4u);
    EXPECT_EQ(ClientPrefs::setting("gameplaySettings")->defaultDynamic().get("songspeed"), Dynamic(1.0));
    EXPECT_EQ(ClientPrefs::setting("noSuchSetting"), nullptr);
    // Carried for the achievements, not a setting of ours.
    EXPECT_FALSE(ClientPrefs::setting("henchmenDeath")->own());
}

// Every own row is a static by name; changing it and resetting brings back the row's default.
TEST(SettingsTable, EveryOwnRowIsReachableAndResets) {
    registerGameClasses();
    ClientPrefs::resetToDefaults();
    int own = 0;
    for (const auto& row : ClientPrefs::settings()) {
        if (!row.own()) continue;
        ++own;
        EXPECT_FALSE(talvi::getClassPath("ClientPrefs", row.key).isNull() && !row.value().isNull())
            << row.key;
        EXPECT_EQ(text(row.value()), text(row.defaultDynamic())) << row.key;
    }
    EXPECT_EQ(own, 30); // the 28 settings of the table, keyBinds and defaultKeys
    ClientPrefs::framerate = 240;
    ClientPrefs::timeBarType = "Disabled";
    ClientPrefs::gameplaySettings["botplay"] = true;
    ClientPrefs::loadDefaultKeys();
    ClientPrefs::resetToDefaults();
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
    EXPECT_EQ(ClientPrefs::gameplaySettings, ClientPrefs::builtInGameplaySettings());
    EXPECT_FALSE(ClientPrefs::defaultKeys.has_value());
}
