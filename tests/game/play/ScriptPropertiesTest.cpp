// Script functions on a created gameplay screen: properties by path, group members, class statics,
// drawing order, targets and camera names.
#include "PlayFixture.h"

#include "content/Boyfriend.h"
#include "content/Note.h"
#include "content/StrumNote.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/script/LuaState.h"
#include "script/DebugLuaText.h"
#include "script/KovarLua.h"
#include "script/ModchartSprite.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using talvi::Dynamic;

namespace {

// Keeps one created screen and one script host for each test. Tests run Lua through `run` where it
// must succeed and through `fails` where an error is the question, then compare the outcome with
// the C++ objects of the screen.
struct ScriptProperties : playtest::PlayFixture {
    std::shared_ptr<PlayState> screen;
    std::shared_ptr<KovarLua> host;
    std::filesystem::path dir;

    // The order matters: the chart must be loaded before the screen starts, and `script` needs
    // both the screen, to register the host, and the folder, to write its file.
    void SetUp() override {
        PlayFixture::SetUp();
        loadChart("tutorial");
        screen = start();
        ASSERT_TRUE(screen);
        dir = std::filesystem::temp_directory_path() / ("talvi-props-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // `try` compiles its text at run time and hands back the results of `pcall`, so an error
        // inside becomes a value instead of ending the call.
        host = script("function onCreate() luaDebugMode = true end\n"
                      "function try(code) local f = loadstring(code) return pcall(f) end");
    }
    // The screen and the host go before the base fixture is torn down, so neither outlives what
    // that fixture provides.
    void TearDown() override {
        screen.reset();
        host.reset();
        std::filesystem::remove_all(dir);
        PlayFixture::TearDown();
    }
    // Writes the code to a file, since a host is built from a path, and adds the host to
    // `luaArray` by hand because set-up is already over. The counter is static, so names do not
    // repeat within the process, and the process id in `dir` keeps parallel runs apart.
    std::shared_ptr<KovarLua> script(const std::string& code) {
        static int n = 0;
        auto path = (dir / ("s" + std::to_string(n++) + ".lua")).string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the host below reads it.
        std::ofstream(path) << code;
        auto h = std::make_shared<KovarLua>(path);
        screen->luaArray.push_back(h);
        return h;
    }
    // Runs Lua statements; the value of `result` afterwards.
    Dynamic run(const std::string& code) {
        // `runString` gives a value that tests false when the code ran without error. `result` is
        // a global that stays set between calls, so the returned value means something only if
        // this code assigned it.
        EXPECT_FALSE(host->lua->runString(code)) << code;
        return host->lua->getGlobal("result");
    }
    // Text that does not parse counts as failing too: `loadstring` then returns nil, and `pcall`
    // of nil gives false. A typo in the code would therefore look like the expected error.
    bool fails(const std::string& code) { return host->call("try", {code}) == Dynamic(false); }
    // Meant for comparing before and after a call, not for its absolute value.
    size_t messages() const { return size_t(screen->luaDebugGroup->countLiving()); }
};

} // namespace

TEST_F(ScriptProperties, PathsReadAndWriteTheScreen) {
    ASSERT_TRUE(screen->boyfriend);
    screen->boyfriend->x = 321;
    EXPECT_EQ(run("result = getProperty('boyfriend.x')"), Dynamic(321.0));
    run("setProperty('boyfriend.x', 12.5)");
    EXPECT_DOUBLE_EQ(screen->boyfriend->x, 12.5);
    run("setProperty('camHUD.alpha', 0.5)");
    EXPECT_DOUBLE_EQ(screen->camHUD->alpha, 0.5);
    // Broken chains read nil and write nothing.
    for (const char* path : {"boyfriend..x", "nothingHere.x", "boyfriend.", ".x"})
        EXPECT_TRUE(run(std::string("result = getProperty('") + path + "')").isNull()) << path;
    run("setProperty('nothingHere.x', 1)");
    // What counts is where the unknown name stands. In the middle of a path it breaks the chain
    // and the write is dropped; as the last name on an object that exists, as below, it raises an
    // error.
    EXPECT_FALSE(fails("setProperty('boyfriend.nothingHere.x', 1)"));
    // A single undeclared name is a script error at the call.
    EXPECT_TRUE(fails("setProperty('notAField', 1)"));
    EXPECT_TRUE(fails("setProperty('boyfriend.notAField', 1)"));
}

// The sprites are put straight into the tag map and are not added to the screen, so a path is
// resolved from the map alone.
TEST_F(ScriptProperties, TagsStartPathsButNeverStandAlone) {
    auto sprite = std::make_shared<ModchartSprite>(5, 6);
    sprite->alpha = 0.25;
    screen->modchartSprites["mybg"] = sprite;
    EXPECT_EQ(run("result = getProperty('mybg.alpha')"), Dynamic(0.25));
    // Without a dot the name is looked up as a field of the screen, not as a tag, and the screen
    // has no such field.
    EXPECT_TRUE(run("result = getProperty('mybg')").isNull());
    run("setProperty('mybg.wasAdded', true)");
    EXPECT_TRUE(sprite->wasAdded);
    // A tag that is also a screen field: the tag wins.
    auto shadow = std::make_shared<ModchartSprite>(77, 0);
    screen->modchartSprites["boyfriend"] = shadow;
    EXPECT_EQ(run("result = getProperty('boyfriend.x')"), Dynamic(77));
    // Takes the shadow away, so the name leads to the screen's own character again.
    screen->modchartSprites.erase("boyfriend");
}

TEST_F(ScriptProperties, GroupMembersAndListElements) {
    // The rows may already exist from set-up. A further call leaves them at eight, and the assert
    // below guards the access to member 5.
    screen->startCountdown();
    ASSERT_EQ(screen->strumLineNotes->length(), 8);
    screen->strumLineNotes->members[5]->x = 640;
    EXPECT_EQ(run("result = getPropertyFromGroup('strumLineNotes', 5, 'x')"), Dynamic(640));
    run("setPropertyFromGroup('strumLineNotes', 5, 'alpha', 0.5)");
    EXPECT_DOUBLE_EQ(screen->strumLineNotes->members[5]->alpha.get(), 0.5);
    // Counted before the bad index, so that messages from earlier calls do not matter.
    size_t before = messages();
    EXPECT_TRUE(run("result = getPropertyFromGroup('strumLineNotes', 9, 'x')").isNull());
    EXPECT_EQ(messages(), before); // the group branch says nothing

    ASSERT_FALSE(screen->unspawnNotes.empty());
    EXPECT_EQ(run("result = getPropertyFromGroup('unspawnNotes', 0, 'strumTime')"),
              Dynamic(screen->unspawnNotes[0]->strumTime));
    // For a list, an index past the end also reads nil but leaves a message, unlike the group
    // above.
    EXPECT_TRUE(run("result = getPropertyFromGroup('unspawnNotes', 100000, 'strumTime')").isNull());
    EXPECT_TRUE(traced("Object #100000 from group: unspawnNotes doesn't exist!"));
    // A sprite group is no engine group.
    traces.clear();
    // Index 0 is reported as missing even though the screen has this field, because it is handled
    // neither as a group nor as a list.
    EXPECT_TRUE(run("result = getPropertyFromGroup('boyfriendGroup', 0, 'x')").isNull());
    EXPECT_TRUE(traced("Object #0 from group: boyfriendGroup doesn't exist!"));
}

TEST_F(ScriptProperties, RemovingMembers) {
    screen->startCountdown();
    auto first = screen->strumLineNotes->members[0];
    auto second = screen->strumLineNotes->members[1];
    // Without the third argument the member is killed and destroyed as well as taken out.
    run("removeFromGroup('strumLineNotes', 0)");
    EXPECT_EQ(screen->strumLineNotes->length(), 7);
    EXPECT_FALSE(first->alive);
    EXPECT_TRUE(first->isDestroyed());
    // The first removal closed the gap, so index 0 now means `second`. Passing true takes it out
    // of the group and leaves it alive.
    run("removeFromGroup('strumLineNotes', 0, true)");
    EXPECT_EQ(screen->strumLineNotes->length(), 6);
    EXPECT_TRUE(second->alive);
    EXPECT_FALSE(second->isDestroyed());
    // Lists lose the element, which lives on.
    auto note = screen->unspawnNotes[0];
    size_t count = screen->unspawnNotes.size();
    // `note` holds its own reference, so its state can still be read once the list has dropped it.
    run("removeFromGroup('unspawnNotes', 0)");
    EXPECT_EQ(screen->unspawnNotes.size(), count - 1);
    EXPECT_FALSE(note->isDestroyed());
    // Neither an unknown group nor an index past the end may raise an error, which `run` checks.
    run("removeFromGroup('nothingHere', 0) removeFromGroup('strumLineNotes', 50)");
    // Play goes on with what was taken away.
    PlayFixture::run(1);
}

TEST_F(ScriptProperties, ClassStatics) {
    EXPECT_EQ(run("result = getPropertyFromClass('PlayState', 'storyDifficulty')"), Dynamic(1));
    run("setPropertyFromClass('PlayState', 'storyDifficulty', 2)");
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    // Unlike `setProperty` with an undeclared field, writing an unknown static is dropped without
    // an error.
    EXPECT_FALSE(fails("setPropertyFromClass('PlayState', 'notAStatic', 1)"));
    EXPECT_TRUE(run("result = getPropertyFromClass('no.such.Class', 'x')").isNull());
    EXPECT_TRUE(run("result = getPropertyFromClass('PlayState', 'notAStatic')").isNull());
    EXPECT_EQ(run("result = getPropertyFromClass('ClientPrefs', 'downScroll')"), Dynamic(false));
}

TEST_F(ScriptProperties, DrawingOrder) {
    auto sprite = std::make_shared<ModchartSprite>();
    screen->modchartSprites["front"] = sprite;
    // The tag is known, but the sprite was not added to the screen, so it has no position yet.
    EXPECT_EQ(run("result = getObjectOrder('front')"), Dynamic(-1));
    // Setting a position also puts a sprite into the list that was not in it before.
    run("setObjectOrder('front', 0)");
    EXPECT_EQ(screen->members[0], sprite);
    EXPECT_EQ(run("result = getObjectOrder('front')"), Dynamic(0));
    // Read only now, because inserting the sprite at 0 has moved the members behind it up by one.
    int gf = screen->indexOf(screen->gfGroup);
    EXPECT_EQ(run("result = getObjectOrder('gfGroup')"), Dynamic(gf));
    run("setObjectOrder('gfGroup', 0)");
    EXPECT_EQ(screen->members[0], screen->gfGroup);
    // A negative position leaves the object where it is.
    run("setObjectOrder('gfGroup', -3)");
    EXPECT_EQ(screen->members[0], screen->gfGroup);
    // A member of a group is not in the top-level list: -1 without a message.
    traces.clear();
    EXPECT_EQ(run("result = getObjectOrder('boyfriend')"), Dynamic(-1));
    EXPECT_FALSE(traced("doesn't exist"));
    EXPECT_EQ(run("result = getObjectOrder('nothingHere')"), Dynamic(-1));
    EXPECT_TRUE(traced("Object nothingHere doesn't exist!"));
}

// Names match in any letter case, with or without the "cam" in front. Spaces are not trimmed, so "
// hud" is an unknown name, and unknown names give the game camera. The table holds member pointers
// because the cameras belong to the screen the fixture creates.
TEST_F(ScriptProperties, CameraNames) {
    struct Case {
        const char* name;
        std::shared_ptr<FlxCamera> PlayState::*camera;
    } cases[] = {
        {"HUD", &PlayState::camHUD},      {"camhud", &PlayState::camHUD}, {"CamOther", &PlayState::camOther},
        {"other", &PlayState::camOther},  {" hud", &PlayState::camGame},  {"", &PlayState::camGame},
        {"camGame", &PlayState::camGame},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KovarLua::cameraFromString(c.name), (*screen).*c.camera) << c.name;
}
