/*
 * Reaches the input classes through names held in strings, the way a caller without their C++
 * types would, and checks that file dialog answers wait for a frame. Events go in and frame() runs
 * as in a direct test, but results are read through getClassPath, getField and callMethod as
 * Dynamic values.
 */
#include "InputFixture.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxActionSet.h"
#include "engine/input/InputTypes.h"
#include "engine/sys/FileReference.h"

using talvi::Dynamic;

TEST_F(InputTest, InputFrontEndsAreReachableByName) {
    // Registered before the first lookup, since the class paths below depend on it.
    talvi::registerInputTypes();
    key(FlxKey::SPACE, true);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    inject(e);
    frame();
    Dynamic keys = talvi::getClassPath("flixel.FlxG", "keys");
    // A key can be passed by its name or by its number; both forms are tried.
    Dynamic space[] = {Dynamic("SPACE")};
    Dynamic code[] = {Dynamic(int(FlxKey::SPACE))};
    EXPECT_TRUE(talvi::callMethod(keys, "justPressed", space).asBool());
    EXPECT_TRUE(talvi::callMethod(keys, "pressed", code).asBool());
    EXPECT_EQ(talvi::callMethod(keys, "firstJustPressed", {}).asInt(), FlxKey::SPACE);
    EXPECT_TRUE(talvi::getClassPath("flixel.FlxG", "mouse.justPressed").asBool());
    EXPECT_EQ(talvi::getClassPath("flixel.FlxG", "gamepads.numActiveGamepads").asInt(), 0);
}

TEST_F(InputTest, ActionSetsAreReachableByName) {
    talvi::registerInputTypes();
    auto set = std::make_shared<FlxActionSet>("player0");
    auto accept = std::make_shared<FlxActionDigital>("accept");
    accept->addKey(FlxKey::ENTER, FlxInputState::JUST_PRESSED);
    set->add(accept);
    Dynamic d(set);
    EXPECT_EQ(talvi::getField(d, "name").asString(), "player0");
    EXPECT_EQ(talvi::getPath(d, "digitalActions.length").asInt(), 1);
    Dynamic first = talvi::getIndex(talvi::getField(d, "digitalActions"), 0);
    EXPECT_EQ(talvi::getPath(first, "inputs.length").asInt(), 1);
    key(FlxKey::ENTER, true);
    frame();
    // The set was given to no manager and check() is never called, so reading the field has to
    // bring the state by itself.
    EXPECT_TRUE(talvi::getField(first, "triggered").asBool());
    EXPECT_NE(talvi::findClass("flixel.input.actions.FlxActionSet"), nullptr);
}

TEST_F(InputTest, DialogResultsArriveAtTheStartOfAFrame) {
    auto fake = std::make_shared<talvi::ScriptedFileDialogService>();
    talvi::FileDialogService::install(fake);
    // The answer is lined up before browse() asks for it. The listener still hears nothing until
    // the next frame.
    fake->answerCancel();
    auto ref = FileReference::create();
    int cancelled = 0;
    ref->addEventListener("cancel", [&] { ++cancelled; });
    ref->browse({{"JSON", "json"}});
    EXPECT_EQ(cancelled, 0);
    frame();
    EXPECT_EQ(cancelled, 1);
    // The installed service outlives the test, so the fake is taken out again.
    talvi::FileDialogService::install(nullptr);
}
