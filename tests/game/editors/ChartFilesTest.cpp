// The chart editor's files: the chart and events texts, the save dialog's three endings, the
// autosave and the reloads.
#include "ChartEditorFixture.h"

#include "editors/ChartFiles.h"
#include "engine/display/FlxText.h"
#include "engine/save/FlxSave.h"
#include "engine/sys/FileDialog.h"
#include "engine/sys/FileReference.h"
#include "engine/sys/Files.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

using talvi::Dynamic;
using talvi::parseJson;
namespace fs = std::filesystem;

namespace {
// A missing file reads as "<missing>", so it cannot be mistaken for an empty one.
std::string readAll(const fs::path& p) {
    return talvi::files::readFile(p).value_or("<missing>");
}
// Creates missing parent folders first, because an ofstream does not, and replaces what the file
// held.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A chart editor whose save dialogs are answered by a script. A test sets the answer, starts the
// save and calls settle() before it looks at the result; it may also install another dialog
// service in place of the scripted one.
class ChartFilesTest : public ChartEditorTest {
  public:
    std::shared_ptr<talvi::ScriptedFileDialogService> dialog =
        std::make_shared<talvi::ScriptedFileDialogService>();
    void SetUp() override {
        ChartEditorTest::SetUp();
        talvi::FileDialogService::install(dialog);
    }
    void TearDown() override {
        // The write fault and the dialog service outlive a single test, so both are cleared here
        // even when the test stopped early.
        talvi::files::testing::setWriteFault(nullptr);
        talvi::FileDialogService::install(nullptr);
        ChartEditorTest::TearDown();
    }
    static fs::path root() { return fs::current_path(); }
    // A dialog program answers in real time: frames run until it has, for at most 20 s.
    void settle(ChartingState& ed) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The editor holds _file while a save is under way and drops it at the end, whatever the
        // outcome. On a timeout this just returns, and the test's own checks then fail.
        while (ed._file && std::chrono::steady_clock::now() < until) {
            game().frame();
            if (ed._file) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};
} // namespace

TEST(ChartFileNames, LowerCaseWithBlanksAsDashes) {
    // Each blank turns into its own dash, so two blanks give two dashes, and an empty song name
    // leaves only the extension.
    const std::pair<const char*, const char*> cases[] = {
        {"Test", "test.json"}, {"My Song 2", "my-song-2.json"}, {"", ".json"}, {"A  B", "a--b.json"}};
    for (auto [song, file] : cases)
        EXPECT_EQ(talvi::chart::chartFileName(Dynamic::object({{"song", song}})), file) << song;
}

TEST(ChartFileTexts, ChartKeepsEveryMemberAndTheEventsFileItsFixedShape) {
    // The unknown members "mystery" and "custom" have to survive, in their original order, along
    // with the escaped tab and quote.
    Dynamic song = parseJson(R"({"song": "Tab\tQuote\"", "mystery": {"a": [1, 2.5]}, "bpm": 150,
        "notes": [{"sectionNotes": [[0, 1, 0, "Hurt Note"], [100, -1, "Hey!", "BF", ""]], "lengthInSteps": 12,
                   "custom": true}], "speed": 1.5})");
    EXPECT_EQ(
        talvi::toJsonPretty(talvi::chart::chartFile(song)),
        "{\n\t\"song\": {\n\t\t\"song\": \"Tab\\tQuote\\\"\",\n\t\t\"mystery\": {\n\t\t\t\"a\": [\n\t\t\t\t1,"
        "\n\t\t\t\t2.5\n\t\t\t]\n\t\t},\n\t\t\"bpm\": 150,\n\t\t\"notes\": [\n\t\t\t{\n\t\t\t\t"
        "\"sectionNotes\": [\n\t\t\t\t\t[\n\t\t\t\t\t\t0,\n\t\t\t\t\t\t1,\n\t\t\t\t\t\t0,\n\t\t\t\t\t\t"
        "\"Hurt Note\"\n\t\t\t\t\t],\n\t\t\t\t\t[\n\t\t\t\t\t\t100,\n\t\t\t\t\t\t-1,\n\t\t\t\t\t\t\"Hey!\","
        "\n\t\t\t\t\t\t\"BF\",\n\t\t\t\t\t\t\"\"\n\t\t\t\t\t]\n\t\t\t\t],\n\t\t\t\t\"lengthInSteps\": 12,"
        "\n\t\t\t\t\"custom\": true\n\t\t\t}\n\t\t],\n\t\t\"speed\": 1.5\n\t}\n}");

    // Four sections go in and three come out, as the null is left out. An entry with -1 in its
    // second place is an event, so only "Hey!" is kept. The section's own length 8 and bpm 99 give
    // way to the fixed 16 and 0.
    Dynamic three = parseJson(R"({"song": "S", "speed": 2, "stage": "st", "player1": "bf", "player2": "dad",
        "player3": "gf", "splashSkin": "sp", "bpm": 120, "arrowSkin": "", "needsVoices": true, "notes": [
        {"sectionNotes": [[0, 1, 0]], "lengthInSteps": 8, "bpm": 99},
        null,
        {"sectionNotes": [[10, -1, "Hey!", "BF", "1"], [20, 2, 0], null, [30]]},
        {"sectionNotes": []}]})");
    EXPECT_EQ(
        talvi::toJsonCompact(talvi::chart::eventsFile(three)),
        R"({"song":{"speed":2,"stage":"st","player1":"bf","player2":"dad","player3":"gf","notes":[)"
        R"({"gfSection":false,"lengthInSteps":16,"altAnim":false,"typeOfSection":0,"sectionNotes":[],"bpm":0,)"
        R"("changeBPM":false,"mustHitSection":false},)"
        R"({"gfSection":false,"lengthInSteps":16,"altAnim":false,"typeOfSection":0,)"
        R"("sectionNotes":[[10,-1,"Hey!","BF","1"]],"bpm":0,"changeBPM":false,"mustHitSection":false},)"
        R"({"gfSection":false,"lengthInSteps":16,"altAnim":false,"typeOfSection":0,"sectionNotes":[],"bpm":0,)"
        R"("changeBPM":false,"mustHitSection":false}],"splashSkin":"sp","validScore":false,"bpm":120,)"
        R"("arrowSkin":"","needsVoices":true,"song":"S"}})");
    Dynamic empty = parseJson(R"({"song": "E", "notes": []})");
    // A chart without sections still gets a "notes" list, only an empty one.
    EXPECT_NE(talvi::toJsonPretty(talvi::chart::eventsFile(empty)).find("\"notes\": [],"), std::string::npos);
    // Sections and entries that cannot be read are counted and left out.
    int skipped = 0;
    // The 3 is not a section and "x" is not an entry, which makes two; the readable event beside
    // "x" is not counted.
    talvi::chart::eventsFile(parseJson(R"({"notes": [3, {"sectionNotes": ["x", [1, -1, "a"]]}]})"), &skipped);
    EXPECT_EQ(skipped, 2);
}

TEST_F(ChartFilesTest, DialogEndingsDropTheHandlersAndTellWhatHappened) {
    auto ed = open();
    // Complete: the file is written, its path shown.
    dialog->answerComplete(root() / "out" / "picked.json");
    ed->saveLevel();
    ASSERT_TRUE(ed->_file);
    // Keeps the reference alive after the editor drops its own, so the listeners can still be
    // examined.
    auto file = ed->_file;
    settle(*ed);
    EXPECT_FALSE(ed->_file);
    for (const char* type : {"complete", "cancel", "ioError"})
        EXPECT_FALSE(file->hasEventListener(type)) << type;
    ASSERT_EQ(dialog->saves.size(), 1u);
    EXPECT_EQ(dialog->saves[0].proposedName, "test.json");
    EXPECT_EQ(readAll(root() / "out" / "picked.json"),
              talvi::toJsonPretty(talvi::chart::chartFile(ed->_song)));
    EXPECT_EQ(ed->statusMessage, "Saved " + (root() / "out" / "picked.json").string());
    EXPECT_TRUE(ed->statusText->visible);
    // Half a second past the four that the line stays up.
    wait(4.5);
    EXPECT_FALSE(ed->statusText->visible) << "the line goes after four seconds";

    // Cancel: silent.
    ed->statusMessage.clear();
    dialog->answerCancel();
    ed->saveEvents();
    // Taken before settle(), which returns only once the editor has let go of it.
    file = ed->_file;
    settle(*ed);
    EXPECT_FALSE(ed->_file);
    EXPECT_FALSE(file->hasEventListener("complete"));
    EXPECT_EQ(dialog->saves.back().proposedName, "events.json");
    // The message was cleared before this save, so an empty one shows that cancelling writes
    // nothing there.
    EXPECT_EQ(ed->statusMessage, "");

    // Error: shown and traced.
    dialog->answerError("disk full");
    ed->saveLevel();
    settle(*ed);
    EXPECT_FALSE(ed->_file);
    EXPECT_EQ(ed->statusMessage, "Could not save test.json: disk full");
    EXPECT_TRUE(traced("Could not save test.json: disk full"));
}

TEST_F(ChartFilesTest, WithoutADialogProgramTheFileGoesToExportsAndFaultsAreShown) {
    auto exports = root() / "exports";
    // Takes the place of the scripted service from SetUp; this one asks nobody and writes straight
    // into the folder given.
    talvi::FileDialogService::install(std::make_shared<talvi::FallbackFileDialogService>(exports));
    auto ed = open();
    ed->saveLevel();
    settle(*ed);
    EXPECT_EQ(ed->statusMessage, "Saved " + (exports / "test.json").string());
    EXPECT_TRUE(fs::exists(exports / "test.json"));

    std::string before = readAll(exports / "test.json");
    ed->_song.set("song", "Test");
    // Changes the chart so that a second save that got through would leave a different text from
    // the one in `before`.
    ed->sectionNotes(0).push(parseJson("[5, 1, 0]"));
    // Fails the save at the rename, the stage that puts the new text in place of the old file.
    talvi::files::testing::setWriteFault(
        [](talvi::files::testing::WriteStage s) { return s == talvi::files::testing::WriteStage::Rename; });
    ed->saveLevel();
    settle(*ed);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(ed->statusMessage.rfind("Could not save test.json: ", 0), 0u) << ed->statusMessage;
    EXPECT_EQ(readAll(exports / "test.json"), before) << "a failed save leaves the old file whole";
}

TEST_F(ChartFilesTest, TheDesktopDialogProgramWritesTheWholeFile) {
    auto stub = root() / "bin" / "zenity";
    auto target = root() / "picked" / "chart.json";
    fs::create_directories(target.parent_path());
    // The stub acts as the dialog program: it prints the chosen path on standard output, as zenity
    // does.
    writeFile(stub, "#!/bin/sh\necho '" + target.string() + "'\n");
    // Without the execute permission the script could not be started.
    fs::permissions(stub, fs::perms::owner_all);
    talvi::FileDialogService::install(std::make_shared<talvi::ProcessFileDialogService>(
        talvi::ProcessFileDialogService::Tool::Zenity, stub));
    PlayState::SONG = chart("Big Song", 150, 200);
    auto ed = open();
    // Spreads 2000 notes as ten in each of the 200 sections, which makes the text long enough to
    // show up a write that stops partway.
    for (int i = 0; i < 2000; ++i)
        ed->sectionNotes(i % 200).push(Dynamic::array({i * 10.0, i % 8, 0}));
    ed->saveLevel();
    settle(*ed);
    EXPECT_FALSE(ed->_file);
    EXPECT_EQ(readAll(target), talvi::toJsonPretty(talvi::chart::chartFile(ed->_song)));
    EXPECT_EQ(ed->statusMessage, "Saved " + target.string());
}

TEST_F(ChartFilesTest, AutosaveRoundTripsAndIsNeverReplacedByABrokenOne) {
    PlayState::SONG = chart("Tutorial", 150, 3);
    auto ed = open();
    ed->sectionNotes(1).push(parseJson(R"([1700, 3, 0, "Hurt Note"])"));
    std::string chartBefore = talvi::toJsonCompact(ed->_song);
    ed->autosaveSong();
    EXPECT_EQ(talvi::toJsonCompact(ed->_song), chartBefore) << "saving changes nothing in the chart";
    std::string stored = FlxG::save.data.get("autosave").asString();
    // What is stored is the compact chart wrapped in an outer "song" member, the same shape as a
    // chart file.
    EXPECT_EQ(stored, R"({"song":)" + chartBefore + "}");
    // On disk at once.
    EXPECT_EQ(FlxSave::decode(readAll(FlxG::save.filePath())).get("autosave").asString(), stored);

    // A chart that holds itself cannot be written: the good autosave stays.
    Dynamic notes = ed->_song.get("notes");
    // `notes` shares its array with the chart, so this puts the chart inside itself and writing it
    // out could never end.
    notes.push(ed->_song);
    ed->autosaveSong();
    // Breaks the loop again before the chart is used further; left in place, it would also keep
    // the chart's shared data from being freed.
    notes.arrayPtr()->pop_back();
    EXPECT_EQ(FlxG::save.data.get("autosave").asString(), stored);
    EXPECT_TRUE(traced("The autosave was kept as it was"));

    // Load Autosave: a new screen on the stored chart.
    ed->sectionNotes(0).push(parseJson("[5, 1, 0]"));
    // The note pushed just above was never autosaved, so section 0 of the new screen must come up
    // empty.
    ed->loadAutosave();
    wait(1.5);
    auto again = state<ChartingState>();
    ASSERT_TRUE(again);
    EXPECT_NE(again, ed);
    EXPECT_EQ(talvi::toJsonCompact(again->sectionNotes(1)), R"([[1700,3,0,"Hurt Note"]])");
    EXPECT_EQ(again->sectionNotes(0).size(), 0u);
}

TEST_F(ChartFilesTest, ReloadsThatCannotLoadKeepTheScreen) {
    PlayState::SONG = chart("No Such Song", 150, 2);
    auto ed = open();
    ed->sectionNotes(0).push(parseJson("[5, 1, 0]"));
    ed->reloadJson();
    // The message has the song's name in lower case, while the chart says "No Such Song".
    EXPECT_EQ(ed->statusMessage.rfind("Could not reload no such song", 0), 0u) << ed->statusMessage;
    ed->loadAutosave();
    EXPECT_EQ(ed->statusMessage, "There is no autosave to load");
    // This is valid JSON, but its song is a number, so the refusal comes from the shape of the
    // data and not from the parser.
    FlxG::save.data.set("autosave", "{\"song\": 3}");
    ed->loadAutosave();
    EXPECT_EQ(ed->statusMessage.rfind("Could not load the autosave", 0), 0u);
    // A state switch takes effect in a later frame, so one runs before the test concludes that the
    // screen stayed.
    game().frame();
    EXPECT_EQ(state<ChartingState>(), ed);
    EXPECT_EQ(ed->sectionNotes(0).size(), 1u);

    // Reload JSON of a song that exists: a new screen on the file's chart.
    ed->_song.set("song", "Tutorial");
    // Only the name was changed in the chart, and that name decides which file is read.
    ed->reloadJson();
    wait(1.5);
    auto again = state<ChartingState>();
    ASSERT_NE(again, ed);
    EXPECT_EQ(again->_song.get("song").asString(), PlayState::SONG.get("song").asString());
}

TEST_F(ChartFilesTest, LoadEventsReplacesEventsAndKeepsNotes) {
    Dynamic song = chart("Tutorial", 150, 2);
    PlayState::SONG = song;
    auto ed = open();
    // Moves away from section 0 so that the checks at the end can tell whether loading events
    // disturbs the section or the song position.
    ed->changeSection(1);
    ed->sectionNotes(0).push(parseJson("[10, 1, 0]"));
    ed->sectionNotes(0).push(parseJson(R"([20, -1, "Old", "", ""])"));
    Dynamic selected = ed->sectionNotes(0).at(1);
    // The selected entry is an event that a good load removes, so the selection has to be cleared
    // with it.
    ed->curSelectedNote = selected;
    double position = Conductor::songPosition;
    const fs::path file = "mods/data/tutorial/events.json";

    // A broken file: everything stays.
    writeFile(file, "{\"song\": {\"notes\": [");
    // The text breaks off inside the list and does not parse. The next one parses but has a number
    // for "notes"; both must be refused before any event is removed.
    ed->loadEvents();
    EXPECT_EQ(ed->sectionNotes(0).size(), 2u);
    EXPECT_EQ(ed->statusMessage.rfind("Could not load the events", 0), 0u);
    writeFile(file, R"({"song": {"notes": 5}})");
    ed->loadEvents();
    EXPECT_EQ(ed->sectionNotes(0).size(), 2u);

    // A good one, longer than the chart, with an unreadable section and entry.
    writeFile(file, R"({"song": {"notes": [
        {"sectionNotes": [[15, -1, "New", "a", "b"], [16, 2, 0]]},
        "junk",
        {"sectionNotes": [[3300, -1, "Later", "", ""], 7]}]}})");
    ed->loadEvents();
    // The chart's note stays, "Old" goes and "New" comes in, while the file's own note [16,2,0] is
    // ignored.
    EXPECT_EQ(talvi::toJsonCompact(ed->sectionNotes(0)), R"([[10,1,0],[15,-1,"New","a","b"]])");
    EXPECT_TRUE(ed->curSelectedNote.isNull()) << "the removed event was selected";
    // The chart began with two sections and the file's last event is in its third, so the chart
    // has to grow.
    ASSERT_GE(ed->sectionCount(), 3);
    // The unreadable "junk" still takes up index 1, so "Later" lands in section 2 and does not
    // slip forward.
    EXPECT_EQ(talvi::toJsonCompact(ed->sectionNotes(2)), R"([[3300,-1,"Later","",""]])");
    EXPECT_EQ(ChartingState::curSection, 1);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, position);
    // The two are "junk" among the sections and the 7 among the entries.
    EXPECT_TRUE(traced("events.json: 2 sections or entries are not readable"));
    (void)selected;
}

TEST_F(ChartFilesTest, ClearNotesKeepsEventsAndDropsTheSelectedNote) {
    auto ed = open();
    // Only the third entry has -1 in its second place and so is an event; the other three are
    // notes and go.
    Dynamic list = parseJson(R"([[1, 0, 0], [2, 1, 0], [3, -1, "Hey!", "", ""], [4, 7, 0]])");
    ed->section(0).set("sectionNotes", list);
    // Selects the note [2,1,0], which clearNotes() removes, so the selection must not outlive it.
    ed->curSelectedNote = list.at(1);
    ed->clearNotes();
    EXPECT_EQ(talvi::toJsonCompact(ed->sectionNotes(0)), R"([[3,-1,"Hey!","",""]])");
    EXPECT_TRUE(ed->curSelectedNote.isNull());
}
