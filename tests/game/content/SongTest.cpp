/*
 * Tests the path of a chart from file to record, and the helpers that sort its entries.
 * Song::loadFromJson builds a path from the song and folder names, looks in the current mod, the
 * mods root and then the assets, cuts what trails the last brace, parses the text and returns the
 * inner song record with validScore set. On the way it leaves the library of the chart's stage in
 * the static StageData::forceNextDirectory; a failure is thrown as ChartLoadError. The later tests
 * need no files and work on parsed entries and on Song objects reached by name.
 */
#include "content/Song.h"
#include "ContentFixture.h"
#include "app/GameClasses.h"
#include "content/StageData.h"

#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"

using talvi::Dynamic;

namespace {
// The name tells the tests which file was loaded. The extra text is placed straight after the
// notes list, so it must begin with a comma and hold valid JSON members.
std::string chart(const std::string& name, const std::string& extra = "") {
    return "{\"song\": {\"song\": \"" + name + "\", \"bpm\": 100, \"notes\": []" + extra + "}}";
}
} // namespace

using SongLoad = ContentTree;

TEST_F(SongLoad, FormatsFolderAndFileNames) {
    write("assets/data/night-duel/night-duel-hard.json", chart("Night Duel"));
    // Both arguments become lower case with hyphens for the path, giving
    // night-duel/night-duel-hard.json. The name inside the record keeps its capitals and its
    // space.
    Dynamic c = Song::loadFromJson("Night Duel-hard", "Night Duel");
    EXPECT_EQ(c["song"].asString(), "Night Duel");
}

TEST_F(SongLoad, CutsWhatFollowsTheLastBrace) {
    struct Case {
        // A std::string with explicit lengths in the cases, because a plain C string would end at
        // the first zero byte and the trailing bytes would never reach the file.
        std::string text;
        bool loads;
    } cases[] = {
        {chart("a") + std::string("\0\0\0", 3), true},
        {chart("a") + "\n[0, 1, 0, \"\"]", true},
        {"  \n\t" + chart("a") + " \r\n", true},
        {chart("a") + "}", false}, // a real stray brace is kept and breaks the JSON
        {std::string("\0\0", 2), false},
        {"", false},
    };
    for (const auto& c : cases) {
        write("assets/data/a/a.json", c.text);
        if (c.loads)
            EXPECT_EQ(Song::loadFromJson("a", "a")["song"].asString(), "a") << c.text;
        else
            EXPECT_THROW(Song::loadFromJson("a", "a"), ChartLoadError) << c.text;
    }
}

TEST_F(SongLoad, CurrentModThenModRootThenAssets) {
    struct Case {
        bool inMod, inRoot, inAssets;
        const char* expected;
    } cases[] = {
        {true, true, true, "current"},
        {false, true, true, "root"},
        {false, false, true, "assets"},
        {true, false, true, "current"},
    };
    for (const auto& c : cases) {
        // Both trees are removed for each case, or a copy written by the case before would still
        // be found.
        std::filesystem::remove_all("mods");
        std::filesystem::remove_all("assets");
        if (c.inMod) write("mods/M/data/s/s.json", chart("current"));
        if (c.inRoot) write("mods/data/s/s.json", chart("root"));
        if (c.inAssets) write("assets/data/s/s.json", chart("assets"));
        // The current mod stays "M" even when its folder was not written, so the second and third
        // cases show the search moving on to the next place.
        Paths::currentModDirectory = "M";
        EXPECT_EQ(Song::loadFromJson("s", "s")["song"].asString(), c.expected);
    }
}

TEST_F(SongLoad, EveryChartGetsValidScore) {
    // The loader overwrites a false from the file, and adds the field where the chart has none.
    write("assets/data/s/s.json", chart("s", ", \"validScore\": false"));
    EXPECT_EQ(Song::loadFromJson("s", "s")["validScore"], Dynamic(true));
    write("assets/data/t/t.json", chart("t"));
    EXPECT_EQ(Song::loadFromJson("t", "t")["validScore"], Dynamic(true));
}

TEST_F(SongLoad, FailuresRaiseToTheCaller) {
    write("assets/data/bad/bad.json", "{\"song\": {\"notes\": [}");
    write("assets/data/nosong/nosong.json", "{\"chart\": {}}");
    write("assets/data/list/list.json", "[{\"song\": {}}]");
    // Four different failures end in the same exception: no file, broken JSON, a record without
    // "song", and a list whose first element has "song" but which is not a record itself.
    for (const char* name : {"missing", "bad", "nosong", "list"})
        EXPECT_THROW(Song::loadFromJson(name, name), ChartLoadError) << name;
    // A refused chart names its file along with the line and column.
    write("mods/data/modbad/modbad.json", "{\"song\":\n 1e400}");
    for (const char* name : {"bad", "modbad"}) {
        try {
            Song::loadFromJson(name, name);
            // Without this a load that throws nothing would skip the checks in the handler and
            // pass unnoticed.
            ADD_FAILURE() << name;
        } catch (const ChartLoadError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(std::string(name) + "/" + name + ".json: "), std::string::npos) << what;
            EXPECT_NE(what.find("line "), std::string::npos) << what;
        }
    }
}

TEST_F(SongLoad, ChartPicksTheStageLibraryButEventsDoNot) {
    write("assets/stages/limo.json", "{\"directory\": \"week4\"}");
    write("assets/data/turbo/turbo.json", chart("Turbo", ", \"stage\": \"limo\""));
    write("assets/data/turbo/events.json", chart("Turbo", ", \"stage\": \"nothing\""));
    // The static may hold a value from another test, so it is cleared to prove that "week4" comes
    // from this load.
    StageData::forceNextDirectory.reset();
    Song::loadFromJson("turbo", "turbo");
    ASSERT_TRUE(StageData::forceNextDirectory.has_value());
    EXPECT_EQ(*StageData::forceNextDirectory, "week4");
    // The events file names a stage that has no file, which would change the directory if it were
    // applied. Finding "week4" again shows that the stage of an events file is ignored.
    Song::loadFromJson("events", "turbo");
    EXPECT_EQ(StageData::forceNextDirectory.value_or("<unset>"), "week4");
}

TEST(SongEntries, NotesAndEventsAreToldApartByElementOne) {
    struct Case {
        const char* json;
        bool note;
        bool eventsFileEvent;
    } cases[] = {
        {"[1000, 5, 0, \"\"]", true, false},
        {"[1000, 0, 0, \"\"]", true, false},
        {"[1000, -1, \"Hey!\", \"\", \"\"]", false, true},
        {"[1000, -0.5, \"x\", \"\", \"\"]", true, true}, // above -1: a note, yet negative for the events file
        {"[1000]", false, false},
        {"[1000, \"2\", 0]", false, false},
        {"[1000, -1.5]", false, true},
    };
    for (const auto& c : cases) {
        Dynamic entry = talvi::parseJson(c.json);
        EXPECT_EQ(Song::isNoteEntry(entry), c.note) << c.json;
        // The smallest chart that can hold the entry: one section with one element in
        // sectionNotes.
        Dynamic chartRec = Dynamic::object(
            {{"notes", Dynamic::array({Dynamic::object({{"sectionNotes", Dynamic::array({entry})}})})}});
        // By default an entry is an event whenever it is not a note, so even [1000], with no
        // element 1, counts. In events-file mode element 1 must be a negative number: [1000] then
        // gives nothing, and -0.5 is accepted although it is also a note.
        EXPECT_EQ(Song::eventEntries(chartRec).size(), c.note ? 0u : 1u) << c.json;
        EXPECT_EQ(Song::eventEntries(chartRec, true).size(), c.eventsFileEvent ? 1u : 0u) << c.json;
    }
}

TEST(SongEntries, IntegerNoteTypesIndexTheBuiltInList) {
    struct Case {
        // The type is element 3. A string is taken as it stands, and an integer is looked up in
        // the list, so 3 gives "Hurt Note". A missing element, a fraction, or a number such as 8
        // or -1 that finds no entry gives an empty name.
        const char* json;
        const char* type;
    } cases[] = {
        {"[0, 1, 0, 3]", "Hurt Note"},
        {"[0, 1, 0, 0]", ""},
        {"[0, 1, 0, 7]", "Dodge Note"},
        {"[0, 1, 0, 8]", ""},
        {"[0, 1, 0, -1]", ""},
        {"[0, 1, 0, \"GF Sing\"]", "GF Sing"},
        {"[0, 1, 0]", ""},
        {"[0, 1, 0, 3.5]", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Song::noteTypeOf(talvi::parseJson(c.json)), c.type) << c.json;
}

TEST(SongRecords, TypedShapesAndNames) {
    auto section = std::make_shared<Section>();
    EXPECT_EQ(section->lengthInSteps, 16);
    EXPECT_TRUE(section->mustHitSection);
    EXPECT_FALSE(section->gfSection);
    EXPECT_EQ(section->sectionNotes.size(), 0u);
    auto song = std::make_shared<Song>("Test", std::vector<std::shared_ptr<Section>>{section}, 150);
    EXPECT_TRUE(song->needsVoices);
    EXPECT_EQ(song->speed, 1);
    EXPECT_EQ(song->player1, "bf");
    EXPECT_EQ(song->player2, "dad");
    EXPECT_EQ(song->player3, "gf");

    Dynamic ref(song);
    EXPECT_EQ(talvi::getPath(ref, "notes.length"), Dynamic(1));
    EXPECT_EQ(talvi::getField(talvi::getIndex(talvi::getField(ref, "notes"), 0), "lengthInSteps"),
              Dynamic(16));
    talvi::setField(ref, "bpm", 120);
    EXPECT_EQ(song->bpm, 120);
    // The constructor leaves the skins and the stage unset: scripts read null, not an empty name.
    for (const char* unset : {"arrowSkin", "splashSkin", "stage"})
        EXPECT_TRUE(talvi::getField(ref, unset).isNull()) << unset;
    talvi::setField(ref, "stage", "limo");
    EXPECT_EQ(song->stage, std::optional<std::string>("limo"));
    // Writing null by name empties the optional again, so a script can undo a stage it has set.
    talvi::setField(ref, "stage", Dynamic());
    EXPECT_FALSE(song->stage.has_value());

    registerGameClasses();
    talvi::registerEngineTypes();
    ASSERT_NE(talvi::findClass("Song"), nullptr);
    ASSERT_NE(talvi::findClass("Section"), nullptr);
    EXPECT_EQ(talvi::getClassPath("Section", "COPYCAT"), Dynamic(0));
    // Text parsed directly, with no file behind it, gets validScore too.
    Dynamic parsed = talvi::callMethod(talvi::classValue("Song"), "parseJSONshit",
                                       std::vector<Dynamic>{Dynamic("{\"song\": {\"bpm\": 1}}")});
    EXPECT_EQ(parsed["validScore"], Dynamic(true));
}
