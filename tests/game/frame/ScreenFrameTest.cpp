// The screens of a player's road with the content pack, drawn on SDL's offscreen GL driver: every menu
// row, selector, HUD text and character must stand inside the 1280x720 frame. Set TALVI_KEEP_FRAMES
// to a folder to keep a PNG of every screen (a failing screen is kept in the temp folder anyway).
#include "WindowRoad.h"
#include "content/Boyfriend.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "content/Song.h"
#include "content/WeekData.h"
#include "cutscenes/DialogueBoxTalvi.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxText.h"
#include "engine/gfx/GLRenderer.h"
#include "engine/gfx/Image.h"
#include "menus/CreditsState.h"
#include "menus/FreeplayState.h"
#include "menus/GameplayChangersSubstate.h"
#include "menus/LoadingState.h"
#include "menus/MenuCharacter.h"
#include "menus/MenuItem.h"
#include "menus/ResetScoreSubState.h"
#include "menus/StoryMenuState.h"
#include "options/BaseOptionsMenu.h"
#include "options/OptionsState.h"
#include "play/PlayState.h"
#include "shell/Alphabet.h"
#include "shell/AttachedSprite.h"
#include "shell/AttachedText.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>

namespace {

using talvi::test::WindowRoad;

// Edges of a rectangle in screen pixels, with y growing downward.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Where a sprite's frame lands on the game screen: its camera's scroll, then the camera's zoom about
// its centre.
Box screenBox(const FlxSprite& s, const FlxCamera* fallback) {
    // The sprite's own camera comes first, then the one handed down by its group, then the game's
    // default camera.
    const FlxCamera* cam = s.getCamera() ? s.getCamera().get() : fallback;
    if (!cam) cam = FlxG::camera.get();
    FlxPoint p = s.getScreenPosition(cam);
    // The scale's sign is dropped, so a mirrored sprite gets a positive size and left stays less
    // than right.
    double w = std::abs(s.scale.x) * s.frameWidth, h = std::abs(s.scale.y) * s.frameHeight;
    // Scaling works about the origin, so the edge moves as the size changes. With a frame 100
    // wide, origin 50 and scale 0.5, the drawn width is 50 and the left edge moves in by 50 - 25 =
    // 25.
    double left = p.x - s.offset.x + s.origin.x - s.origin.x * std::abs(s.scale.x);
    double top = p.y - s.offset.y + s.origin.y - s.origin.y * std::abs(s.scale.y);
    // Zoom pushes points away from the camera's centre or pulls them toward it. For a camera 1280
    // wide at zoom 0.5, x = 100 becomes (100 - 640) * 0.5 + 640 = 370, and the camera's own
    // position is added last.
    double cx = cam->width / 2.0, cy = cam->height / 2.0, z = cam->zoom;
    return {(left - cx) * z + cx + cam->x, (top - cy) * z + cy + cam->y, (left + w - cx) * z + cx + cam->x,
            (top + h - cy) * z + cy + cam->y};
}

// The union of the visible leaves of a sprite or sprite group.
std::optional<Box> drawnBox(const FlxSprite& s, const FlxCamera* fallback = nullptr) {
    // Something that is not drawn has no box, which callers must tell apart from a box at zero.
    if (!s.exists || !s.visible || s.alpha.get() <= 0) return std::nullopt;
    const FlxCamera* cam = s.getCamera() ? s.getCamera().get() : fallback;
    // A group is measured through its members, recursively, and passes its camera down to those
    // that have none of their own.
    if (auto* g = dynamic_cast<const talvi::SpriteGroupBase*>(&s)) {
        // Starts empty rather than as a zero box, which would pull the union to the top left
        // corner. A group with nothing visible therefore gives no box.
        std::optional<Box> all;
        for (int i = 0; i < g->memberCount(); ++i) {
            auto m = g->spriteAt(i);
            if (!m) continue;
            auto b = drawnBox(*m, cam);
            if (!b) continue;
            if (!all)
                all = b;
            else
                all = Box{std::min(all->left, b->left), std::min(all->top, b->top),
                          std::max(all->right, b->right), std::max(all->bottom, b->bottom)};
        }
        return all;
    }
    // Without a frame size there is nothing to measure.
    if (s.frameWidth <= 0 || s.frameHeight <= 0) return std::nullopt;
    return screenBox(s, cam);
}

enum class Span { whole, across }; // the whole box, or only left and right (rows that scroll by)

// Runs the game in a window for each test and offers the checks the tests share. A test opens a
// screen, lets it run, measures its sprites with inside() and finally calls keep(), which must
// come last because it depends on the failures noted before it.
class ScreenFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        road = std::make_unique<WindowRoad>("talvi-screen-frame");
        ASSERT_TRUE(road->game);
        // The cast is unchecked, so the running application has to be using the GL renderer.
        auto& r = static_cast<talvi::GLRenderer&>(talvi::Application::current()->renderer());
        // Turned on before any screen is drawn, since keep() reads the picture back through this
        // renderer.
        r.setCapture(true);
        renderer = &r;
    }
    // Ends the game, after which the borrowed renderer pointer must not be used.
    void TearDown() override { road.reset(); }

    // Switches to the state and runs the game for the given time, so that checks see the screen
    // after its opening movement rather than in its first frame.
    void open(std::shared_ptr<FlxState> state, double seconds = 1.5) {
        MusicBeatState::switchState(std::move(state));
        road->run(seconds);
    }
    // Gives null when another kind of screen is current, so tests assert on the result before
    // using it.
    template <class T> std::shared_ptr<T> state() { return std::dynamic_pointer_cast<T>(road->game->state); }

    // Fails when `what` leaves the frame; tolerance for anti-aliased edges.
    void inside(const std::string& screen, const std::string& what, const FlxSprite* s,
                Span span = Span::whole) {
        // A missing sprite, or one that draws nothing, passes. A test that needs the sprite to be
        // there has to check that itself.
        if (!s) return;
        auto b = drawnBox(*s);
        if (!b) return;
        // One pixel is allowed on each side: x from -1 to 1281, y from -1 to 721.
        bool across = b->left >= -1 && b->right <= 1281;
        bool down = span == Span::across || (b->top >= -1 && b->bottom <= 721);
        if (!across || !down) {
            // The failure does not stop the test, so the remaining sprites are still measured.
            // Noting the screen's name makes keep() save its picture.
            ADD_FAILURE() << screen << ": " << what << " at (" << b->left << ", " << b->top << ") - ("
                          << b->right << ", " << b->bottom << ") leaves the 1280x720 frame";
            failed.insert(screen);
        }
    }

    // Option rows scroll by, so only their left and right ends must stay inside.
    template <class Texts>
    void rowsAndValues(const std::string& screen, FlxTypedGroup<Alphabet>& rows, Texts& values) {
        for (auto& row : rows.members)
            inside(screen, "option row", row.get(), Span::across);
        for (auto& value : values.members)
            inside(screen, "option value", value.get(), Span::across);
    }

    // Saves the current picture when the folder variable is set or when inside() has failed for
    // this screen. The screen's name becomes part of the file name, as in frame-credits.png.
    void keep(const std::string& screen) {
        int w = 0, h = 0;
        auto px = renderer->readPixels(w, h);
        const char* dir = std::getenv("TALVI_KEEP_FRAMES");
        if (dir || failed.count(screen)) {
            auto folder = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
            talvi::writePng((folder / ("frame-" + screen + ".png")).string(), {w, h, px});
        }
    }

    std::unique_ptr<WindowRoad> road;
    talvi::GLRenderer* renderer = nullptr;
    std::set<std::string> failed;
};

TEST_F(ScreenFrame, StoryMenuWeeks) {
    open(makeState<StoryMenuState>(), 1.5);
    auto menu = state<StoryMenuState>();
    ASSERT_TRUE(menu);
    for (size_t w = 0; w < WeekData::weeksList.size(); ++w) {
        std::string screen = "story-" + WeekData::weeksList[w];
        // changeWeek takes a step, not an index, so the distance from the current week is passed:
        // from week 2 to week 3 it is 1. This also works when the menu opens on a week other than
        // the first.
        menu->changeWeek(int(w) - StoryMenuState::curWeek);
        menu->intendedScore = 999999; // the widest score line a week shows
        // Gives the score line and the week's pictures time to settle before they are measured.
        road->run(0.6);
        inside(screen, "week score", menu->scoreText.get());
        inside(screen, "week title", menu->txtWeekTitle.get());
        auto score = drawnBox(*menu->scoreText), title = drawnBox(*menu->txtWeekTitle);
        // Both boxes are dereferenced below, so the test stops here if either text is not drawn.
        ASSERT_TRUE(score && title);
        // More than 20 pixels must lie between the two texts: with the title starting at 900, the
        // score has to end before 880.
        EXPECT_LT(score->right + 20, title->left)
            << screen << ": \"" << menu->scoreText->text() << "\" runs into the week's name";
        // The characters stand in the week's picture band.
        auto band = drawnBox(*menu->bgSprite);
        for (auto& c : menu->grpWeekCharacters->members) {
            auto b = drawnBox(*c);
            // Weeks may leave a character place empty, and a place that draws nothing has no box
            // to compare.
            if (!b || !band) continue;
            // Only top and bottom are compared with the band, with one pixel to spare; the sides
            // are checked against the frame further down.
            EXPECT_TRUE(b->top >= band->top - 1 && b->bottom <= band->bottom + 1)
                << screen << ": " << c->character.value_or("") << " at " << b->top << "-" << b->bottom
                << " hangs out of the band " << band->top << "-" << band->bottom;
        }
        inside(screen, "left arrow", menu->leftArrow.get());
        inside(screen, "right arrow", menu->rightArrow.get());
        for (auto& d : menu->sprDifficultyGroup->members)
            inside(screen, "difficulty", d.get());
        for (auto& c : menu->grpWeekCharacters->members)
            inside(screen, "menu character " + c->character.value_or(""), c.get());
        // The week pictures form a scrolling column, so those above or below the current one may
        // lie outside the frame.
        for (auto& t : menu->grpWeekText->members)
            inside(screen, "week picture", t.get(), Span::across);
        keep(screen);
    }
}

TEST_F(ScreenFrame, FreePlayAndItsOverlays) {
    open(makeState<FreeplayState>(), 1.5);
    auto menu = state<FreeplayState>();
    ASSERT_TRUE(menu);
    // The song rows and their icons scroll up and down, so their sides alone are checked, while
    // the score and difficulty must be fully visible.
    for (auto& row : menu->grpSongs->members)
        inside("freeplay", "song row", row.get(), Span::across);
    for (auto& icon : menu->iconArray)
        inside("freeplay", "song icon", icon.get(), Span::across);
    inside("freeplay", "score", menu->scoreText.get());
    inside("freeplay", "difficulty", menu->diffText.get());
    keep("freeplay");
    auto modifiers = std::make_shared<GameplayChangersSubstate>();
    menu->openSubState(modifiers);
    // The overlay gets time to come up before its rows are measured.
    road->run(0.6);
    rowsAndValues("freeplay-modifiers", *modifiers->grpOptions, *modifiers->grpTexts);
    keep("freeplay-modifiers");
    // The first overlay is closed and the game run on before the next one opens, so that the two
    // do not share a picture.
    menu->closeSubState();
    road->run(0.3);
    auto reset = std::make_shared<ResetScoreSubState>("Tutorial", 1, "gf");
    menu->openSubState(reset);
    road->run(0.6);
    // The question is built from several text pieces, and each has to fit on its own.
    for (auto& line : reset->alphabetArray)
        inside("freeplay-reset", "question", line.get());
    inside("freeplay-reset", "icon", reset->icon.get());
    inside("freeplay-reset", "yes", reset->yesText.get());
    inside("freeplay-reset", "no", reset->noText.get());
    keep("freeplay-reset");
}

TEST_F(ScreenFrame, OptionsAndCredits) {
    open(makeState<options::OptionsState>(), 1.5);
    auto menu = state<options::OptionsState>();
    ASSERT_TRUE(menu);
    for (size_t i = 0; i < menu->options.size(); ++i) {
        // The markers go with the selected row and its width, so they are measured again after
        // every step, not just for the first option.
        menu->changeSelection(1);
        road->run(0.2);
        inside("options", "left marker", menu->selectorLeft.get());
        inside("options", "right marker", menu->selectorRight.get());
        for (auto& row : menu->grpOptions->members)
            inside("options", "row", row.get(), Span::across);
    }
    keep("options");
    for (const char* page : {"Note Colors", "Controls", "Graphics", "Visuals and UI", "Gameplay"}) {
        std::string screen = std::string("options-") + page;
        // Pages are opened by their label, so these strings must match the ones the options menu
        // knows.
        menu->openSelectedSubstate(page);
        road->run(0.6);
        // Pages of another kind do not have these row and value groups. For them the cast gives
        // null and the picture is the only thing kept.
        if (auto list = std::dynamic_pointer_cast<options::BaseOptionsMenu>(menu->subState))
            rowsAndValues(screen, *list->grpOptions, *list->grpTexts);
        keep(screen);
        // The page must be gone before the next one is opened on the same menu.
        if (menu->subState) menu->subState->close();
        road->run(0.2);
    }
    open(makeState<CreditsState>(), 1.5);
    auto credits = state<CreditsState>();
    ASSERT_TRUE(credits);
    for (auto& row : credits->grpOptions->members)
        inside("credits", "row", row.get(), Span::across);
    for (auto& icon : credits->iconArray)
        inside("credits", "icon", icon.get(), Span::across);
    // The description does not scroll, so it must fit in height as well, however many lines it
    // takes.
    inside("credits", "description", credits->descText.get());
    keep("credits");
}

TEST_F(ScreenFrame, SongsOnTheirStages) {
    for (const char* song : {"tutorial", "groove", "harkun"}) {
        std::string screen = std::string("play-") + song;
        PlayState::isStoryMode = false;
        // The song is a static that the play screen works from, so it has to be set before the
        // state is made.
        PlayState::SONG = Song::loadFromJson(song, song);
        // The state goes through the loading step, which may put another screen in front; the time
        // given must be enough to reach the play screen, as the assertion below demands.
        open(LoadingState::getNextState(makeState<PlayState>(), true), 2);
        auto play = state<PlayState>();
        ASSERT_TRUE(play) << song;
        inside(screen, "opponent", play->dad.get());
        inside(screen, "girlfriend", play->gf.get());
        inside(screen, "player", play->boyfriend.get());
        inside(screen, "score line", play->scoreTxt.get());
        keep(screen);
    }
}

// Every stage of the pack, at its own zoom.
TEST_F(ScreenFrame, EveryStageFramesItsCharacters) {
    // The names come from the pack's own list, so a stage added there is tested without a change
    // here.
    for (const auto& stage : CoolUtil::coolTextFile(Paths::txt("stageList"))) {
        std::string screen = "stage-" + stage;
        PlayState::isStoryMode = false;
        // The pixel stages with the pixel song's characters, the others with the first week's.
        const char* song = stage.rfind("school", 0) == 0 ? "harkun" : "groove";
        PlayState::SONG = Song::loadFromJson(song, song);
        // Replaces the stage named in the song. It must come after the load, which would overwrite
        // it, and before the play screen is made.
        PlayState::SONG.set("stage", stage);
        open(LoadingState::getNextState(makeState<PlayState>(), true), 1);
        auto play = state<PlayState>();
        ASSERT_TRUE(play) << stage;
        inside(screen, "opponent", play->dad.get());
        inside(screen, "girlfriend", play->gf.get());
        inside(screen, "player", play->boyfriend.get());
        keep(screen);
    }
}

TEST_F(ScreenFrame, DialogueBox) {
    // The credits screen merely serves as a host: the dialogue box is added on top of it and needs
    // no song running.
    open(makeState<CreditsState>(), 1);
    auto file = DialogueBoxTalvi::parseDialogue(Paths::json("sidestep/dialogue"));
    auto box = std::make_shared<DialogueBoxTalvi>(file, "sidestep");
    road->game->state->add(box);
    // Lets the box open and its text appear before the line is measured.
    road->run(1.8);
    inside("dialogue", "line", box->daText.get());
    keep("dialogue");
}

} // namespace
