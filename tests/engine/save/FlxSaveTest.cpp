/*
 * Binds, flushes and reloads save slots on the real file system, inside a temporary storage folder
 * of each test's own. Most tests write through one FlxSave, or put raw text in the slot's place,
 * then bind a new object to see what the disk holds. Trace lines are collected, because a damaged
 * slot still binds and the trace is where the trouble shows. The fixture redirects process-wide
 * state, the environment and the trace sink, and puts it back afterwards.
 */
#include "engine/save/FlxSave.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/Json.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using talvi::Dynamic;

namespace {

// Gives each test an empty data folder and a list of the trace lines written meanwhile.
class SaveTest : public ::testing::Test {
  protected:
    fs::path home;
    std::string oldXdg;
    // Tells an unset variable from one set to an empty string, so TearDown can restore either
    // exactly.
    bool hadXdg = false;
    std::vector<std::string> traces;
    talvi::TraceSink oldSink;

    void SetUp() override {
        std::random_device rd;
        // Two random numbers in the name keep test processes running at the same time out of each
        // other's folders.
        home = fs::temp_directory_path() / ("talvi-save-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(home);
        if (const char* x = std::getenv("XDG_DATA_HOME")) {
            hadXdg = true;
            oldXdg = x;
        }
        // This must come before the first bind, or the slots would land in the real data folder of
        // whoever runs the tests.
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        // The sink captures the fixture itself, so it has to be replaced before the fixture is
        // destroyed. TearDown does that first.
        oldSink = talvi::setTraceSink([this](const std::string& l) { traces.push_back(l); });
    }
    void TearDown() override {
        talvi::setTraceSink(oldSink);
        if (hadXdg)
            setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // Only some tests create an Application. It is a process-wide instance and its meta would
        // move the next test's folder.
        if (talvi::Application::current()) talvi::Application::shutdown();
        std::error_code ec;
        // The overload with an error code doesn't throw, so a failed clean-up doesn't fail the
        // test.
        fs::remove_all(home, ec);
    }
    // The two fixed folders are what applies while no test has set the company and file meta. An
    // empty name gives the slot's folder itself, ready for listing.
    fs::path slotFile(const std::string& path, const std::string& name) const {
        return home / "Quendel" / "TalviEngine" / path / name;
    }
};

} // namespace

TEST_F(SaveTest, RoundTripKeepsKindsOrderAndNesting) {
    FlxSave save;
    ASSERT_TRUE(save.bind("kovar", "dravemoss"));
    EXPECT_TRUE(save.data.isObject());
    EXPECT_TRUE(save.data.empty());
    save.data["framerate"] = 60;
    // Must come back as Float, not Int, so the file has to keep a whole float apart from an
    // integer.
    save.data["healthBarAlpha"] = 1.0; // whole float
    save.data["safeFrames"] = 10.5;
    // -0.0 == 0.0 is true, so comparing values can't prove that the sign survived; signbit does
    // that further down.
    save.data["negZero"] = -0.0;
    save.data["big"] = 3e300;
    // This is the smallest positive double; a writer with too few digits or a parser that rounds
    // it to zero would lose it.
    save.data["tiny"] = 5e-324;
    // Written as a subtraction because 2147483648 doesn't fit in an int and the minus sign is
    // applied only after the literal is read.
    save.data["intMin"] = int32_t(-2147483647 - 1);
    save.data["downScroll"] = false;
    save.data["timeBarType"] = "Time Left \"quoted\"\n\t\u00e9";
    save.data["nothing"] = nullptr;
    save.data["arrowHSV"] = Dynamic::array({Dynamic::array({0, -20, 1.5}), Dynamic::array()});
    save.data["gameplaySettings"] =
        Dynamic::object({{"scrollspeed", 1.0}, {"botplay", true}, {"empty", Dynamic::object()}});
    ASSERT_TRUE(save.flush());
    EXPECT_TRUE(fs::exists(slotFile("dravemoss", "kovar")));

    FlxSave again;
    ASSERT_TRUE(again.bind("kovar", "dravemoss"));
    const Dynamic& d = again.data;
    // Comparing the key lists also checks their order, which the loop over the kinds would not
    // notice.
    EXPECT_EQ(d.keys(), save.data.keys());
    struct Kind {
        const char* key;
        Dynamic::Type type;
    } kinds[] = {
        {"framerate", Dynamic::Type::Int},      {"healthBarAlpha", Dynamic::Type::Float},
        {"safeFrames", Dynamic::Type::Float},   {"negZero", Dynamic::Type::Float},
        {"big", Dynamic::Type::Float},          {"tiny", Dynamic::Type::Float},
        {"intMin", Dynamic::Type::Int},         {"downScroll", Dynamic::Type::Bool},
        {"timeBarType", Dynamic::Type::String}, {"nothing", Dynamic::Type::Null},
    };
    for (const auto& k : kinds) {
        // The type is checked apart from the value, so a number that is equal but of another kind
        // fails.
        EXPECT_EQ(d.get(k.key).type(), k.type) << k.key;
        EXPECT_TRUE(d.get(k.key) == save.data.get(k.key)) << k.key;
    }
    EXPECT_TRUE(std::signbit(d.get("negZero").asFloat()));
    EXPECT_EQ(d.get("tiny").asFloat(), 5e-324);
    // A stored null and a missing key both read as null through get; has() is what separates them.
    EXPECT_TRUE(d.has("nothing"));
    EXPECT_FALSE(d.has("missing"));
    EXPECT_TRUE(d.get("arrowHSV")[0][1].isInt());
    EXPECT_TRUE(d.get("arrowHSV")[0][2].isFloat());
    EXPECT_TRUE(d.get("arrowHSV")[1].isArray());
    EXPECT_TRUE(d.get("gameplaySettings").get("scrollspeed").isFloat());
    EXPECT_TRUE(d.get("gameplaySettings").get("empty").isObject());
    EXPECT_EQ(d.get("gameplaySettings").keys(),
              (std::vector<std::string>{"scrollspeed", "botplay", "empty"}));
}

TEST_F(SaveTest, ValuesWithoutADataFormAreStoredAsNull) {
    FlxSave save;
    ASSERT_TRUE(save.bind("s", "p"));
    // JSON has no NaN and no functions. Such a value becomes null under its key, and flush still
    // succeeds, so one odd value doesn't stop the rest from being saved.
    save.data["nan"] = std::nan("");
    save.data["fn"] = Dynamic::function([](std::span<const Dynamic>) { return Dynamic(); });
    ASSERT_TRUE(save.flush());
    FlxSave again;
    again.bind("s", "p");
    EXPECT_TRUE(again.data.has("nan"));
    EXPECT_TRUE(again.data.get("nan").isNull());
    EXPECT_TRUE(again.data.get("fn").isNull());
}

TEST_F(SaveTest, SlotThatHoldsItselfIsNotWrittenAndTheOldFileStays) {
    FlxSave save;
    ASSERT_TRUE(save.bind("loop", "p"));
    save.data["ok"] = 1;
    ASSERT_TRUE(save.flush());
    // Assigning a record shares it rather than copying it, so the record now contains itself and
    // writing it out would never end.
    save.data["self"] = save.data;
    EXPECT_FALSE(save.flush());
    save.data.remove("self"); // break the cycle so the record can be freed
    FlxSave again;
    again.bind("loop", "p");
    // The refused flush must leave the earlier file untouched, so the 1 from before the cycle is
    // read back.
    EXPECT_EQ(again.data.get("ok").asInt(), 1);
}

TEST_F(SaveTest, DataReplacedByANonRecordIsNotWritten) {
    FlxSave save;
    ASSERT_TRUE(save.bind("s", "p"));
    save.data["kept"] = 1;
    ASSERT_TRUE(save.flush());
    // The top level of a slot must be a record. An array is valid JSON, but bind would not accept
    // it as a save, so flush refuses it and the last good file stays.
    save.data = Dynamic::array({1, 2});
    EXPECT_FALSE(save.flush());
    FlxSave again;
    again.bind("s", "p");
    EXPECT_EQ(again.data.get("kept").asInt(), 1);
}

TEST_F(SaveTest, FailedWriteKeepsTheLastFlushOnDisk) {
    using Stage = talvi::files::testing::WriteStage;
    FlxSave save;
    ASSERT_TRUE(save.bind("kovar", "dravemoss"));
    save.data["songScores"] = Dynamic::object({{"bopeebo-hard", 12000}});
    ASSERT_TRUE(save.flush());
    save.data["songScores"]["bopeebo-hard"] = 99999;
    // The fault function is asked at the stages of a write and fails the one that puts out the
    // data, after a good flush has already left 12000 on disk.
    talvi::files::testing::setWriteFault([](Stage s) { return s == Stage::Write; });
    EXPECT_FALSE(save.flush());
    // The fault is process-wide and must be cleared before anything else writes.
    talvi::files::testing::setWriteFault(nullptr);
    EXPECT_FALSE(traces.empty());
    FlxSave reader;
    ASSERT_TRUE(reader.bind("kovar", "dravemoss"));
    // The file still holds 12000, not the 99999 of the failed flush.
    EXPECT_EQ(reader.data.get("songScores").get("bopeebo-hard").asInt(), 12000);
    // A listing with just the slot shows that the failed write left no temp file behind.
    EXPECT_EQ(talvi::files::listDirectory(slotFile("dravemoss", "")), std::vector<std::string>{"kovar"});
}

TEST_F(SaveTest, CorruptSaveIsMovedAsideAndDefaultsApply) {
    // The cases go from bytes that don't parse to sound JSON of the wrong shape: no format mark,
    // data that isn't a record, a version above the known one, and an empty file.
    struct Case {
        const char* label;
        std::string text;
    } cases[] = {
        {"garbage", "\x01\x02 not json at all"},
        {"truncated", R"({"format":"talvi-save","version":1,"data":{"a":1,)"},
        {"foreign json", R"({"a": 1})"},
        {"data not a record", R"({"format":"talvi-save","version":1,"data":[1,2]})"},
        {"newer version", R"({"format":"talvi-save","version":99,"data":{}})"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        fs::path file = slotFile("dravemoss", "kovar");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << c.text;
        traces.clear();
        FlxSave save;
        // bind succeeds even on a damaged slot, so the game can start with empty data and save
        // again.
        ASSERT_TRUE(save.bind("kovar", "dravemoss")) << c.label;
        EXPECT_TRUE(save.data.isObject()) << c.label;
        EXPECT_TRUE(save.data.empty()) << c.label;
        // Exactly one line per damaged file, so the log isn't flooded.
        ASSERT_EQ(traces.size(), 1u) << c.label;
        EXPECT_NE(traces[0].find("starting from defaults"), std::string::npos) << traces[0];
        EXPECT_FALSE(fs::exists(file)) << c.label;
        auto names = talvi::files::listDirectory(file.parent_path());
        ASSERT_EQ(names.size(), 1u) << c.label;
        // rfind with position 0 is a prefix test: the moved file keeps the slot's name and gets a
        // marked ending.
        EXPECT_EQ(names[0].rfind("kovar.corrupt-", 0), 0u) << names[0];
        EXPECT_EQ(talvi::files::readFile(file.parent_path() / names[0]), c.text)
            << c.label; // kept for the player
        // A new save must be possible at once in the place the damaged file left.
        save.data["fresh"] = true;
        EXPECT_TRUE(save.flush());
        // Removed so that the next case finds a single set-aside file. The slot just flushed can
        // stay, because the next case overwrites it.
        fs::remove(file.parent_path() / names[0]);
    }
}

// What stands in the slot's place is not a file the game made: the start must neither block on a
// pipe nor read a device without end. It is set aside like a damaged save.
TEST_F(SaveTest, SlotThatIsNoRegularFileOrTooLargeIsSetAsideUnread) {
    struct Case {
        const char* label;
        void (*make)(const fs::path& file);
        // A piece of the reason that the trace has to give for this kind of entry.
        const char* why;
    } cases[] = {
        {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "a pipe"},
        {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "a device"},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, "a folder"},
        {"too large",
         [](const fs::path& f) {
             // The content is a valid save, so the size alone can be the cause of the refusal.
             std::ofstream(f, std::ios::binary) << R"({"format":"talvi-save","version":1,"data":{}})";
             fs::resize_file(f, FlxSave::MAX_FILE_BYTES + 1); // sparse: nothing is written
         },
         "allowed"},
    };
    for (const auto& c : cases) {
        fs::path file = slotFile("dravemoss", "kovar");
        // The whole folder goes, since the last case may have left a pipe, a link or a directory
        // under the set-aside name.
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        c.make(file);
        traces.clear();
        FlxSave save;
        ASSERT_TRUE(save.bind("kovar", "dravemoss")) << c.label;
        EXPECT_TRUE(save.data.isObject() && save.data.empty()) << c.label;
        ASSERT_EQ(traces.size(), 1u) << c.label;
        EXPECT_NE(traces[0].find(c.why), std::string::npos) << traces[0];
        EXPECT_NE(traces[0].find("starting from defaults"), std::string::npos) << traces[0];
        auto names = talvi::files::listDirectory(file.parent_path());
        ASSERT_EQ(names.size(), 1u) << c.label;
        EXPECT_EQ(names[0].rfind("kovar.corrupt-", 0), 0u) << names[0];
        // The next flush writes a plain file in its place.
        save.data["fresh"] = true;
        EXPECT_TRUE(save.flush()) << c.label;
        // symlink_status doesn't follow links, so a link still standing in the slot's place would
        // fail here even if it led to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << c.label;
    }
}

// One value no JSON reader takes (a hand edit, a damaged byte) costs that value, not the record.
TEST_F(SaveTest, UnreadableValuesReadAsNullAndTheRestIsKept) {
    struct Case {
        const char* value;
        // The path is given below "v", with zero-based indexes: the nan in [[1,2],[3, nan]] is
        // arrowHSV[1][1]. A quote inside a key appears escaped.
        const char* key; // as the trace names it
    } cases[] = {
        {R"({"framerate":1e999})", "framerate"},
        {R"({"framerate":-1E+999})", "framerate"},
        {R"({"framerate":NaN})", "framerate"},
        {R"({"framerate":Infinity})", "framerate"},
        {R"({"framerate":-Infinity})", "framerate"},
        {R"({"songScores":{"a-b":7,"x\"y":1e400}})", "songScores.x\\\"y"},
        {R"({"arrowHSV":[[1,2],[3, nan]]})", "arrowHSV[1][1]"},
    };
    for (const auto& c : cases) {
        fs::path file = slotFile("dravemoss", "kovar");
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        // The bad value sits between two good neighbours. The last one holds "1e999 NaN" inside a
        // string, which must come through as text and not be taken for a bad number.
        std::string text =
            std::string(R"({"format":"talvi-save","version":1,"data":{"weekScores":{"w1":5},"v":)") +
            c.value + R"(,"after":"1e999 NaN"}})";
        std::ofstream(file, std::ios::binary) << text;
        traces.clear();
        FlxSave save;
        ASSERT_TRUE(save.bind("kovar", "dravemoss")) << c.value;
        EXPECT_EQ(save.data.get("weekScores").get("w1"), Dynamic(5)) << c.value;
        EXPECT_EQ(save.data.get("after"), Dynamic("1e999 NaN")) << c.value;
        ASSERT_TRUE(save.data.get("v").isObject()) << c.value;
        ASSERT_EQ(traces.size(), 1u) << c.value;
        // For the first case the trace must contain "v.framerate" in quotes, followed by the words
        // cannot be read.
        EXPECT_NE(traces[0].find(std::string("\"v.") + c.key + "\" cannot be read"), std::string::npos)
            << traces[0];
        // Unlike a save damaged as a whole, this file stays under its own name and isn't set
        // aside.
        EXPECT_EQ(talvi::files::listDirectory(file.parent_path()), std::vector<std::string>{"kovar"})
            << c.value;
    }
    // The value itself is null; its neighbours stay.
    FlxSave save;
    fs::path file = slotFile("dravemoss", "kovar");
    std::ofstream(file, std::ios::binary)
        << R"({"format":"talvi-save","version":1,"data":{"a":[1,NaN,3],"b":1e999,"c":true}})";
    ASSERT_TRUE(save.bind("kovar", "dravemoss"));
    // Inside an array the null keeps its place, so the 3 is still at index 2.
    EXPECT_EQ(talvi::toJsonCompact(save.data), R"({"a":[1,null,3],"b":null,"c":true})");
}

TEST_F(SaveTest, NamesAndPathsThatLeaveTheStorageAreRefused) {
    // A path may have several parts, as in "a/b", but a name may not. "a/../../b" begins inside
    // the storage and still climbs out, so the first part alone doesn't decide. An empty path is
    // allowed and an empty name isn't.
    struct Case {
        std::string name, path;
        bool ok;
    } cases[] = {
        {"kovar", "dravemoss", true}, {"controls_v2", "dravemoss", true}, {"slot", "", true},
        {"slot", "a/b", true},        {"", "dravemoss", false},           {"..", "p", false},
        {"a/b", "p", false},          {"slot", "../../elsewhere", false}, {"slot", "/tmp", false},
        {"slot", "a/../../b", false},
    };
    for (const auto& c : cases) {
        FlxSave save;
        EXPECT_EQ(save.bind(c.name, c.path), c.ok) << c.name << " in " << c.path;
        // A refused bind must leave the object unbound, so a later flush has nowhere to write.
        EXPECT_EQ(save.isBound(), c.ok);
    }
}

TEST_F(SaveTest, RebindingTheBoundSlotKeepsUnflushedChanges) {
    FlxSave save;
    save.bind("kovar", "dravemoss");
    save.data["autosave"] = "{}";
    // The second bind of the same slot succeeds without reading the file, which would have thrown
    // away the unflushed "autosave".
    EXPECT_TRUE(save.bind("kovar", "dravemoss"));
    EXPECT_EQ(save.data.get("autosave").asString(), "{}");
    // Another slot is loaded from its own file.
    EXPECT_TRUE(save.bind("controls_v2", "dravemoss"));
    EXPECT_FALSE(save.data.has("autosave"));
}

TEST_F(SaveTest, UnboundSlotCannotFlushAndEraseAndCloseBehave) {
    FlxSave save;
    EXPECT_FALSE(save.isBound());
    EXPECT_FALSE(save.flush());
    ASSERT_TRUE(save.bind("kovar", "dravemoss"));
    save.data["x"] = 1;
    ASSERT_TRUE(save.flush());
    EXPECT_TRUE(save.erase());
    // After erase the file and the data are gone but the binding remains, so the slot can be
    // filled again without another bind.
    EXPECT_TRUE(save.isBound());
    EXPECT_TRUE(save.data.empty());
    EXPECT_FALSE(fs::exists(save.filePath()));
    save.data["y"] = 2;
    // close writes before it unbinds: "y" was never flushed by hand, yet the next reader finds it.
    // "x" is absent because erase removed it.
    EXPECT_TRUE(save.close());
    EXPECT_FALSE(save.isBound());
    EXPECT_TRUE(save.data.empty());
    FlxSave again;
    again.bind("kovar", "dravemoss");
    EXPECT_EQ(again.data.keys(), std::vector<std::string>{"y"});
}

TEST_F(SaveTest, StorageFolderFollowsTheApplicationMeta) {
    // The folder comes from the meta of the current Application, so both entries are set before
    // bind works out the path.
    talvi::Application::initHeadless();
    talvi::Application::current()->meta["company"] = "Acme";
    talvi::Application::current()->meta["file"] = "Rhythm";
    ASSERT_TRUE(FlxG::save.bind("kovar", "dravemoss"));
    EXPECT_EQ(FlxG::save.filePath(), home / "Acme/Rhythm/dravemoss/kovar");
    // FlxG::save is static; closing it keeps the next test from starting with a slot bound in a
    // deleted folder.
    FlxG::save.close();
}

TEST_F(SaveTest, VersionIsReadAsAWholeNumber) {
    // A number with no fraction counts, so 1.0 loads like 1. A fraction, a string and null are
    // refused, each quoted in the trace as it stands in the file.
    struct Case {
        const char* version;
        const char* expectInTrace; // null: loads
    } cases[] = {
        {"1", nullptr},
        {"1.0", nullptr},
        {"99", "saved by a newer version"},
        {"1.5", "has no valid version (1.5)"},
        {"\"1\"", "has no valid version (\"1\")"},
        {"null", "has no valid version (null)"},
    };
    for (const auto& c : cases) {
        fs::path file = slotFile("dravemoss", "kovar");
        fs::create_directories(file.parent_path());
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            << R"({"format":"talvi-save","version":)" << c.version << R"(,"data":{"a":1}})";
        traces.clear();
        FlxSave save;
        ASSERT_TRUE(save.bind("kovar", "dravemoss")) << c.version;
        if (!c.expectInTrace) {
            EXPECT_EQ(save.data.get("a").asInt(), 1) << c.version;
            // A good load is silent, so any line here would mean that the slot was treated as
            // damaged.
            EXPECT_TRUE(traces.empty()) << c.version;
        } else {
            ASSERT_EQ(traces.size(), 1u) << c.version;
            EXPECT_NE(traces[0].find(c.expectInTrace), std::string::npos) << traces[0];
        }
    }
}

// A process killed between writing the temp file and renaming it leaves the temp behind; the next
// bind of that slot removes it, and leaves alone what a live process or another slot may own.
TEST_F(SaveTest, BindRemovesTempFilesOfDeadWriters) {
    pid_t child = ::fork();
    // _exit skips the exit handlers and stream buffers copied from the parent, so the child can't
    // print or clean up on the test's behalf.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0); // gone now
    // The child has been waited for by now. Before that it would still be a zombie, and its
    // process id would still count as existing.
    fs::path dir = slotFile("dravemoss", "kovar").parent_path();
    fs::create_directories(dir);
    // The parent process is sure to have a different id from the child and stands for a writer
    // that is still running.
    const std::string dead = std::to_string(child), live = std::to_string(::getppid());
    // Two files belong to the dead writer of this slot and must go. The others differ in one point
    // each: a live process, another slot, an ending that is no process id, and a name that is
    // shorter than the slot's.
    for (const auto& name :
         {"kovar.tmp-" + dead + "-0", "kovar.tmp-" + dead + "-7", "kovar.tmp-" + live + "-1",
          "other.tmp-" + dead + "-0", std::string("kovar.tmp-notes"), std::string("k")})
        std::ofstream(dir / name) << "half a save";
    FlxSave save;
    ASSERT_TRUE(save.bind("kovar", "dravemoss"));
    auto names = talvi::files::listDirectory(dir);
    std::vector<std::string> expected = {"k", "kovar.tmp-" + live + "-1", "kovar.tmp-notes",
                                         "other.tmp-" + dead + "-0"};
    std::sort(expected.begin(), expected.end());
    // Vectors compare element by element, so the expected names are sorted to match a listing in
    // name order.
    EXPECT_EQ(names, expected);
}
