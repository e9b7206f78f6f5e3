/*
 * Checks how week files are found, ordered, filtered and read, by writing small asset and mod
 * trees and comparing what WeekData then holds. The loading tests write their files first and call
 * reloadWeekFiles, which fills the static weeksList (the order) and weeksLoaded (the records by
 * name); the assertions read those two and the traces left for bad files. The folder order that
 * searchDirectories gives decides which copy of a week wins. The selected week and the current mod
 * directory are static state as well, so the order of calls within a test matters.
 */
#include "content/WeekData.h"
#include "ContentFixture.h"
#include "app/GameClasses.h"
#include "play/PlayState.h"

#include "engine/dyn/Json.h"
#include "engine/dyn/Reflect.h"

using talvi::Dynamic;

namespace {
// The extra text is spliced in right after the weekName value, so it must bring its own leading
// comma, as in ", \"hideFreeplay\": true".
std::string week(const std::string& name, const std::string& extra = "") {
    return "{\"songs\": [[\"" + name + "\", \"dad\", [1, 2, 3]]], \"weekName\": \"" + name + "\"" + extra +
           "}";
}
} // namespace

class WeekFiles : public ContentTree {
  protected:
    // Gives "name@folder" in weeksList order, so one comparison covers order and origin. Weeks
    // from assets/ or straight from mods/ have an empty folder and end in a bare "@". A listed
    // name without a record makes at() throw.
    static std::vector<std::string> folders() {
        std::vector<std::string> out;
        for (const auto& n : WeekData::weeksList)
            out.push_back(n + "@" + WeekData::weeksLoaded.at(n)->folder);
        return out;
    }
};

TEST_F(WeekFiles, ModsListOrdersAndDisablesFolders) {
    using V = std::vector<std::string>;
    // The first mention of a folder wins: B|0 then B|1 leaves B out. Only a 0 disables; a bare E
    // and C|2 both count as enabled. Names without a folder, ../x and the reserved name weeks are
    // dropped. Folders not listed come last, which is why "C/" fails to place C ahead of A.
    struct Case {
        const char* list;
        V folders;
        V expected;
    } cases[] = {
        {"A|1\nB|0\nC|1\n", {"A", "B", "C", "D"}, {"mods/", "assets/", "mods/A/", "mods/C/", "mods/D/"}},
        {"B|0\nB|1\n", {"A", "B"}, {"mods/", "assets/", "mods/A/"}},
        {"E\n", {"A", "E"}, {"mods/", "assets/", "mods/E/", "mods/A/"}},
        {"A|1\nA|0\n", {"A", "B"}, {"mods/", "assets/", "mods/A/", "mods/B/"}},
        {"\n  \nC|1\n\n", {"A", "C"}, {"mods/", "assets/", "mods/C/", "mods/A/"}},
        {"C|2\nMissing|1\n../x|1\nweeks|1\n",
         {"A", "C", "weeks"},
         {"mods/", "assets/", "mods/C/", "mods/A/"}},
        {"  C/ | 1\r\nA|1", {"A", "C"}, {"mods/", "assets/", "mods/A/", "mods/C/"}},
    };
    for (const auto& c : cases) {
        // Folders left from the previous case would be appended as unlisted ones and spoil the
        // expected order.
        std::filesystem::remove_all("mods");
        for (const auto& f : c.folders)
            mkdir("mods/" + f);
        write("modsList.txt", c.list);
        EXPECT_EQ(WeekData::searchDirectories(), c.expected) << c.list;
    }
    // With no list at all, the A and C folders left by the last case are both taken as enabled.
    std::filesystem::remove("modsList.txt");
    EXPECT_EQ(WeekData::searchDirectories(), (V{"mods/", "assets/", "mods/A/", "mods/C/"}));
}

TEST_F(WeekFiles, ListedWeeksFirstThenFoundOnes) {
    // The list order puts tutorial and week1 first. The plain mods/ folder is searched before
    // assets/, so rootTut wins, while assets/ comes before mods/X, so assets1 wins over x1. The
    // unlisted weeks follow in modsList order, Y before X.
    write("assets/weeks/weekList.txt", "tutorial\nweek1\nmissing\n");
    write("assets/weeks/week1.json", week("assets1"));
    write("assets/weeks/tutorial.json", week("assetsTut"));
    write("mods/weeks/tutorial.json", week("rootTut"));
    write("mods/X/weeks/week1.json", week("x1"));
    write("mods/X/weeks/extra.json", week("xExtra"));
    write("mods/X/weeks/zzz.txt", "not a week");
    // A folder whose name ends in .json must not be read as a week.
    mkdir("mods/X/weeks/folder.json");
    write("mods/Y/weeks/aaa.json", week("yA"));
    write("mods/Y/weeks/empty.json", "");
    write("mods/Y/weeks/null.json", "null");
    write("modsList.txt", "Y|1\nX|1\n");
    WeekData::reloadWeekFiles(false);
    EXPECT_EQ(folders(), (std::vector<std::string>{"tutorial@", "week1@", "aaa@Y", "extra@X"}));
    EXPECT_EQ(WeekData::weeksLoaded.at("tutorial")->weekName, "rootTut");
    EXPECT_EQ(WeekData::weeksLoaded.at("week1")->weekName, "assets1");
    // Only the empty and the null file are worth a word; missing listed weeks are not.
    EXPECT_EQ(traces.size(), 2u);
    EXPECT_TRUE(traced("mods/Y/weeks/empty.json is empty or null"));
    EXPECT_TRUE(traced("mods/Y/weeks/null.json is empty or null"));
}

TEST_F(WeekFiles, HiddenWeeksAndTheCopyOfALaterFolder) {
    write("assets/weeks/weekList.txt", "week2\n");
    // The argument picks the flag that filters: false drops weeks with hideFreeplay, true drops
    // those with hideStoryMode.
    write("assets/weeks/week2.json", week("hidden", ", \"hideStoryMode\": true"));
    write("mods/Z/weeks/week2.json", week("modCopy"));
    write("assets/weeks/fp.json", week("fp", ", \"hideFreeplay\": true"));
    WeekData::reloadWeekFiles(false);
    EXPECT_EQ(folders(), (std::vector<std::string>{"week2@"}));
    EXPECT_EQ(WeekData::weeksLoaded.at("week2")->weekName, "hidden");
    // Dropping the assets copy does not drop the name: the search goes on to the copy in mods/Z,
    // which keeps the place week2 has in the list.
    WeekData::reloadWeekFiles(true);
    EXPECT_EQ(folders(), (std::vector<std::string>{"week2@Z", "fp@"}));
    EXPECT_EQ(WeekData::weeksLoaded.at("week2")->weekName, "modCopy");
}

TEST_F(WeekFiles, BrokenWeekFileIsSkippedWithATrace) {
    // A file that fails to parse counts as absent, so the copy in mods/M fills the listed place of
    // bad, ahead of good.
    write("assets/weeks/weekList.txt", "bad\ngood\n");
    write("assets/weeks/bad.json", "{\"songs\": [");
    write("assets/weeks/good.json", week("good"));
    write("assets/weeks/list.json", "[1, 2]");
    write("mods/M/weeks/bad.json", week("modBad"));
    WeekData::reloadWeekFiles();
    EXPECT_EQ(folders(), (std::vector<std::string>{"bad@M", "good@"}));
    EXPECT_TRUE(traced("assets/weeks/bad.json"));
    EXPECT_TRUE(traced("list.json"));
    // Called directly, getWeekFile lets the parse error out; only reloadWeekFiles turns it into a
    // trace and goes on.
    EXPECT_THROW(WeekData::getWeekFile("assets/weeks/bad.json"), talvi::JsonError);
}

TEST_F(WeekFiles, EmptyNullAndWrongSongsAreTraced) {
    write("assets/weeks/empty.json", "");
    write("assets/weeks/null.json", "null");
    // Wrong songs do not cost the whole week: the record is kept with songs set to null, whereas
    // the empty and null files give no record.
    write("assets/weeks/text.json", R"({"songs": "not a list", "weekName": "text"})");
    WeekData::reloadWeekFiles();
    EXPECT_EQ(WeekData::weeksList, std::vector<std::string>{"text"});
    EXPECT_TRUE(WeekData::weeksLoaded.at("text")->songs.isNull());
    for (const char* line : {"assets/weeks/empty.json is empty or null; skipped",
                             "assets/weeks/null.json is empty or null; skipped",
                             "assets/weeks/text.json: \"songs\" is not a list; using no songs"})
        EXPECT_TRUE(traced(line)) << line;
    EXPECT_EQ(traces.size(), 3u);
}

TEST_F(WeekFiles, WeekFieldsCurrentWeekAndDirectory) {
    write("assets/weeks/weekList.txt", "a\nb\n");
    write("assets/weeks/a.json", week("A", ", \"weekBefore\": \"tutorial\", \"startUnlocked\": true"));
    // Keys left out of a file stay null rather than taking the values createWeekFile would give.
    write("mods/Q/weeks/b.json", "{\"storyName\": \"B\"}");
    WeekData::reloadWeekFiles();
    auto a = WeekData::weeksLoaded.at("a");
    EXPECT_EQ(a->songs[0][0].asString(), "A");
    EXPECT_EQ(a->weekBefore, "tutorial");
    EXPECT_TRUE(a->startUnlocked);
    EXPECT_FALSE(a->hideFreeplay);
    auto b = WeekData::weeksLoaded.at("b");
    EXPECT_TRUE(b->songs.isNull());
    EXPECT_TRUE(b->weekCharacters.isNull());
    EXPECT_EQ(b->folder, "Q");

    // storyWeek is an index into weeksList, here a and b, so 2 and -1 lie outside it and give an
    // empty name.
    struct Case {
        int storyWeek;
        const char* name;
    } cases[] = {{0, "a"}, {1, "b"}, {2, ""}, {-1, ""}};
    for (const auto& c : cases) {
        PlayState::storyWeek = c.storyWeek;
        EXPECT_EQ(WeekData::getWeekFileName(), c.name);
        auto w = WeekData::getCurrentWeek();
        EXPECT_EQ(w ? std::string(c.name) : std::string(), c.name);
    }

    // The week's folder becomes the current mod directory: Q for b, and empty for a, which comes
    // from assets/.
    WeekData::setDirectoryFromWeek(b);
    EXPECT_EQ(Paths::currentModDirectory, "Q");
    WeekData::setDirectoryFromWeek(a);
    EXPECT_EQ(Paths::currentModDirectory, "");
    // Set again so that the call without a week has something to clear.
    Paths::currentModDirectory = "Q";
    WeekData::setDirectoryFromWeek();
    EXPECT_EQ(Paths::currentModDirectory, "");
}

TEST_F(WeekFiles, DefaultWeekKeysInOrder) {
    Dynamic w = WeekData::createWeekFile();
    // Comparing the text rather than the fields also pins the order of the keys.
    EXPECT_EQ(
        talvi::toJsonCompact(w),
        R"({"songs":[["Sidestep","dad",[146,113,253]],["Groove","dad",[146,113,253]],["Night Duel","dad",[146,113,253]]],)"
        R"("hideFreeplay":false,"weekBackground":"stage","weekCharacters":["dad","bf","gf"],"storyName":"Your New Week",)"
        R"("weekName":"Custom Week","freeplayColor":[146,113,253],"hideStoryMode":false,"weekBefore":"tutorial",)"
        R"("startUnlocked":true})");
    EXPECT_FALSE(WeekData::createWeekFile().sameRef(w)); // a new record each time
}

TEST_F(WeekFiles, ReachableByName) {
    write("assets/weeks/w.json", week("W"));
    // Both registrations come before classValue, since the class is looked up by its name.
    registerGameClasses();
    talvi::registerEngineTypes();
    Dynamic cls = talvi::classValue("WeekData");
    talvi::callMethod(cls, "reloadWeekFiles", std::vector<Dynamic>{});
    EXPECT_EQ(talvi::getPath(cls, "weeksList.length"), Dynamic(1));
    EXPECT_EQ(talvi::getPath(cls, "weeksLoaded.w.weekName"), Dynamic("W"));
    EXPECT_EQ(talvi::callMethod(cls, "getWeekFileName", std::vector<Dynamic>{}), Dynamic("w"));
    // Only one week is loaded, so index 4 is out of range; through the by-name call that is null,
    // where the direct call in the test above gives an empty string.
    PlayState::storyWeek = 4;
    EXPECT_TRUE(talvi::callMethod(cls, "getWeekFileName", std::vector<Dynamic>{}).isNull());
}
