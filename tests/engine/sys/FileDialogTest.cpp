/*
 * Takes file dialogs from request to result without a window on screen. The fixture tests put a
 * scripted service behind FileReference, queue its answers first, and read the events after
 * pumping MainThreadQueue. The later tests call the services directly: they compare argument
 * lists, save into a plain folder with no dialog, or start small shell scripts in place of a
 * dialog program. Results come through the one main-thread queue, so several tests pump it before
 * they begin, to be rid of tasks left by others.
 */
#include "engine/sys/FileReference.h"
#include "engine/sys/Files.h"
#include "engine/sys/MainThreadQueue.h"
#include "engine/sys/Process.h"
#include "engine/sys/Trace.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using talvi::test::TempDir;

namespace fs = std::filesystem;
using namespace talvi;

namespace {

// Each test gets its own scripted service, temp folder and event log. The service is installed
// globally, so it has to be taken out again in TearDown.
struct DialogFixture : ::testing::Test {
    std::shared_ptr<ScriptedFileDialogService> fake = std::make_shared<ScriptedFileDialogService>();
    std::vector<std::string> events;
    TempDir dir;
    void SetUp() override {
        MainThreadQueue::pump();
        FileDialogService::install(fake);
    }
    void TearDown() override {
        // Tasks still queued may reach listeners that write to events, so they are run here, while
        // the fixture is still alive.
        MainThreadQueue::pump();
        FileDialogService::install(nullptr);
    }
    // Returns a reference that logs the type of each event it raises, in order of arrival. The
    // listeners hold a plain pointer to the fixture, so the reference must not raise events after
    // the test has ended.
    std::shared_ptr<FileReference> listening() {
        auto ref = FileReference::create();
        for (const char* type : {"select", "complete", "cancel", "ioError"})
            ref->addEventListener(type, [this, type] { events.push_back(type); });
        return ref;
    }
};

} // namespace

TEST_F(DialogFixture, SaveResultArrivesOnlyWhenTheQueueIsPumped) {
    auto ref = listening();
    // The answer is queued before the dialog is asked for. The folder "out" does not exist yet, so
    // the save has to create it.
    fake->answerComplete(dir / "out/week1.json");
    ASSERT_TRUE(ref->save("{\"a\": 1}", "week1.json"));
    EXPECT_FALSE(ref->save("again", "x.json")); // one dialog at a time
    EXPECT_TRUE(events.empty());
    // One task for one accepted save: the refused second call queued nothing, and it is missing
    // from fake->saves below as well.
    EXPECT_EQ(MainThreadQueue::pump(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    EXPECT_EQ(ref->name, "week1.json");
    EXPECT_EQ(files::readFile(dir / "out/week1.json"), "{\"a\": 1}");
    ASSERT_EQ(fake->saves.size(), 1u);
    EXPECT_EQ(fake->saves[0].proposedName, "week1.json");
}

// The scripted answers are used up in the order they were given, one for each browse(). The last
// one names a file that is not there, so a completed choice still ends in ioError when the reading
// fails.
TEST_F(DialogFixture, OpenCancelAndErrorEachRaiseTheirEvent) {
    std::ofstream(dir / "dad.json") << "{\"x\":2}";
    fake->answerComplete(dir / "dad.json");
    fake->answerCancel();
    fake->answerError("disk on fire");
    fake->answerComplete(dir / "missing.json"); // chosen, but unreadable
    auto ref = listening();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ref->browse({{"JSON", "json"}}));
        // The pump ends the current dialog; without it the next browse() would be refused, as only
        // one may be open at a time.
        MainThreadQueue::pump();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"select", "cancel", "ioError", "ioError"}));
    ASSERT_EQ(fake->opens.size(), 4u);
    EXPECT_EQ(fake->opens[0][0].extension, "json");
    // Name and data still come from the first round: the cancel and the two errors after it leave
    // the last file read in place.
    EXPECT_EQ(ref->name, "dad.json");
    EXPECT_EQ(ref->data, "{\"x\":2}");
}

TEST_F(DialogFixture, UnscriptedDialogIsCancelledAndRemovedListenersStaySilent) {
    auto ref = listening();
    ref->removeEventListener("cancel");
    EXPECT_FALSE(ref->hasEventListener("cancel"));
    // No answer was queued, so the service cancels. The listener for that is gone and the other
    // three have nothing to report, hence the empty log.
    ref->save("x", "a.json");
    MainThreadQueue::pump();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ref->busy());
}

TEST_F(DialogFixture, DroppedReferenceHearsNothing) {
    fake->answerComplete(dir / "a.json");
    {
        auto ref = listening();
        ref->save("data", "a.json");
    }
    // The task outlives the reference and is still counted, but it finds no one to tell.
    EXPECT_EQ(MainThreadQueue::pump(), 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(files::readFile(dir / "a.json"), "data"); // the save itself still happened
}

TEST_F(DialogFixture, ListenerMayRemoveItselfWhileDispatching) {
    auto ref = FileReference::create();
    int calls = 0;
    // The listener changes the list it is being called from, and also removes a type that was
    // never added. Both must be harmless to the dispatch in progress.
    ref->addEventListener("cancel", [&] {
        ++calls;
        ref->removeEventListener("cancel");
        ref->removeEventListener("complete");
    });
    ref->save("x", "y");
    MainThreadQueue::pump();
    // The second cancel shows that the removal lasted: calls stays at 1.
    ref->save("x", "y");
    MainThreadQueue::pump();
    EXPECT_EQ(calls, 1);
}

// What follows the last slash of either kind is kept, then leading dashes and dots and control
// characters go. "dir/" has nothing after its slash, so it becomes "untitled" just like an empty
// name.
TEST(FileDialogNames, SafeFileNameKeepsOnePlainComponent) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"week1.json", "week1.json"}, {"../../etc/passwd", "passwd"}, {"a\\b\\c.json", "c.json"},
        {"--help", "help"},           {".hidden", "hidden"},          {"", "untitled"},
        {"dir/", "untitled"},         {"tab\there", "tabhere"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeFileName(c.in), c.out) << c.in;
}

// A name starting with dashes could be read as an option by the tool. The dashes are stripped and
// the rest is joined to an absolute folder, so the argument starts with "--filename=/" or "/". The
// semicolon and spaces may stay, since they are part of a single argument.
TEST(FileDialogNames, NativeArgumentsNeverStartWithTheProposedName) {
    ProcessFileDialogService zenity(ProcessFileDialogService::Tool::Zenity, "/usr/bin/zenity");
    ProcessFileDialogService kdialog(ProcessFileDialogService::Tool::KDialog, "/usr/bin/kdialog");
    auto z = zenity.saveArgs("--evil; rm -rf ~");
    EXPECT_EQ(z.back().rfind("--filename=/", 0), 0u) << z.back();
    EXPECT_NE(z.back().find("/evil; rm -rf ~"), std::string::npos);
    auto k = kdialog.saveArgs("--evil; rm -rf ~");
    EXPECT_EQ(k.size(), 2u);
    EXPECT_EQ(k.back().front(), '/') << k.back();
    auto open = zenity.openArgs({{"JSON", "json"}, {"Images", "png;*.jpg"}});
    EXPECT_EQ(open[2], "--file-filter=JSON | *.json");
    // A bare extension gets "*." put before it, while one already written as a pattern is kept:
    // "png;*.jpg" becomes "*.png *.jpg".
    EXPECT_EQ(open[3], "--file-filter=Images | *.png *.jpg");
    auto kopen = kdialog.openArgs({{"JSON", "json"}});
    // The order is the reverse of the other tool's: pattern first, then label.
    EXPECT_EQ(kopen.back(), "*.json|JSON");
}

// A relative folder is joined to the current directory and an absolute one is used as it is. For
// opening, the path ends in a slash, so that it names a folder to start in and not a file to
// select.
TEST(FileDialogNames, DialogsStartInTheGivenFolderMadeAbsolute) {
    ProcessFileDialogService zenity(ProcessFileDialogService::Tool::Zenity, "/usr/bin/zenity");
    ProcessFileDialogService kdialog(ProcessFileDialogService::Tool::KDialog, "/usr/bin/kdialog");
    const std::string cwd = fs::current_path().string();
    EXPECT_EQ(zenity.saveArgs("w.json", "mods/m/weeks").back(), "--filename=" + cwd + "/mods/m/weeks/w.json");
    EXPECT_EQ(zenity.saveArgs("w.json", "/abs/weeks").back(), "--filename=/abs/weeks/w.json");
    EXPECT_EQ(zenity.openArgs({}, "mods/m/weeks")[1], "--filename=" + cwd + "/mods/m/weeks/");
    EXPECT_EQ(kdialog.openArgs({}, "mods/m")[1], cwd + "/mods/m/");
    EXPECT_EQ(kdialog.saveArgs("c.json", "mods/m/characters")[1], cwd + "/mods/m/characters/c.json");
    EXPECT_EQ(zenity.openArgs({})[1], "--filename=" + cwd + "/");
}

TEST(FileDialogFallback, SaveGoesToTheFolderAndOpenFails) {
    TempDir dir;
    FallbackFileDialogService svc(dir.path / "exports");
    std::vector<FileDialogResult> got;
    // The sink is swapped for one that drops its lines, which keeps trace output out of the test
    // log; the old one is put back after the pump.
    auto old = setTraceSink([](const std::string&) {});
    MainThreadQueue::pump();
    // The "../" is stripped from the proposed name, so the file lands inside exports and not
    // beside it.
    svc.save("chart", "../bopeebo.json", [&](const FileDialogResult& r) { got.push_back(r); });
    svc.open({{"JSON", "json"}}, [&](const FileDialogResult& r) { got.push_back(r); });
    MainThreadQueue::pump();
    setTraceSink(old);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, FileDialogResult::Kind::Complete);
    EXPECT_TRUE(got[0].noDialog);
    EXPECT_TRUE(got[1].noDialog);
    EXPECT_EQ(got[0].path, dir.path / "exports/bopeebo.json");
    EXPECT_EQ(files::readFile(got[0].path), "chart");
    EXPECT_EQ(got[1].kind, FileDialogResult::Kind::Error);
}

// An editor's save killed between the temp file and the rename leaves the temp; the next save sweeps
// the temps of dead writers: of every file in the game's own export folder, of the chosen file
// elsewhere (a folder the user picked may hold names of theirs).
TEST(FileDialogFallback, SavesSweepTempsOfKilledSaves) {
    // The child exits at once and is reaped by waitpid, which leaves a process id that belonged to
    // a real process but has no living owner.
    pid_t child = ::fork();
    // _exit skips the exit handlers and stream buffers copied from the test process, which must
    // not run twice.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // The parent of the test process is certainly another process and still running, so a temp
    // carrying its id must be kept.
    const std::string dead = std::to_string(child), live = std::to_string(::getppid());
    TempDir dir;
    fs::path exports = dir.path / "exports", picked = dir.path / "picked";
    for (const auto& folder : {exports, picked}) {
        fs::create_directories(folder);
        // Two temps of the dead writer, one of a living writer, and a name whose ending has three
        // numbers where a temp has two, so it is not taken for one.
        for (const auto& name : {"chart.json.tmp-" + dead + "-0", "week.json.tmp-" + dead + "-3",
                                 "chart.json.tmp-" + live + "-1", std::string("notes.tmp-1-2-3")})
            std::ofstream(folder / name) << "half a chart";
        // A folder whose name fits the pattern of a dead temp: only files may be swept.
        fs::create_directory(folder / ("dir.tmp-" + dead + "-0"));
    }
    auto old = setTraceSink([](const std::string&) {});
    MainThreadQueue::pump();
    FallbackFileDialogService(exports).save("chart", "chart.json", nullptr);
    ScriptedFileDialogService scripted;
    scripted.answerComplete(picked / "chart.json");
    scripted.save("chart", "chart.json", nullptr);
    MainThreadQueue::pump();
    setTraceSink(old);
    EXPECT_EQ(files::listDirectory(exports),
              (std::vector<std::string>{"chart.json", "chart.json.tmp-" + live + "-1",
                                        "dir.tmp-" + dead + "-0", "notes.tmp-1-2-3"}));
    // Unlike in exports, the dead temp of week.json is still here, because in a picked folder only
    // the temps of chart.json itself are swept.
    EXPECT_EQ(
        files::listDirectory(picked),
        (std::vector<std::string>{"chart.json", "chart.json.tmp-" + live + "-1", "dir.tmp-" + dead + "-0",
                                  "notes.tmp-1-2-3", "week.json.tmp-" + dead + "-3"}));
}

// A stand-in dialog program: prints a path and exits, as the real tools do.
TEST(FileDialogProcess, ChosenPathIsWrittenAndReportedBetweenFrames) {
    TempDir dir;
    fs::path tool = dir / "fake-dialog";
    fs::path chosen = dir / "picked.json";
    // The stream is a temporary, so the script is closed at the end of this statement. Linux
    // refuses to run a file that is still open for writing.
    std::ofstream(tool) << "#!/bin/sh\necho '" << chosen.string() << "'\n";
    fs::permissions(tool, fs::perms::owner_all);
    ProcessFileDialogService svc(ProcessFileDialogService::Tool::Zenity, tool);
    MainThreadQueue::pump();
    std::optional<FileDialogResult> got;
    svc.save("{}", "week.json", [&](const FileDialogResult& r) { got = r; });
    // The result is queued once the script has ended, so the test waits for a task to arrive and
    // pumps it before looking at got.
    ASSERT_TRUE(MainThreadQueue::waitForTask(30));
    MainThreadQueue::pump();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->kind, FileDialogResult::Kind::Complete) << got->error;
    EXPECT_EQ(files::readFile(chosen), "{}");

    // Cleared so that the result of the save cannot pass for that of the open, which reads back
    // the file just written.
    got.reset();
    svc.open({}, [&](const FileDialogResult& r) { got = r; });
    ASSERT_TRUE(MainThreadQueue::waitForTask(30));
    MainThreadQueue::pump();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->data, "{}");
}

// Exit code 1 means the user cancelled, while 5 counts as a failure. A script that exits with 0
// but prints a relative path is an error too, as the chosen path must be absolute.
TEST(FileDialogProcess, ExitCodesMapToCancelAndError) {
    TempDir dir;
    struct Case {
        const char* script;
        FileDialogResult::Kind kind;
    } cases[] = {
        {"exit 1", FileDialogResult::Kind::Cancel},
        {"exit 5", FileDialogResult::Kind::Error},
        {"echo relative/path", FileDialogResult::Kind::Error},
    };
    for (const auto& c : cases) {
        fs::path tool = dir / "tool";
        std::ofstream(tool) << "#!/bin/sh\n" << c.script << "\n";
        fs::permissions(tool, fs::perms::owner_all);
        ProcessFileDialogService svc(ProcessFileDialogService::Tool::KDialog, tool);
        std::optional<FileDialogResult> got;
        svc.open({}, [&](const FileDialogResult& r) { got = r; });
        ASSERT_TRUE(MainThreadQueue::waitForTask(30));
        MainThreadQueue::pump();
        ASSERT_TRUE(got) << c.script;
        EXPECT_EQ(got->kind, c.kind) << c.script;
    }
    // A program that cannot be started is reported by the same route as one that fails: an Error
    // through the queue.
    ProcessFileDialogService missing(ProcessFileDialogService::Tool::Zenity, dir / "no-such-tool");
    std::optional<FileDialogResult> got;
    missing.save("x", "y", [&](const FileDialogResult& r) { got = r; });
    ASSERT_TRUE(MainThreadQueue::waitForTask(30));
    MainThreadQueue::pump();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->kind, FileDialogResult::Kind::Error);
}

// With a shell in between, $HOME would be expanded and the backquotes run as a command. Here echo
// gets three arguments and joins them with single spaces.
TEST(Process, ArgumentsReachTheProgramUnchanged) {
    auto echo = findExecutable("echo");
    ASSERT_TRUE(echo);
    auto r = runProcess(*echo, {"$HOME", "a b", "`x`;"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "$HOME a b `x`;\n");
    EXPECT_FALSE(findExecutable("no-such-program-anywhere"));
    // A name with a slash in it is a path, not a name to look up, and is refused.
    EXPECT_FALSE(findExecutable("../bin/echo"));
}
