/*
 * Drives the two pages of the week editor, story and freeplay, without a real clipboard, file
 * dialog or alert window. A test opens a page through open(), changes a widget and sends its event
 * or runs its handler by hand, then looks at the week record, the drawn texts and the recorded
 * saves. The page's weekFile is the record under test, while weekFileName, loadedWeek and _file
 * are statics that outlive a page. Two further tests call the static helpers for song lists and
 * colours directly, with no page open.
 */
#include "EditorFixture.h"

#include "content/HealthIcon.h"
#include "content/WeekData.h"
#include "editors/WeekEditorState.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Clipboard.h"
#include "engine/sys/FileDialog.h"
#include "engine/sys/MainThreadQueue.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "menus/MenuItem.h"
#include "shell/Paths.h"

using talvi::Dynamic;

class WeekEditorTest : public EditorTest {
  public:
    void SetUp() override {
        EditorTest::SetUp();
        // The test keeps its own pointer to the clipboard so that it can set the text a paste will
        // read.
        clip = std::make_shared<talvi::MemoryClipboardService>();
        talvi::ClipboardService::install(clip);
        // Both are static, so a week or dialog left by an earlier test would otherwise still be
        // there when the next editor opens.
        WeekEditorState::loadedWeek.reset();
        WeekEditorState::_file.reset();
    }
    void TearDown() override {
        WeekEditorState::_file.reset();
        // Takes the test's clipboard out of the global slot, so that later tests do not find this
        // one's text.
        talvi::ClipboardService::install(nullptr);
        EditorTest::TearDown();
    }
    // Starts page T with the given week, or with none, in which case the page has to supply its
    // own record. The transition is skipped so that the page can be used at once.
    template <class T> std::shared_ptr<T> open(std::optional<Dynamic> week = std::nullopt) {
        MusicBeatState::skipNextTransOut = true;
        Paths::setCurrentLevel("shared");
        auto e = start<T>(week);
        bindControls();
        return e;
    }
    // Stands in for typing: the text is set first and the change event is then sent by hand,
    // because the editor updates the record from the event and reads the field while handling it.
    void type(WeekEditorState& e, const std::shared_ptr<FlxUIInputText>& in, const std::string& text) {
        in->setText(text);
        e.getEvent(FlxUIInputText::CHANGE_EVENT, in, Dynamic());
    }
    std::shared_ptr<talvi::MemoryClipboardService> clip;
};

TEST_F(WeekEditorTest, ANewWeekSavesTheDefaultRecord) {
    auto e = open<WeekEditorState>();
    EXPECT_EQ(WeekEditorState::weekFileName, "week1");
    WeekEditorState::saveWeek(e->weekFile);
    ASSERT_EQ(dialogs->saves.size(), 1u);
    EXPECT_EQ(dialogs->saves[0].proposedName, "week1.json");
    EXPECT_EQ(dialogs->saves[0].data, talvi::toJsonPretty(WeekData::createWeekFile()));
    // The vectors are compared in order, so this fixes the order of the keys in the saved text as
    // well as their names.
    EXPECT_EQ(talvi::parseJson(dialogs->saves[0].data).keys(),
              (std::vector<std::string>{"songs", "hideFreeplay", "weekBackground", "weekCharacters",
                                        "storyName", "weekName", "freeplayColor", "hideStoryMode",
                                        "weekBefore", "startUnlocked"}));
}

TEST(WeekEditorSongs, RebuildKeepsIconsByPosition) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {" a ,b,  c", {"a", "b", "c"}},    {"a", {"a"}}, {"", {""}}, {"a,,b", {"a", "", "b"}},
        {"a,b,c,d", {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        // The old record has one full song and one with just a name. For "a,b,c,d" the first row
        // keeps pico, while the second finds no icon or colour at its position and gets the
        // defaults. Names are trimmed, and empty ones still make a row: "a,,b" gives three and an
        // empty text gives one.
        Dynamic week = Dynamic::object(
            {{"songs", Dynamic::array({Dynamic::array({"x", "pico", Dynamic::array({1, 2, 3})}),
                                       Dynamic::array({"y"})})}});
        WeekEditorState::rebuildSongs(week, c.text);
        const Dynamic& songs = week.get("songs");
        ASSERT_EQ(songs.size(), c.names.size()) << c.text;
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(songs.at(i).at(0).asString(), c.names[i]) << c.text;
        EXPECT_EQ(songs.at(0).at(1).asString(), "pico") << c.text; // the first position keeps its icon
        if (songs.size() > 1) {
            EXPECT_EQ(songs.at(1).at(1).asString(), "dad") << c.text;
            EXPECT_EQ(songs.at(1).at(2).toString(), "[146,113,253]") << c.text;
        }
    }
}

TEST(WeekEditorColours, PasteReadsThreeValues) {
    using P = WeekEditorFreeplayState;
    // Spaces are ignored, 300 is capped at 255, -20 comes out as 20, and text that is no number
    // counts as 0.
    EXPECT_EQ(P::parseColor(" 300 , -20 , abc "), (std::array<int, 3>{255, 20, 0}));
    // Fewer than three values give no colour at all, while a fourth value is ignored.
    EXPECT_FALSE(P::parseColor("10,20"));
    EXPECT_EQ(P::parseColor("1,2,3,4"), (std::array<int, 3>{1, 2, 3}));
    // A hex prefix is understood (0x1F is 31), and a number is read up to its first foreign
    // character, so 7px gives 7.
    EXPECT_EQ(P::parseColor("0x1F,7px,9"), (std::array<int, 3>{31, 7, 9}));
}

TEST_F(WeekEditorTest, StoryPageFollowsTheInputsAndSharesTheRecord) {
    auto e = open<WeekEditorState>();
    type(*e, e->songsInputText, "One, Two ,Three");
    // Names are trimmed and put in capitals, and each one ends with a line break, the last
    // included.
    EXPECT_EQ(e->txtTracklist->text(), "ONE\nTWO\nTHREE\n");
    type(*e, e->weekFileInputText, "nowhere");
    EXPECT_FALSE(e->weekThing->visible);
    EXPECT_EQ(e->missingFileText->text(), "MISSING FILE: images/storymenu/nowhere.png");
    EXPECT_EQ(WeekEditorState::weekFileName, "nowhere");
    e->lockedCheckbox->setChecked(true);
    // The handler is called by hand after the box is set. The box means locked, the record stores
    // startUnlocked, so the value is written inverted.
    e->lockedCheckbox->callback();
    EXPECT_FALSE(e->weekFile.get("startUnlocked").asBool());
    EXPECT_TRUE(e->lock->visible);

    // While a text field has the focus, Escape must not leave the editor, or a key meant for the
    // field would throw the page away.
    e->songsInputText->setHasFocus(true);
    press(FlxKey::ESCAPE);
    EXPECT_TRUE(state<WeekEditorState>());

    // Copying a Dynamic object keeps a reference to the same record. The sameRef check below
    // relies on this to show that the freeplay page edits the very record the story page had, not
    // a copy.
    Dynamic shared = e->weekFile;
    MusicBeatState::skipNextTransIn = true;
    MusicBeatState::switchState(makeState<WeekEditorFreeplayState>(std::optional<Dynamic>(e->weekFile)));
    // Gives the requested switch time to happen before the current state is asked for.
    frames(2);
    auto f = state<WeekEditorFreeplayState>();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->weekFile.sameRef(shared));
    EXPECT_EQ(f->iconArray.size(), 3u);
    EXPECT_EQ(WeekEditorState::weekFileName, "nowhere");
}

TEST_F(WeekEditorTest, FreeplayPageWritesColoursAndIcons) {
    Dynamic week = WeekData::createWeekFile();
    // Selecting the row brings the stored colour into range: 300 becomes 255, 12.6 rounds to 13
    // and -4 becomes 0. Unlike a pasted -20, a negative number here ends at 0. The background is
    // then 0xFFFF0D00, where 0D is 13.
    week["songs"][size_t(1)].set(size_t(2), Dynamic::array({300, 12.6, -4}));
    auto f = open<WeekEditorFreeplayState>(week);
    press(FlxKey::DOWN);
    EXPECT_EQ(f->curSelected, 1);
    EXPECT_EQ(f->weekFile.get("songs").at(1).at(2).toString(), "[255,13,0]");
    EXPECT_EQ(f->bg->color, 0xFFFF0D00u);
    clip->text = "1, 2, 3";
    // Through the paste button's handler, as a click would.
    for (auto& page : f->UI_box->pages)
        for (auto& m : page->group.members)
            if (auto b = std::dynamic_pointer_cast<FlxButton>(m); b && b->getLabelText() == "Paste Color")
                b->onUp();
    EXPECT_EQ(f->weekFile.get("songs").at(1).at(2).toString(), "[1,2,3]");
    f->iconInputText->setText("gf");
    f->getEvent(FlxUIInputText::CHANGE_EVENT, f->iconInputText, Dynamic());
    EXPECT_EQ(f->weekFile.get("songs").at(1).at(1).asString(), "gf");
    // The icon on screen changes together with the record, and just for the selected row.
    EXPECT_EQ(f->iconArray[1]->getCharacter(), "gf");
    EXPECT_NE(f->iconArray[0]->getCharacter(), "gf");
    // From row 1 the first press goes to row 0 and the second wraps to row 2, the last of the
    // default week's three songs.
    press(FlxKey::UP);
    press(FlxKey::UP);
    EXPECT_EQ(f->curSelected, 2);
}

TEST_F(WeekEditorTest, LoadingAcceptsOnlyWeekFiles) {
    auto e = open<WeekEditorState>();
    // The dialog's answer must be in place before loadWeek asks for a file. The queue is then
    // pumped and a frame is run, so that the open editor has taken the week over before anything
    // is checked.
    auto load = [&](const std::string& name, const std::string& text) {
        dialogs->answerComplete("/x/" + name, text);
        WeekEditorState::loadWeek();
        talvi::MainThreadQueue::pump();
        frames(1);
    };
    // There is no weekName here, so the file is refused with one alert and the old file name
    // stays.
    load("half.json", R"({"weekCharacters": ["dad", "bf", "gf"]})");
    EXPECT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(WeekEditorState::weekFileName, "week1");
    // The same characters with a weekName are enough to be accepted. The name has no extension,
    // and saving later adds .json to it.
    load("mytest", R"({"weekCharacters": ["dad", "bf", "gf"], "weekName": "Mine", "custom": 7})");
    EXPECT_TRUE(traced("Successfully loaded file: mytest"));
    EXPECT_EQ(WeekEditorState::weekFileName, "mytest");
    EXPECT_EQ(e->weekNameInputText->getText(), "Mine");
    EXPECT_EQ(e->songsInputText->getText(), "");
    // A missing song list shows as an empty field but is not added to the record, and the unknown
    // key "custom" must survive loading and saving.
    EXPECT_FALSE(e->weekFile.has("songs"));
    WeekEditorState::saveWeek(e->weekFile);
    ASSERT_EQ(dialogs->saves.size(), 1u);
    EXPECT_EQ(dialogs->saves[0].proposedName, "mytest.json");
    EXPECT_EQ(talvi::parseJson(dialogs->saves[0].data).get("custom").asInt(), 7);
}

TEST_F(WeekEditorTest, FreeplayPageWithoutSongsDoesNothing) {
    Dynamic week = WeekData::createWeekFile();
    week.set("songs", Dynamic::array());
    auto f = open<WeekEditorFreeplayState>(week);
    // With no rows the selection has nowhere to go: it must stay at 0, and no song row may be
    // created by writing a colour or icon.
    press(FlxKey::DOWN);
    EXPECT_EQ(f->curSelected, 0);
    EXPECT_TRUE(f->weekFile.get("songs").empty());
}
