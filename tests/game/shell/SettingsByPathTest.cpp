#include "app/GameClasses.h"
#include "engine/dyn/Reflect.h"
#include "shell/ClientPrefs.h"

#include <gtest/gtest.h>

using talvi::Dynamic;

// Scripts change one binding or one modifier by a dotted path; the change must reach the setting.
TEST(SettingsByPath, WritesIntoSettingsMapsStick) {
    registerGameClasses();
    ClientPrefs::keyBinds["note_left"] = {65, 37};
    talvi::setClassPath("ClientPrefs", "keyBinds.note_left", Dynamic::array({Dynamic(74), Dynamic(72)}));
    EXPECT_EQ(ClientPrefs::keyBinds["note_left"], (std::vector<int>{74, 72}));

    talvi::setClassPath("ClientPrefs", "gameplaySettings.botplay", Dynamic(true));
    EXPECT_TRUE(talvi::getClassPath("ClientPrefs", "gameplaySettings.botplay").asBool());
    EXPECT_TRUE(ClientPrefs::gameplaySettings["botplay"].asBool());
}
