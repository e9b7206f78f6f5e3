/*
 * Checks the script functions that act on the running song: character positions, animations and
 * preloading, the song clock, camera shake, rating fields, and the calls that raise callbacks.
 * Each test puts the objects it needs on the screen, runs Lua code in a host, and then compares
 * the screen's state or the script's globals. The ways of choosing a character differ between
 * function families, so the name tables here are not interchangeable.
 */
#include "FunctionFixture.h"

#include "content/Boyfriend.h"
#include "content/Character.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "shell/Conductor.h"

using talvi::Dynamic;
using namespace scripttest;

namespace {

// Gives the screen three character groups whose x and y all differ, so a function that picks the
// wrong group reads a different position.
struct ScriptGameplay : FunctionTest {
    void SetUp() override {
        FunctionTest::SetUp();
        screen->boyfriendGroup = std::make_shared<FlxSpriteGroup>(770, 100);
        screen->dadGroup = std::make_shared<FlxSpriteGroup>(100, 110);
        screen->gfGroup = std::make_shared<FlxSpriteGroup>(400, 130);
    }
};

} // namespace

TEST_F(ScriptGameplay, PositionFunctionsKnowTheOpponentByName) {
    auto host = script("positions", "");
    // Case is ignored, and both dad and opponent choose the opponent's group. Whatever matches no
    // name falls back to the boyfriend's group, including " dad" with its leading space and a nil
    // name.
    struct Case {
        Dynamic name;
        FlxSpriteGroup* group;
    } cases[] = {
        {"gf", screen->gfGroup.get()},
        {"GirlFriend", screen->gfGroup.get()},
        {"Dad", screen->dadGroup.get()},
        {"Opponent", screen->dadGroup.get()},
        {"bf", screen->boyfriendGroup.get()},
        {" dad", screen->boyfriendGroup.get()},
        {Dynamic(), screen->boyfriendGroup.get()},
    };
    for (const auto& c : cases) {
        host->set("who", c.name);
        // Reads first, then moves the group by +5 and -5. For "Dad" that is x 100 to 105 and y 110
        // to 105; "Opponent" then starts from the moved position, which is why the checks compare
        // with the values just read and not with constants.
        ASSERT_FALSE(host->lua->runString("x0 = getCharacterX(who) y0 = getCharacterY(who)"
                                          " setCharacterX(who, x0 + 5) setCharacterY(who, y0 - 5)"));
        EXPECT_EQ(global(*host, "x0").asFloat() + 5, c.group->x) << c.name.toString();
        EXPECT_EQ(global(*host, "y0").asFloat() - 5, c.group->y) << c.name.toString();
    }
}

TEST_F(ScriptGameplay, AnimationFunctionsDoNotKnowTheOpponent) {
    screen->boyfriend = std::make_shared<Boyfriend>(0, 0, "bf");
    screen->dad = std::make_shared<Character>(0, 0, "dad");
    screen->gf = std::make_shared<Character>(0, 0, "gf");
    auto host = script("anims", "");
    // Here "opponent" is an unknown name and falls back to the boyfriend, unlike in the position
    // functions. Changing one lookup to match the other would alter what existing scripts move or
    // animate.
    struct Case {
        const char* name;
        Character* chosen;
    } cases[] = {
        {"dad", screen->dad.get()},       {"DAD", screen->dad.get()},
        {"girlfriend", screen->gf.get()}, {"opponent", screen->boyfriend.get()},
        {"bf", screen->boyfriend.get()},
    };
    for (const auto& c : cases) {
        // Puts the three characters back to the same state before each name. With danceIdle on,
        // one dance turns danced from false to true, which marks the character that was chosen.
        for (Character* ch :
             {static_cast<Character*>(screen->boyfriend.get()), screen->dad.get(), screen->gf.get()}) {
            ch->animOffsets = {{"hey", FlxPoint(3, 4)}};
            ch->offset.set(0, 0);
            ch->danceIdle = true;
            ch->danced = false;
            ch->specialAnim = false;
        }
        host->set("who", c.name);
        ASSERT_FALSE(host->lua->runString("characterPlayAnim(who, 'none') characterPlayAnim(who, 'hey', true)"
                                          " characterDance(who)"));
        for (Character* ch :
             {static_cast<Character*>(screen->boyfriend.get()), screen->dad.get(), screen->gf.get()}) {
            EXPECT_EQ(ch->danced, ch == c.chosen) << c.name;
        }
        // Only a name with an offset entry plays: the dance then replaced the offset.
        ASSERT_FALSE(host->lua->runString("characterPlayAnim(who, 'hey')"));
        // The offset becomes that of the "hey" entry, so x reads 3. The lookup is case-sensitive:
        // 'Hey' has no entry and leaves the offset at 0.
        EXPECT_EQ(c.chosen->offset.x, 3) << c.name;
        c.chosen->offset.set(0, 0);
        ASSERT_FALSE(host->lua->runString("characterPlayAnim(who, 'Hey')"));
        EXPECT_EQ(c.chosen->offset.x, 0) << c.name;
    }
}

TEST_F(ScriptGameplay, PreloadedCharactersGoToTheListOfTheirType) {
    screen->boyfriend = std::make_shared<Boyfriend>(0, 0, "bf");
    screen->dad = std::make_shared<Character>(0, 0, "dad");
    screen->gf = std::make_shared<Character>(0, 0, "gf");
    auto host = script("list", "");
    ASSERT_FALSE(
        host->lua->runString("addCharacterToList('striker', 'GF') addCharacterToList('striker', 'gf')"
                             " addCharacterToList('rival', 'dad') addCharacterToList('hero', 'opponent')"
                             " addCharacterToList('other')"));
    // 'GF' and 'gf' name the same type, and asking for striker twice leaves one map entry and one
    // group member. 'opponent' and a missing type both end up in the boyfriend's map.
    EXPECT_EQ(screen->gfMap.size(), 1u);
    EXPECT_TRUE(screen->gfMap.count("striker"));
    EXPECT_TRUE(screen->dadMap.count("rival"));
    EXPECT_TRUE(screen->boyfriendMap.count("hero"));
    EXPECT_TRUE(screen->boyfriendMap.count("other"));
    EXPECT_EQ(screen->gfGroup->length(), 1);
}

TEST_F(ScriptGameplay, ClockShakeAndRatingSetters) {
    screen->camGame = std::make_shared<FlxCamera>(0, 0, 1280, 720);
    screen->camHUD = std::make_shared<FlxCamera>(0, 0, 1280, 720);
    screen->camOther = std::make_shared<FlxCamera>(0, 0, 1280, 720);
    Conductor::songPosition = 1234.5;
    auto host = script("misc", "");
    ASSERT_FALSE(host->lua->runString("pos = getSongPosition() cameraShake('hud', 0.01, 0.5)"
                                      " setRatingName('Cool') setRatingPercent(0.5) setRatingFC('X')"));
    EXPECT_EQ(global(*host, "pos"), Dynamic(1234.5));
    EXPECT_TRUE(screen->camHUD->isShaking());
    EXPECT_FALSE(screen->camGame->isShaking());
    EXPECT_EQ(screen->ratingName, "Cool");
    EXPECT_EQ(screen->ratingPercent, 0.5);
    EXPECT_EQ(screen->ratingFC.value_or(""), "X");
    // Forced: a second shake replaces the first one's duration.
    ASSERT_FALSE(host->lua->runString("cameraShake('camhud', 0.01, 0.1)"));
    // 0.2 s lies past the second shake's 0.1 s but short of the first one's 0.5 s, so the shake
    // has ended only if the second call took over.
    screen->camHUD->update(0.2);
    EXPECT_FALSE(screen->camHUD->isShaking());
}

TEST_F(ScriptGameplay, FunctionsThatRaiseTheirOwnCallbackOnlyTraceInsideIt) {
    auto host = run("guards", "", R"(
        counted = 0
        function onStartCountdown()
            counted = counted + 1
            startCountdown()
            return Function_Stop
        end
        function onEndSong() endSong() return Function_Stop end
        function onEvent(name) triggerEvent(name, 1, 2) triggerEvent('Other', 1) end
    )");
    // The callback runs once and its own startCountdown call only leaves a message, so counted
    // stops at 1 instead of recursing. Because it returns Function_Stop, startedCountdown stays
    // false as well.
    ASSERT_FALSE(host->lua->runString("startCountdown(123)"));
    EXPECT_EQ(global(*host, "counted"), Dynamic(1));
    screen->callOnLuas("onEndSong");
    // The guard goes by event name: inside the callback for Hey! a second Hey! is refused, while
    // 'Other' is let through.
    screen->callOnLuas("onEvent", {"Hey!", "", ""});
    // 'Other' runs and raises "onEvent" itself, whose two calls of it find it running.
    EXPECT_EQ(lines(), (std::vector<std::string>{"startCountdown inside onStartCountdown does nothing",
                                                 "endSong inside onEndSong does nothing",
                                                 "triggerEvent: Hey! is already running",
                                                 "triggerEvent: Other is already running",
                                                 "triggerEvent: Other is already running"}));
    EXPECT_FALSE(screen->startedCountdown);
}
