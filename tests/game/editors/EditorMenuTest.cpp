// The editor menu, and the editors' file dialogs as players meet them: a new request replaces the one
// still open, the dialog starts in the chosen mod's folder, a machine without a dialog program says so
// on screen, and the desktop's dialog program (the tests' own stand-in, first on PATH) is asked.
#include "../menus/MenuFixture.h"

#include "app/GameClasses.h"
#include "editors/CharacterEditorState.h"
#include "editors/EditorFiles.h"
#include "editors/MasterEditorMenu.h"
#include "editors/WeekEditorState.h"
#include "engine/core/FlxState.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Reflect.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/Clipboard.h"
#include "engine/sys/FileDialog.h"
#include "engine/sys/FileReference.h"
#include "engine/sys/Files.h"
#include "engine/sys/MainThreadQueue.h"
#include "engine/sys/Process.h"
#include "menus/MainMenuState.h"
#include "shell/Alphabet.h"
#include "shell/MusicBeatState.h"
#include "shell/Paths.h"

#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;

class EditorMenuTest : public MenuTest {
  public:
    std::shared_ptr<MasterEditorMenu> open() {
        // Must be set before the menu is started, so that its opening transition is skipped and
        // key presses count at once.
        MusicBeatState::skipNextTransOut = true;
        auto menu = start<MasterEditorMenu>();
        bindControls();
        return menu;
    }
};

TEST_F(EditorMenuTest, WithoutModFoldersTheBarShowsNone) {
    // Names a folder that does not exist; opening the menu has to reset it to none.
    Paths::currentModDirectory = "gone";
    auto menu = open();
    EXPECT_EQ(sounds("scrollMenu"), 2); // both change calls of the set-up
    ASSERT_EQ(menu->directories.size(), 1u);
    EXPECT_EQ(menu->directoryTxt->text(), "< NO MOD DIRECTORY LOADED >");
    EXPECT_EQ(Paths::currentModDirectory, "");
    // With the "none" entry alone, stepping left wraps onto itself.
    press(FlxKey::LEFT);
    EXPECT_EQ(menu->curDirectory, 0);
}

TEST_F(EditorMenuTest, ListedFolderIsKeptAndFoldersWrap) {
    // Both folders must exist before the menu opens, since its list is checked right after
    // opening. It then holds none, alpha and beta, which puts beta at index 2.
    write("mods/alpha/pack.json", "{}");
    write("mods/beta/pack.json", "{}");
    Paths::currentModDirectory = "beta";
    auto menu = open();
    ASSERT_EQ(menu->directories.size(), 3u);
    EXPECT_EQ(menu->curDirectory, 2);
    // The bar shows the name in capitals, while the stored folder name keeps its case.
    EXPECT_EQ(menu->directoryTxt->text(), "< LOADED MOD DIRECTORY: BETA >");
    EXPECT_EQ(Paths::currentModDirectory, "beta");
    // Right from the last entry wraps to 0, which stands for no mod; left from there wraps back to
    // beta.
    press(FlxKey::RIGHT);
    EXPECT_EQ(menu->curDirectory, 0);
    EXPECT_EQ(Paths::currentModDirectory, "");
    press(FlxKey::LEFT);
    EXPECT_EQ(Paths::currentModDirectory, "beta");
}

TEST_F(EditorMenuTest, EntriesWrapAndOnlyTheSelectedOneIsLit) {
    auto menu = open();
    EXPECT_EQ(menu->options, MasterEditorMenu::entryTexts());
    // Up from entry 0 wraps to 5, the last of six.
    press(FlxKey::UP);
    EXPECT_EQ(menu->curSelected, 5);
    EXPECT_EQ(menu->grpTexts->members[5]->alpha, 1);
    EXPECT_EQ(menu->grpTexts->members[0]->alpha, 0.6);
    press(FlxKey::DOWN);
    EXPECT_EQ(menu->curSelected, 0);
}

TEST_F(EditorMenuTest, AcceptOpensTheCharacterEditorOnBf) {
    open();
    // Music has to be playing at full volume first, so that the drop to 0 on entry and the return
    // to 1 on leaving can be seen.
    FlxG::sound.playMusic(Paths::music("freakyMenu"), 1);
    for (int i = 0; i < 4; ++i)
        press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    EXPECT_EQ(FlxG::sound.music->getVolume(), 0);
    wait(2); // the fade out, then the editor's fade in
    auto editor = state<CharacterEditorState>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->daAnim, "bf");
    // The editor was opened from this menu and not from play, so Escape below leads back to the
    // menu.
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

// Runs the editors' file dialogs against scripted answers. A test queues the answer first, then
// makes the request, then pumps the main-thread queue, which is when the answer is heard. The
// request lives in file: it is set while a dialog is open and null once the dialog has ended,
// whatever the outcome.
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
        // Requests are dropped before the services are replaced. The week editor's one is static
        // and would otherwise live on into the next test.
        file = nullptr;
        WeekEditorState::_file = nullptr;
        talvi::FileDialogService::install(nullptr);
        talvi::AlertService::install(nullptr);
        MenuTest::TearDown();
    }
    // The working directory as an absolute path, so that it can be compared with paths shown on
    // screen or handed to another program.
    static std::filesystem::path root() { return std::filesystem::current_path(); }
    // Whether the current screen shows that text now.
    static bool shows(const std::string& text) {
        // Looks at the screen's direct members, not inside groups, and wants the whole text to
        // match.
        if (auto screen = FlxG::state())
            for (const auto& m : screen->members)
                if (auto t = std::dynamic_pointer_cast<FlxText>(m); t && t->visible && t->text() == text)
                    return true;
        return false;
    }
    std::shared_ptr<talvi::ScriptedFileDialogService> dialogs;
    std::shared_ptr<talvi::RecordingAlertService> alerts;
    std::shared_ptr<FileReference> file;
};

TEST_F(EditorFilesTest, OpenOutcomesTraceAndEndTheDialog) {
    // Stays empty until the callback runs; it then holds the bare file name without its folder,
    // and the text.
    std::string got;
    auto opened = [&](const std::string& name, const std::string& text) { got = name + "=" + text; };

    dialogs->answerComplete("/x/week2.json", std::string("{}"));
    editors::openJsonDialog(file, opened);
    // The answer is already queued, yet the request stays open until the pump.
    ASSERT_TRUE(file);
    talvi::MainThreadQueue::pump();
    EXPECT_FALSE(file);
    EXPECT_EQ(got, "week2.json={}");
    ASSERT_EQ(dialogs->opens.size(), 1u);
    EXPECT_EQ(dialogs->opens[0][0].description, "JSON");
    EXPECT_EQ(dialogs->opens[0][0].extension, "json");

    // A cancel and an error both end the request too, and each leaves its own trace line.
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
    // With no text to save no dialog is opened, so no request is left behind either.
    editors::saveDialog(file, "", "a.json");
    EXPECT_FALSE(file);
    EXPECT_TRUE(dialogs->saves.empty());

    dialogs->answerError("disk full");
    editors::saveDialog(file, "{}", "bf.json");
    talvi::MainThreadQueue::pump();
    EXPECT_FALSE(file);
    EXPECT_TRUE(traced("Problem saving file: disk full"));
    // A failed save is traced with its reason and also raises an alert that names the file.
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_NE(alerts->alerts[0].message.find("bf.json"), std::string::npos);

    dialogs->answerCancel();
    editors::saveDialog(file, "{}", "bf.json");
    talvi::MainThreadQueue::pump();
    EXPECT_FALSE(file);
    // Still the alert from the failure above: a cancelled save is no error and adds none.
    EXPECT_EQ(alerts->alerts.size(), 1u);
}

namespace {
// An empty screen, there to give the save message a place to appear.
class Holder : public MusicBeatState {};

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    // A value of nullopt removes the variable. The name is kept as a pointer and not copied, so it
    // must outlive the object, as a string literal does.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string at once, because the text getenv points to may change when the
        // variable is set below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Puts the old value back, or removes the variable if there was none before. Objects in one
    // scope are undone in reverse order, so nested changes to one name unwind properly.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};
} // namespace

TEST_F(EditorFilesTest, ANewRequestReplacesTheDialogStillOpen) {
    std::vector<std::string> got;
    auto opened = [&](const std::string& name, const std::string&) { got.push_back(name); };
    // Both answers are ready, so hearing just the second proves that the first request was dropped
    // and not merely slow.
    dialogs->answerComplete("/x/first.json", std::string("{}"));
    dialogs->answerComplete("/x/second.json", std::string("{}"));
    editors::openJsonDialog(file, opened);
    editors::openJsonDialog(file, opened); // before the first has answered
    talvi::MainThreadQueue::pump();
    // Both dialogs did open; what the replacement silences is the first one's answer.
    EXPECT_EQ(dialogs->opens.size(), 2u);
    EXPECT_EQ(got, std::vector<std::string>{"second.json"});
    EXPECT_FALSE(file);

    // The save message is drawn on the current screen, so one has to be running.
    start<Holder>();
    // The path is where the file is said to have gone when no dialog could be shown.
    dialogs->answerNoDialog(root() / "exports/a.json");
    dialogs->answerNoDialog(root() / "exports/b.json");
    editors::saveDialog(file, "{}", "a.json");
    editors::saveDialog(file, "{}", "b.json");
    ASSERT_EQ(dialogs->saves.size(), 2u);
    talvi::MainThreadQueue::pump();
    EXPECT_FALSE(file);
    EXPECT_TRUE(shows("No file dialog available: saved to " + (root() / "exports/b.json").string()));
    EXPECT_FALSE(traced("exports/a.json")) << "the replaced dialog is not heard";
}

TEST_F(EditorFilesTest, DialogsStartInTheChosenModsMatchingFolder) {
    write("mods/cliffs/pack.json", "{}");
    write("mods/cliffs/weeks/old.json", "{}");
    // The order matters: the open case for characters must come before the save case, which
    // creates that folder. A folder that leads out of the mod falls back to the mod itself. An
    // empty mod name, a mod that is not there and a name with ".." in it all give an empty start
    // folder.
    struct Case {
        const char* mod;
        const char* folder;
        bool save;
        std::string expected;
    } cases[] = {
        {"cliffs", "weeks", false, "mods/cliffs/weeks"},
        {"cliffs", "characters", false, "mods/cliffs"},           // not there to open from: the mod itself
        {"cliffs", "characters", true, "mods/cliffs/characters"}, // made for a save
        {"cliffs", "images/menucharacters", true, "mods/cliffs/images/menucharacters"},
        {"cliffs", "../elsewhere", true, "mods/cliffs"},
        {"", "weeks", true, ""},
        {"gone", "weeks", true, ""},
        {"../cliffs", "weeks", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mod) + " " + c.folder);
        Paths::currentModDirectory = c.mod;
        if (c.save) {
            editors::saveDialog(file, "{}", "w.json", c.folder);
            ASSERT_FALSE(dialogs->saves.empty());
            EXPECT_EQ(dialogs->saves.back().startFolder, fs::path(c.expected));
        } else {
            // The callback is empty since just the start folder is checked here.
            editors::openJsonDialog(file, {}, c.folder);
            ASSERT_FALSE(dialogs->openFolders.empty());
            EXPECT_EQ(dialogs->openFolders.back(), fs::path(c.expected));
        }
        // Handles what this case has queued before the next request is made.
        talvi::MainThreadQueue::pump();
    }
    EXPECT_TRUE(fs::is_directory("mods/cliffs/characters"));
    // This is where "../elsewhere" would have led from mods/cliffs, so no folder may have been
    // made there.
    EXPECT_FALSE(fs::exists("mods/elsewhere"));
}

TEST_F(EditorFilesTest, WithoutADialogProgramTheScreenSaysWhereTheFileWentAndThatLoadCannotAsk) {
    // This service has no dialog to show: saves go straight into the folder given here, and loads
    // fail.
    auto bare = std::make_shared<talvi::FallbackFileDialogService>(root() / "exports");
    talvi::FileDialogService::install(bare);
    write("mods/cliffs/pack.json", "{}");
    // A mod is chosen on purpose, so that the check below can show the save did not go into it.
    Paths::currentModDirectory = "cliffs";
    auto page = start<WeekEditorState>();
    ASSERT_TRUE(page);
    // The name set here decides the file name, cliffside.json.
    WeekEditorState::weekFileName = "cliffside";
    WeekEditorState::saveWeek(page->weekFile);
    talvi::MainThreadQueue::pump();
    const fs::path saved = root() / "exports/cliffside.json";
    EXPECT_TRUE(talvi::files::readFile(saved));
    EXPECT_TRUE(shows("No file dialog available: saved to " + saved.string()));
    EXPECT_FALSE(fs::exists("mods/cliffs/weeks/cliffside.json")) << "nothing lands in a mod unasked";

    // Loading has no folder to fall back on, so it ends with a trace and a message on screen; no
    // alert is raised and the request is released.
    WeekEditorState::loadWeek();
    talvi::MainThreadQueue::pump();
    EXPECT_TRUE(traced("Problem loading file"));
    EXPECT_TRUE(shows("No file dialog available: install zenity or kdialog to load files"));
    EXPECT_FALSE(WeekEditorState::_file);
    EXPECT_TRUE(alerts->alerts.empty());
    // Long enough for the message to have gone from the screen again.
    wait(4.5);
    EXPECT_FALSE(shows("No file dialog available: install zenity or kdialog to load files"));
}

TEST_F(EditorFilesTest, TheDesktopsDialogProgramIsAskedInTheModsFolder) {
    // What every test program gets: the stand-in dialog program first on PATH, and alerts that
    // never open a box.
    const fs::path standIn = fs::path(TALVI_SOURCE_DIR) / "tests/support/dialog/zenity";
    // Checked before anything is opened: if another zenity came first on PATH, the test would put
    // a real dialog on the desktop.
    ASSERT_EQ(talvi::findExecutable("zenity"), standIn);
    // With nothing installed the default service is used, and it must not be the one that shows
    // SDL message boxes. The recording one is put back afterwards.
    talvi::AlertService::install(nullptr);
    EXPECT_FALSE(dynamic_cast<talvi::SdlAlertService*>(&talvi::AlertService::current()));
    talvi::AlertService::install(alerts);

    // The display and desktop variables have to be in place before the service is detected below.
    // They last to the end of the test, so the dialog program, a child process, inherits them.
    ScopedEnv display("DISPLAY", std::string(":133"));
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", std::string("GNOME"));
    const fs::path log = root() / "dialog.log";
    ScopedEnv logging("TALVI_TEST_DIALOG_LOG", log.string());
    talvi::FileDialogService::install(nullptr); // detected again: the stand-in
    write("mods/cliffs/pack.json", "{}");
    Paths::currentModDirectory = "cliffs";
    const fs::path target = root() / "mods/cliffs/weeks/cliffside.json";
    // The answer comes from another process, so a single pump could run too early; this waits
    // until a task is queued and then runs it. A failed wait leaves just this lambda, and the
    // checks after it still run.
    auto finish = [&] {
        ASSERT_TRUE(talvi::MainThreadQueue::waitForTask(30));
        talvi::MainThreadQueue::pump();
    };
    {
        // The answer holds for this block alone, so later requests have to set their own.
        ScopedEnv answer("TALVI_TEST_DIALOG_ANSWER", target.string());
        editors::saveDialog(file, "{\"weekName\": \"Cliffs\"}", "cliffside.json", "weeks");
        finish();
    }
    EXPECT_FALSE(file);
    // The text was written to the path the program answered with, in a weeks folder the test
    // itself never created.
    EXPECT_EQ(talvi::files::readFile(target), "{\"weekName\": \"Cliffs\"}");
    auto args = talvi::files::readFile(log);
    ASSERT_TRUE(args);
    // The program is handed the mod's folder and the suggested name joined into one absolute path.
    EXPECT_NE(args->find("--filename=" + (fs::current_path() / "mods/cliffs/weeks/cliffside.json").string()),
              std::string::npos)
        << *args;

    std::string got;
    {
        ScopedEnv answer("TALVI_TEST_DIALOG_ANSWER", target.string());
        editors::openJsonDialog(
            file, [&](const std::string& name, const std::string& text) { got = name + text; }, "weeks");
        finish();
    }
    // Name and text are joined without a separator; the name comes without its folder.
    EXPECT_EQ(got, "cliffside.json{\"weekName\": \"Cliffs\"}");
    EXPECT_NE(args->find("--file-selection"), std::string::npos);

    ScopedEnv none("TALVI_TEST_DIALOG_ANSWER", std::nullopt); // the user cancels
    editors::openJsonDialog(
        file, [&](const std::string&, const std::string&) { got = "chosen"; }, "weeks");
    finish();
    EXPECT_TRUE(traced("Cancelled file loading."));
    // The callback must not run on a cancel, so got keeps the text from the load before.
    EXPECT_NE(got, "chosen");
    EXPECT_FALSE(file);
    talvi::FileDialogService::install(nullptr);
}

TEST(EditorNames, LoadedNameDropsOnlyAJsonEnding) {
    // One ending is cut off and other names stay as they are; a name that is nothing but the
    // ending becomes empty.
    EXPECT_EQ(editors::loadedName("week1.json"), "week1");
    EXPECT_EQ(editors::loadedName("mytest"), "mytest");
    EXPECT_EQ(editors::loadedName(".json"), "");
}

TEST(EditorClipboard, PasteKeepsTheTextAndDropsLineFeeds) {
    // A clipboard held in memory, so the test neither reads nor changes the desktop's own.
    auto clip = std::make_shared<talvi::MemoryClipboardService>();
    talvi::ClipboardService::install(clip);
    struct Case {
        std::string typed;
        std::optional<std::string> clipboard;
        std::string expected;
    };
    // Just the line feeds go: "a\nb\r\nc" becomes "ab\rc" with its carriage return kept. An empty
    // clipboard, or one holding no text at all, adds nothing to what was typed.
    const Case cases[] = {
        {"nav", "abc", "navabc"}, {"naV", "abc", "naVabc"}, {"na", "a\nb\r\nc", "naab\rc"},
        {"", std::nullopt, ""},   {"x", "", "x"},
    };
    for (const auto& c : cases) {
        clip->text = c.clipboard;
        EXPECT_EQ(CharacterEditorState::ClipboardAdd(c.typed), c.expected) << c.typed;
    }
    // By name a null or missing prefix is none, another value gives its text.
    clip->text = "abc";
    // The same method called by name, as dynamic code does: no argument and null both mean an
    // empty prefix, and the number 12 is turned into its text, giving 12abc.
    const std::pair<std::vector<talvi::Dynamic>, const char*> byName[] = {
        {{}, "abc"}, {{nullptr}, "abc"}, {{"x"}, "xabc"}, {{12}, "12abc"}};
    // The class can be looked up by name once it has been registered, so this comes before
    // classValue.
    registerGameClasses();
    const talvi::Dynamic editor = talvi::classValue("editors.CharacterEditorState");
    for (const auto& [args, expected] : byName)
        EXPECT_EQ(talvi::callMethod(editor, "ClipboardAdd", args), talvi::Dynamic(expected));
    talvi::ClipboardService::install(nullptr);
}
