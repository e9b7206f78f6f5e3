/*
 * Follows the title screen from launch to the main menu: the start-up work, the intro text that
 * changes with the beat, skipping it, and leaving. seedSave() has to run before the state starts,
 * because without the stored flashing choice the title hands over to the warning screen. The scene
 * and music come one second after creation, so the scene tests mostly go through openScene(),
 * which waits that long. Intro steps are driven by setting curBeat and calling beatHit(), or by
 * moving the music's time and running a frame. The static initialized and closedState tell a first
 * visit from a return.
 */
#include "MenuFixture.h"

#include "content/ColorSwap.h"
#include "engine/core/FlxGame.h"
#include "engine/display/FlxCamera.h"
#include "engine/input/FlxGamepad.h"
#include "engine/input/FlxGamepadManager.h"
#include "engine/input/FlxMouse.h"
#include "engine/save/FlxSave.h"
#include "menus/FlashingState.h"
#include "menus/MainMenuState.h"
#include "menus/StoryMenuState.h"
#include "menus/TitleState.h"
#include "shell/Alphabet.h"
#include "shell/Conductor.h"

using talvi::Dynamic;

namespace {
// A save as a returning player leaves it: the flashing choice made.
void seedSave(std::initializer_list<std::pair<const char*, Dynamic>> extra = {}) {
    // A separate save object writes and closes the data before the title binds the same name, so
    // the title reads it from storage as after a restart.
    FlxSave seed;
    seed.bind("kovar", "dravemoss");
    seed.data.set("flashing", true);
    for (const auto& [k, v] : extra)
        seed.data.set(k, v);
    seed.flush();
    seed.close();
}

std::vector<std::pair<std::string, double>> lines(const TitleState& t) {
    std::vector<std::pair<std::string, double>> out;
    // Group members that are no Alphabet are skipped; the rest come out in group order, with their
    // height.
    for (auto& m : t.textGroup->members)
        if (auto a = std::dynamic_pointer_cast<Alphabet>(m)) out.emplace_back(a->text, a->y);
    return out;
}
} // namespace

using Lines = std::vector<std::pair<std::string, double>>;

TEST(TitleIntroText, EntriesSplitAtLineFeedsThenDashes) {
    using E = std::vector<std::vector<std::string>>;
    const std::pair<const char*, E> cases[] = {
        {"a--b\nc", {{"a", "b"}, {"c"}}},
        {"a--b\n", {{"a", "b"}, {""}}},       // the final line break gives an
                                              // empty entry
        {"a--b\r\nc", {{"a", "b\r"}, {"c"}}}, // nothing is trimmed
        {"x--y--z", {{"x", "y", "z"}}},
        {"\n", {{""}, {""}}},
        {"one", {{"one"}}},
    };
    // Each line feed starts an entry even at the end of the text, so one line feed alone gives two
    // entries, each holding an empty string.
    for (const auto& [text, entries] : cases)
        EXPECT_EQ(TitleState::introEntries(text), entries) << text;
}

TEST_F(MenuTest, IntroTextOfThePackAndTheBuiltInLine) {
    auto pack = TitleState::getIntroTextShit();
    ASSERT_FALSE(pack.empty());
    EXPECT_EQ(pack.front(), (std::vector<std::string>{"snow on the speakers", "warm hands on the mic"}));
    // Without the file, and with an empty one, the intro still has a line to show.
    std::filesystem::remove("assets/data");
    auto missing = TitleState::getIntroTextShit();
    ASSERT_EQ(missing.size(), 1u);
    // The built-in line also has two parts, one for each of the intro beats that show them.
    EXPECT_EQ(missing.front().size(), 2u);
    write("assets/data/introText.txt", "");
    // An empty file has no words to show, so it needs the same fallback as a missing one.
    EXPECT_EQ(TitleState::getIntroTextShit(), missing);
}

TEST_F(MenuTest, TitleWithoutFlashingChoiceGoesStraightToTheWarning) {
    auto title = start<TitleState>();
    ASSERT_TRUE(title);
    EXPECT_TRUE(FlxG::save.isBound());
    EXPECT_EQ(DiscordClient::startRequests(), 0);
    EXPECT_TRUE(talvi::Application::onExit.empty());
    frames(1);
    auto warning = state<FlashingState>();
    ASSERT_TRUE(warning);
    EXPECT_FALSE(warning->subState) << "no fade on the way in";
    EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);
    // Longer than the one second the title waits before it starts the music, so a timer left
    // running would show.
    wait(1.5);
    EXPECT_FALSE(FlxG::sound.music) << "the title's timer never ran";
}

TEST_F(MenuTest, TitleCreationRunsTheStartUpDuties) {
    // a is switched off, so the first enabled folder, b, becomes the current one.
    write("modsList.txt", "a|0\nb|1\nc|1\n");
    seedSave({{"downScroll", true},
              {"songScores", Dynamic::object({{"song-hard", 900}})},
              {"weekCompleted", Dynamic::object({{"week1", true}, {"week2", false}})}});
    auto title = start<TitleState>();
    EXPECT_EQ(Paths::currentModDirectory, "b");
    EXPECT_EQ(FlxG::game->focusLostFramerate, 60);
    EXPECT_EQ(FlxG::keys.preventDefaultKeys, std::vector<int>{FlxKey::TAB});
    EXPECT_TRUE(PlayerSettings::player1);
    EXPECT_EQ(title->curWacky.size(), 2u);
    EXPECT_EQ(FlxG::save.name, "kovar");
    EXPECT_EQ(FlxG::save.path, "dravemoss");
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_EQ(Highscore::songScores.at("song-hard"), 900);
    EXPECT_EQ(StoryMenuState::weekCompleted,
              (std::map<std::string, bool>{{"week1", true}, {"week2", false}}));
    EXPECT_FALSE(FlxG::mouse.visible());
    // The bindings loaded after the statics were handed over replace the tray's keys.
    EXPECT_EQ(FlxG::sound.volumeUpKeys, TitleState::volumeUpKeys);
    EXPECT_EQ(DiscordClient::startRequests(), 1);
    EXPECT_TRUE(DiscordClient::running());
    EXPECT_FALSE(title->logoBl) << "the scene waits one second";
    wait(1.05);
    EXPECT_TRUE(title->logoBl);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_TRUE(FlxG::sound.music->playing());
    EXPECT_DOUBLE_EQ(FlxG::sound.music->getVolume(), 0.8);
    EXPECT_TRUE(FlxG::sound.music->looped);
    EXPECT_NE(FlxG::sound.music->buffer()->path.find("freakyMenu"), std::string::npos);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 148);
    talvi::Application::onExit.dispatch();
    EXPECT_FALSE(DiscordClient::running());
}

TEST_F(MenuTest, EveryTitleCreationAsksForPresenceButAddsOneExitHandler) {
    seedSave();
    start<TitleState>();
    // Without this the second title would first play a transition, and two frames would not be
    // enough to reach its creation.
    MusicBeatState::skipNextTransIn = true;
    MusicBeatState::switchState(makeState<TitleState>());
    frames(2);
    EXPECT_EQ(DiscordClient::startRequests(), 2);
    EXPECT_TRUE(DiscordClient::running());
    int calls = 0;
    talvi::Application::onExit.add([&] { ++calls; });
    talvi::Application::onExit.dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(DiscordClient::running());
    DiscordClient::shutdown(); // again: harmless
}

class TitleSceneTest : public MenuTest {
  public:
    std::shared_ptr<TitleState> openScene() {
        seedSave();
        auto title = start<TitleState>();
        wait(1.05);
        return title;
    }
};

TEST_F(TitleSceneTest, IntroStepsByBeat) {
    auto title = openScene();
    ASSERT_TRUE(title->textGroup);
    // Known parts replace the picked entry, so beats 26 and 27 have a fixed text.
    title->curWacky = {"first part", "second part"};
    struct Case {
        int beat;
        Lines shown;
    } cases[] = {
        {1, {{"Mod by", 215}}},
        {2, {{"Mod by Brisko", 215}}},
        {13, {{"NOT", 160}}},
        {16, {{"Not associated WITH", 160}, {"", 220}, {"orbwell", 280}}},
        {17, {{"another", 215}}},
        {25, {{"look at this little dude", 215}}},
        {26, {{"first part", 200}}},
        {27, {{"first part", 200}, {"second part", 260}}},
        {31, {{"", 160}, {"LESGOOOOOOOO", 220}}},
    };
    // The numbers beside the texts are heights: rows lie 60 apart below a start that depends on
    // the step, such as 160, 220 and 280 at beat 16.
    int beat = 0;
    for (const auto& c : cases) {
        // Every beat runs in turn, because later steps build on earlier ones: beat 2 extends the
        // line that beat 1 put up.
        while (beat < c.beat) {
            title->curBeat = ++beat;
            title->beatHit();
        }
        EXPECT_EQ(lines(*title), c.shown) << "beat " << c.beat;
        if (c.beat == 16) {
            EXPECT_TRUE(title->orbSpr->visible);
        }
        if (c.beat == 17) {
            EXPECT_FALSE(title->orbSpr->visible);
        }
        if (c.beat == 25) {
            EXPECT_TRUE(title->bfSpr->visible);
        }
        if (c.beat == 26) {
            EXPECT_FALSE(title->bfSpr->visible);
        }
    }
    EXPECT_FALSE(title->skippedIntro);
    title->curBeat = 32;
    title->beatHit();
    EXPECT_TRUE(title->skippedIntro);
    EXPECT_TRUE(lines(*title).empty());
    EXPECT_LT(title->members.size(), 20u);
    // Once the intro ends the credit group must be out of the scene, or the intro's black picture
    // would stay over the title.
    for (auto& m : title->members)
        EXPECT_NE(m, title->credGroup);
}

TEST_F(TitleSceneTest, AnEntryWithOnePartShowsAnEmptySecondLine) {
    auto title = openScene();
    // With a single part, beat 27 has no second part to read and adds an empty row instead.
    title->curWacky = {"only"};
    title->curBeat = 26;
    title->beatHit();
    title->curBeat = 27;
    title->beatHit();
    EXPECT_EQ(lines(*title), (Lines{{"only", 200}, {"", 260}}));
}

TEST_F(TitleSceneTest, ABeatJumpedOverByALongFrameRunsNothing) {
    auto title = openScene();
    auto& music = *FlxG::sound.music;
    auto at = [&](int step) {
        // At 148 beats a minute a step lasts about 101 ms, so 20 ms past its start, plus one frame
        // of about 17 ms, is still inside that step.
        music.setTime(step * Conductor::stepCrochet + 20);
        frames(1);
    };
    at(4); // beat 1
    EXPECT_EQ(lines(*title), (Lines{{"Mod by", 215}}));
    // Step 13 lies in beat 3, which began at step 12; a beat's text runs only on its first step,
    // so both beats are lost.
    at(13); // beats 2 and 3 passed in one frame
    EXPECT_EQ(lines(*title), (Lines{{"Mod by", 215}}));
    at(16); // beat 4 runs as usual
    EXPECT_EQ(lines(*title), (Lines{{"Mod by", 215}, {"Oskari Vehkala", 275}}));
}

TEST_F(TitleSceneTest, EnterSkipsThenLeavesThenIsIgnored) {
    auto title = openScene();
    press(FlxKey::ENTER);
    EXPECT_TRUE(title->skippedIntro);
    EXPECT_FALSE(title->transitioning);
    EXPECT_GT(FlxG::camera->zoom, 1.0) << "the skip zooms in from 1.4";
    press(FlxKey::ENTER);
    EXPECT_TRUE(title->transitioning);
    EXPECT_EQ(title->titleText->animation.name(), "press");
    EXPECT_EQ(sounds("confirmMenu"), 1);
    press(FlxKey::ENTER);
    EXPECT_EQ(sounds("confirmMenu"), 1);
    EXPECT_FALSE(TitleState::closedState);
    wait(0.5);
    EXPECT_GT(FlxG::camera->x, 0) << "the camera slides away";
    // 0.07 * 720 - 35 is 15.4, so a greater value means the figure has moved down from there.
    EXPECT_GT(title->gfDance->y, 0.07 * 720 - 35);
    EXPECT_GT(title->gfDance->angle, 0);
    wait(1.0);
    EXPECT_TRUE(TitleState::closedState);
    wait(1.0); // the fade out
    EXPECT_TRUE(state<MainMenuState>());
}

TEST_F(TitleSceneTest, StartOfTheLastPadCountsAcceptDoesNot) {
    auto title = openScene();
    press(FlxKey::SPACE); // bound to ACCEPT, not ENTER
    EXPECT_FALSE(title->skippedIntro);
    auto pad = FlxG::gamepads.connectFake();
    auto button = [&](bool isDown) {
        // The event carries the fake pad's own instance id so that it reaches that pad, and the
        // game's clock as its time.
        game().game().injectEvent(talvi::makeGamepadButtonEvent(pad->instanceID, SDL_CONTROLLER_BUTTON_START,
                                                                isDown, uint32_t(game().game().ticks())));
        frames(1);
    };
    button(true);
    button(false);
    EXPECT_TRUE(title->skippedIntro);
    FlxG::gamepads.disconnect(pad->id);
}

TEST_F(TitleSceneTest, ReturningFromTheMenuSkipsAtOnce) {
    // Both flags are set as after an earlier visit, and the intro is then skipped as soon as the
    // scene is built.
    TitleState::initialized = true;
    TitleState::closedState = true;
    auto title = openScene();
    EXPECT_TRUE(title->skippedIntro);
    EXPECT_GT(FlxG::camera->zoom, 1.0);
    EXPECT_TRUE(lines(*title).empty());
    title->curBeat = 1;
    title->beatHit();
    EXPECT_TRUE(lines(*title).empty()) << "no intro steps once the title was left";
}

TEST_F(TitleSceneTest, HueFollowsLeftAndRightHeld) {
    auto title = openScene();
    down(FlxKey::LEFT);
    down(FlxKey::RIGHT);
    frames(10);
    EXPECT_NEAR(title->swagShader->hue(), 0, 1e-12);
    up(FlxKey::RIGHT);
    frames(10);
    // The hue moves 0.1 a second: ten frames of 1/60 s give about -0.0167. The first ten frames
    // added nothing, because left and right cancel out.
    EXPECT_NEAR(title->swagShader->hue(), -0.1 * 10 / 60.0, 1e-9);
    up(FlxKey::LEFT);
    frames(1);
}

// Before the scene exists there is nothing to skip: a skip then would leave the intro's black picture
// over the finished scene for good.
TEST_F(TitleSceneTest, EnterBeforeTheSceneIsIgnored) {
    seedSave();
    auto title = start<TitleState>();
    press(FlxKey::ENTER);
    EXPECT_FALSE(title->skippedIntro);
    wait(1.05);
    ASSERT_TRUE(title->credGroup);
    EXPECT_FALSE(title->skippedIntro);
    // The same key works once the scene stands, so the early press was dropped and not stored.
    press(FlxKey::ENTER);
    EXPECT_TRUE(title->skippedIntro);
}
