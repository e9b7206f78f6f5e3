#include "../menus/MenuFixture.h"

#include "editors/CharacterEditorState.h"
#include "editors/EditorFiles.h"
#include "editors/MasterEditorMenu.h"
#include "engine/display/FlxText.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Clipboard.h"
#include "engine/sys/FileDialog.h"
#include "engine/sys/FileReference.h"
#include "engine/sys/MainThreadQueue.h"
#include "menus/MainMenuState.h"
#include "shell/Alphabet.h"
#include "shell/Paths.h"

class EditorMenuTest : public MenuTest {
  public:
    std::shared_ptr<MasterEditorMenu> open() {
        MusicBeatState::skipNextTransOut = true;
        auto menu = start<MasterEditorMenu>();
        bindControls();
        return menu;
    }
};

TEST_F(EditorMenuTest, WithoutModFoldersTheBarShowsNone) {
    Paths::currentModDirectory = "gone";
    auto menu = open();
    EXPECT_EQ(sounds("scrollMenu"), 2); // both change calls of the set-up
    ASSERT_EQ(menu->directories.size(), 1u);
    EXPECT_EQ(menu->directoryTxt->text(), "< NO MOD DIRECTORY LOADED >");
    EXPECT_EQ(Paths::currentModDirectory, "");
    press(FlxKey::LEFT);
    EXPECT_EQ(menu->curDirectory, 0);
}

TEST_F(EditorMenuTest, ListedFolderIsKeptAndFoldersWrap) {
    write("mods/alpha/pack.json", "{}");
    write("mods/beta/pack.json", "{}");
    Paths::currentModDirectory = "beta";
    auto menu = open();
    ASSERT_EQ(menu->directories.size(), 3u);
    EXPECT_EQ(menu->curDirectory, 2);
    EXPECT_EQ(menu->directoryTxt->text(), "< LOADED MOD DIRECTORY: BETA >");
    EXPECT_EQ(Paths::currentModDirectory, "beta");
    press(FlxKey::RIGHT);
    EXPECT_EQ(menu->curDirectory, 0);
    EXPECT_EQ(Paths::currentModDirectory, "");
    press(FlxKey::LEFT);
    EXPECT_EQ(Paths::currentModDirectory, "beta");
}

TEST_F(EditorMenuTest, EntriesWrapAndOnlyTheSelectedOneIsLit) {
    auto menu = open();
    EXPECT_EQ(menu->options, MasterEditorMenu::entryTexts());
    press(FlxKey::UP);
    EXPECT_EQ(menu->curSelected, 5);
    EXPECT_EQ(menu->grpTexts->members[5]->alpha, 1);
    EXPECT_EQ(menu->grpTexts->members[0]->alpha, 0.6);
    press(FlxKey::DOWN);
    EXPECT_EQ(menu->curSelected, 0);
}

TEST_F(EditorMenuTest, AcceptOpensTheCharacterEditorOnBf) {
    open();
    FlxG::sound.playMusic(Paths::music("freakyMenu"), 1);
    for (int i = 0; i < 4; ++i)
        press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    EXPECT_EQ(FlxG::sound.music->getVolume(), 0);
    wait(2); // the fade out, then the editor's fade in
    auto editor = state<CharacterEditorState>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->daAnim, "bf");
    EXPECT_FALSE(editor->goToPlayState);
    press(FlxKey::ESCAPE);
    wait(1);
    EXPECT_TRUE(state<MasterEditorMenu>());
    EXPECT_EQ(FlxG::sound.music->getVolume(), 1);
}

TEST_F(EditorMenuTest, BackGoesToTheMainMenu) {
    open();
    press(FlxKey::ESCAPE);
    wait(1);
    EXPECT_TRUE(state<MainMenuState>());
}

class EditorFilesTest : public MenuTest {
  public:
    void SetUp() override {
        MenuTest::SetUp();
        dialogs = std::make_shared<talvi::ScriptedFileDialogService>();
        talvi::FileDialogService::install(dialogs);
        alerts = std::make_shared<talvi::RecordingAlertService>();
        talvi::AlertService::install(alerts);
    }
    void TearDown() override {
        talvi::FileDialogService::install(nullptr);
        talvi::AlertService::install(nullptr);
        MenuTest::TearDown();
    }
    std::shared_ptr<talvi::ScriptedFileDialogService> dialogs;
    std::shared_ptr<talvi::RecordingAlertService> alerts;
    std::shared_ptr<FileReference> file;
};

TEST_F(EditorFilesTest, OpenOutcomesTraceAndEndTheDialog) {
    std::string got;
    auto opened = [&](const std::string& name, const std::string& text) { got = name + "=" + text; };

    dialogs->answerComplete("/x/week2.json", std::string("{}"));
    editors::openJsonDialog(file, opened);
    ASSERT_TRUE(file);
    talvi::MainThreadQueue::pump();
    EXPECT_FALSE(file);
    EXPECT_EQ(got, "week2.json={}");
    ASSERT_EQ(dialogs->opens.size(), 1u);
    EXPECT_EQ(dialogs->opens[0][0].description, "JSON");
    EXPECT_EQ(dialogs->opens[0][0].extension, "json");

    dialogs->answerCancel();
    editors::openJsonDialog(file, opened);
    talvi::MainThreadQueue::pump();
    EXPECT_FALSE(file);
    EXPECT_TRUE(traced("Cancelled file loading."));

    dialogs->answerError("unreadable");
    editors::openJsonDialog(file, opened);
    talvi::MainThreadQueue::pump();
    EXPECT_FALSE(file);
    EXPECT_TRUE(traced("Problem loading file"));
}

TEST_F(EditorFilesTest, SaveFailureIsReportedAndEmptyTextOpensNothing) {
    editors::saveDialog(file, "", "a.json");
    EXPECT_FALSE(file);
    EXPECT_TRUE(dialogs->saves.empty());

    dialogs->answerError("disk full");
    editors::saveDialog(file, "{}", "bf.json");
    talvi::MainThreadQueue::pump();
    EXPECT_FALSE(file);
    EXPECT_TRUE(traced("Problem saving file: disk full"));
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_NE(alerts->alerts[0].message.find("bf.json"), std::string::npos);

    dialogs->answerCancel();
    editors::saveDialog(file, "{}", "bf.json");
    talvi::MainThreadQueue::pump();
    EXPECT_FALSE(file);
    EXPECT_EQ(alerts->alerts.size(), 1u);
}

TEST(EditorNames, LoadedNameDropsOnlyAJsonEnding) {
    EXPECT_EQ(editors::loadedName("week1.json"), "week1");
    EXPECT_EQ(editors::loadedName("mytest"), "mytest");
    EXPECT_EQ(editors::loadedName(".json"), "");
}

TEST(EditorClipboard, PasteKeepsTheTextAndDropsLineFeeds) {
    auto clip = std::make_shared<talvi::MemoryClipboardService>();
    talvi::ClipboardService::install(clip);
    struct Case {
        std::string typed;
        std::optional<std::string> clipboard;
        std::string expected;
    };
    const Case cases[] = {
        {"nav", "abc", "navabc"}, {"naV", "abc", "naVabc"}, {"na", "a\nb\r\nc", "naab\rc"},
        {"", std::nullopt, ""},   {"x", "", "x"},
    };
    for (const auto& c : cases) {
        clip->text = c.clipboard;
        EXPECT_EQ(CharacterEditorState::ClipboardAdd(c.typed), c.expected) << c.typed;
    }
    talvi::ClipboardService::install(nullptr);
}
