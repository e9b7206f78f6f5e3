/*
 * Tests how the screen talks to its scripts as a group: broadcasts with `callOnLuas`, globals with
 * `setOnLuas`, the debug message lines, and the start of character scripts. The hosts live in
 * `screen->luaArray`, and a broadcast walks that list in order and folds the answers into one
 * result. Since callbacks may change the list during the walk, several checks depend on when a
 * host joined or left. Recorder hosts keep the events, calls and globals they receive, and
 * clearing these records removes what loading put there.
 */
#include "ScriptFixture.h"

#include "engine/script/LuaState.h"

using talvi::Dynamic;
using namespace scripttest;

using ScriptBridge = ScriptTest;

TEST_F(ScriptBridge, BroadcastResultsAggregate) {
    // What each script's onPause gives: a Lua expression, or null for a script without the callback.
    struct Case {
        const char* name;
        // One script per entry, in list order. The rows show that nil, an error, a missing
        // callback or `Function_Continue` doesn't replace an answer given earlier, and that 0
        // results when nobody gives one.
        std::vector<const char*> answers;
        Dynamic expected;
    } cases[] = {
        {"no scripts", {}, Dynamic(0)},
        {"stop then nothing", {"Function_Stop", "nil"}, Dynamic(1)},
        {"nothing then stop", {"nil", "Function_Stop"}, Dynamic(1)},
        {"stop then continue", {"Function_Stop", "Function_Continue"}, Dynamic(1)},
        {"stop then missing", {"Function_Stop", nullptr}, Dynamic(1)},
        {"stop then failing", {"Function_Stop", "error('x')"}, Dynamic(1)},
        {"true", {"true"}, Dynamic(true)},
        {"failing alone", {"error('x')"}, Dynamic(0)},
        {"text then continue", {"'why'", "0"}, Dynamic("why")},
    };
    for (const auto& c : cases) {
        // Each case must hear only its own scripts, since the broadcast asks whatever is in the
        // list.
        screen->luaArray.clear();
        int i = 0;
        for (const char* a : c.answers) {
            std::string name = std::string("s") + std::to_string(i++);
            // A null entry becomes an empty script, which loads normally but has no `onPause` at
            // all.
            script(name, a ? std::string("function onPause() return ") + a + " end" : "");
        }
        Dynamic r = screen->callOnLuas("onPause");
        // Compared apart from the value, so that `true` has to stay a boolean and not turn into
        // the number 1.
        EXPECT_EQ(r.type(), c.expected.type()) << c.name;
        EXPECT_EQ(r, c.expected) << c.name;
    }
    // A stop may come as a boolean or as a float, but the text `1` and null don't count.
    EXPECT_TRUE(KovarLua::isStop(Dynamic(true)));
    EXPECT_TRUE(KovarLua::isStop(Dynamic(1.0)));
    EXPECT_FALSE(KovarLua::isStop(Dynamic()));
    EXPECT_FALSE(KovarLua::isStop(Dynamic("1")));
}

TEST_F(ScriptBridge, BroadcastsUseTheListAsCountedAtTheirStart) {
    auto first = recorder();
    auto second = recorder();
    auto third = recorder();
    // Declared before the callbacks because `join` fills it by reference and the checks below read
    // it.
    std::shared_ptr<KovarLua> fourth;
    // The first's callback takes the second out: the third moves into its place and still answers,
    // and the end of the shorter list is skipped.
    first->lua->registerFunction("leave", [&](std::span<const Dynamic>) {
        second->stop();
        return Dynamic();
    });
    first->lua->registerFunction("join", [&](std::span<const Dynamic>) {
        // `onStepHit` is broadcast twice, and the guard lets just one extra host join.
        if (!fourth) fourth = recorder();
        return Dynamic();
    });
    ASSERT_FALSE(first->lua->runString("function onBeatHit() leave() end function onStepHit() join() end"));
    // Forgets the events from loading, so the records below hold the broadcasts alone.
    for (auto* h : {first.get(), second.get(), third.get()})
        talvi::test::clearRecords(*h);
    screen->callOnLuas("onBeatHit");
    // The walk counted three hosts. Once the second has left, index 1 holds the third, which is
    // called once, and index 2 lies past the end.
    EXPECT_EQ(talvi::test::recordedEvents(*third), std::vector<std::string>{"onBeatHit"});
    EXPECT_TRUE(talvi::test::recordedEvents(*second).empty());

    // A script that joins during a broadcast waits for the next one.
    screen->callOnLuas("onStepHit");
    ASSERT_TRUE(fourth);
    EXPECT_EQ(talvi::test::recordedEvents(*fourth), std::vector<std::string>{"onCreate"});
    screen->callOnLuas("onStepHit");
    EXPECT_EQ(talvi::test::recordedEvents(*fourth), (std::vector<std::string>{"onCreate", "onStepHit"}));
}

TEST_F(ScriptBridge, SetOnLuasReachesEveryScript) {
    auto a = recorder();
    auto b = recorder();
    talvi::test::clearRecords(*a);
    talvi::test::clearRecords(*b);
    screen->setOnLuas("curStep", 12);
    screen->setOnLuas("ratingName", "Sick!");
    for (auto* h : {a.get(), b.get()}) {
        Dynamic globals = talvi::test::recordedGlobals(*h);
        // Exactly two entries, in the order they were set, because the globals written during
        // loading were cleared above.
        ASSERT_EQ(globals.size(), 2u);
        EXPECT_EQ(globals.at(0).get("name"), Dynamic("curStep"));
        EXPECT_EQ(globals.at(0).get("value"), Dynamic(12));
        EXPECT_EQ(globals.at(1).get("name"), Dynamic("ratingName"));
        EXPECT_EQ(globals.at(1).get("value"), Dynamic("Sick!"));
    }
}

TEST_F(ScriptBridge, RecorderSeesTheGlobalsAndCallbacks) {
    auto host = recorder();
    Dynamic globals = talvi::test::recordedGlobals(*host);
    // A lower bound: the checks fix the first entry and the one at index 77, and more may follow.
    ASSERT_GE(globals.size(), 78u);
    EXPECT_EQ(globals.at(0).get("name"), Dynamic("Function_Stop"));
    EXPECT_EQ(globals.at(77).get("name"), Dynamic("lowQuality"));
    // Gives the recorder a fixed answer, so the broadcast on the next line has a stop to pass
    // back.
    talvi::test::answer(*host, "onEndSong", KovarLua::Function_Stop);
    EXPECT_TRUE(KovarLua::isStop(screen->callOnLuas("onEndSong")));
    screen->callOnLuas("goodNoteHit", {3, 1, "", false});
    Dynamic calls = talvi::test::recordedCalls(*host);
    // Loading and the earlier broadcast left calls of their own, so the newest one is taken from
    // the end.
    Dynamic last = calls.at(calls.size() - 1);
    EXPECT_EQ(last.get("event"), Dynamic("goodNoteHit"));
    EXPECT_EQ(last.get("args").toString(), "[3,1,,false]");
}

TEST_F(ScriptBridge, MessageLinesStackAndFade) {
    auto& group = *screen->luaDebugGroup;
    screen->addTextToDebug("one");
    // Updating between the messages gives them different ages. When `three` arrives they are 2, 1
    // and 0 seconds old.
    group.update(1);
    screen->addTextToDebug("two");
    group.update(1);
    screen->addTextToDebug("three");
    ASSERT_EQ(group.length(), 3);
    // A new line appears at y 10 and pushes the live ones down by 20, so `one` went from 10 to 30
    // to 50.
    EXPECT_EQ(group.members[0]->y, 50);
    EXPECT_EQ(group.members[1]->y, 30);
    EXPECT_EQ(group.members[2]->y, 10);
    EXPECT_EQ(group.members[2]->text(), "three");
    EXPECT_EQ(group.members[2]->size(), 20);
    EXPECT_EQ(group.members[2]->scrollFactor.x, 0);
    EXPECT_EQ(group.members[2]->borderStyle(), FlxTextBorderStyle::OUTLINE);
    EXPECT_EQ(group.members[2]->borderColor, FlxColor::BLACK);
    EXPECT_EQ(group.members[2]->font(), "assets/fonts/vcr.ttf");

    group.update(3.5); // the first is 5.5 s old
    // A line lasts six seconds and fades over its last one: 6 - 5.5 leaves 0.5. The second is 4.5
    // s old and has 1.5 s left, which is held at full alpha.
    EXPECT_DOUBLE_EQ(group.members[0]->alpha.get(), 0.5);
    EXPECT_DOUBLE_EQ(group.members[1]->alpha.get(), 1);
    // Keeps the object alive after its slot is emptied, so it can still be asked whether it was
    // destroyed.
    auto first = group.members[0];
    group.update(0.5); // six seconds: gone, its slot left empty
    EXPECT_EQ(group.length(), 3);
    EXPECT_FALSE(group.members[0]);
    EXPECT_TRUE(first->isDestroyed());
    // The others don't close the gap; lines move when a new one comes.
    EXPECT_EQ(group.members[1]->y, 30);
    group.update(2);
    EXPECT_EQ(group.countLiving(), 0);
    // Only live lines move for a new one.
    screen->addTextToDebug("four");
    EXPECT_EQ(group.getFirstAlive()->y, 10);
}

TEST_F(ScriptBridge, CharacterScriptsRunOncePreferringTheModFolder) {
    const std::string code = "function onCreate() end";
    write("assets/characters/dad.lua", code);
    write("assets/characters/gf.lua", code);
    write("mods/characters/dad.lua", code);
    write("mods/Big/characters/gf.lua", code);
    // With `Big` active, its folder is searched before the shared ones. `dad` isn't in it and
    // comes from `mods/characters`, ahead of the copy in `assets`.
    Paths::currentModDirectory = "Big";
    screen->startCharacterLua("dad");
    screen->startCharacterLua("dad");
    screen->startCharacterLua("gf");
    screen->startCharacterLua("bf");        // no script anywhere
    screen->startCharacterLua("../../dad"); // never leaves the game folders
    // Five requests leave two hosts: the repeated `dad` resolves to a path already running, and
    // the last two find no script they may load.
    ASSERT_EQ(screen->luaArray.size(), 2u);
    EXPECT_EQ(screen->luaArray[0]->scriptName, "mods/characters/dad.lua");
    EXPECT_EQ(screen->luaArray[1]->scriptName, "mods/Big/characters/gf.lua");
    // Without the mod folder `gf` resolves to the `assets` copy. Hosts are compared by path and
    // not by character name, so this one starts although a `gf` script is already running.
    Paths::currentModDirectory.clear();
    screen->startCharacterLua("gf"); // another path: a second host
    EXPECT_EQ(screen->luaArray.size(), 3u);
    EXPECT_EQ(screen->luaArray[2]->scriptName, "assets/characters/gf.lua");
}
