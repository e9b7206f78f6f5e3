// The pack's data files through the game's content classes, and every name they hand on to other
// loaders: charts name characters and stages, weeks name songs, icons and menu art, characters name
// their sheets and icons, dialogue names portraits, the credits name icons.
#include "PackFixture.h"

#include "content/BackgroundDancer.h"
#include "content/BackgroundGirls.h"
#include "content/Character.h"
#include "content/HealthIcon.h"
#include "content/Song.h"
#include "content/StageData.h"
#include "content/WeekData.h"
#include "engine/core/Assets.h"
#include "engine/display/FlxFramesCollection.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"
#include "tools/content/Names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace packtest;
using talvi::Dynamic;

namespace {

// The rows of the table under a folder with an extension, as names without either.
std::vector<std::string> rowNames(const std::string& folder, const std::string& ext) {
    std::vector<std::string> out;
    // A row in a deeper subfolder is left out by the search for another slash. For
    // "characters/bf-pixel.json" the folder takes 11 of the 24 characters and the extension 5,
    // which leaves the 8 of "bf-pixel".
    for (const auto& r : requiredRows())
        if (startsWith(r.path, folder) && endsWith(r.path, ext) &&
            r.path.find('/', folder.size()) == std::string::npos)
            out.push_back(r.path.substr(folder.size(), r.path.size() - folder.size() - ext.size()));
    return out;
}

// The key comes without the images/ folder and the extension, the form in which weeks and credits
// name their pictures.
bool imageExists(const std::string& key) {
    return Paths::fileExists("images/" + key + ".png", "IMAGE");
}

// A menu or dialogue atlas: the prefixes' frames through Paths.getSparrowAtlas.
int atlasFrames(const std::string& key, const std::string& prefix) {
    // Clearing the level keeps a week's library, set by an earlier test, out of the lookup.
    Paths::currentLevel.reset();
    auto frames = Paths::getSparrowAtlas(key);
    // -1 means the atlas itself did not load and 0 that no frame has the prefix; either one fails
    // the callers' minimum of 1 or 2.
    return frames ? framesForPrefix(frames, prefix) : -1;
}

// A missing or malformed file is recorded as a failure with its reason, and the caller gets a null
// value and carries on, so one bad file does not hide the others.
Dynamic jsonFile(const std::string& rel) {
    std::string error;
    auto value = parseText(Paths::getTextFromFile(rel), error);
    EXPECT_TRUE(value) << rel << ": " << error;
    return value ? *value : Dynamic();
}

} // namespace

// Loads every song at every difficulty, then follows the names inside the chart to the characters
// and the stage. The song's events chart is loaded once, after its difficulties.
TEST(ContentPackData, EveryChartLoadsAsASongWithItsCharactersAndStage) {
    std::set<std::string> characters(content::names::chartCharacters.begin(),
                                     content::names::chartCharacters.end());
    for (const auto& s : content::names::songs) {
        for (size_t d = 0; d < content::names::difficulties.size(); ++d) {
            std::string folder = Paths::formatToSongPath(std::string(s.name));
            // difficulties and difficultySuffixes run in parallel, so d must mean the same
            // difficulty in both. The suffix goes on the file name only; the charts of a song
            // share one folder.
            std::string file = folder + std::string(content::names::difficultySuffixes[d]);
            SCOPED_TRACE(file);
            Dynamic chart;
            // Without a chart the checks below have nothing to read, so a throw here ends the
            // whole test.
            ASSERT_NO_THROW(chart = Song::loadFromJson(file, folder));
            EXPECT_EQ(chart.get("song").asString(), s.name);
            EXPECT_GT(chart.get("bpm").asFloat(), 0);
            EXPECT_GT(chart.get("speed").asFloat(), 0);
            ASSERT_TRUE(chart.get("notes").isArray());
            // A section can hold entries that are not notes. isNoteEntry adds 1 for a note and 0
            // otherwise, so those do not help a chart reach the minimum of 21.
            size_t notes = 0;
            for (size_t i = 0; i < chart.get("notes").size(); ++i)
                for (size_t n = 0; n < chart.get("notes")[i].get("sectionNotes").size(); ++n)
                    notes += Song::isNoteEntry(chart.get("notes")[i].get("sectionNotes")[n]);
            EXPECT_GT(notes, 20u);
            for (const char* who : {"player1", "player2", "player3"}) {
                std::string c = chart.get(who).asString();
                // Two separate rules: the name must be one of the known chart characters, and its
                // file must be found. Either can fail alone, for example after a rename in only
                // one place.
                EXPECT_TRUE(characters.count(c)) << who << " " << c << " is not a chart character";
                EXPECT_TRUE(Paths::getTextFromFile("characters/" + c + ".json")) << who << " " << c;
            }
            // The stage is resolved by the game's own rule and not read from the chart directly,
            // then compared with the one the names table gives for the song.
            std::string stage = StageData::stageOfChart(chart);
            EXPECT_EQ(stage, s.stage);
            EXPECT_TRUE(StageData::getStageFile(stage).isObject()) << "stage " << stage;
        }
        SCOPED_TRACE(std::string(s.folder) + " events");
        EXPECT_NO_THROW(Song::loadFromJson("events", std::string(s.folder)));
    }
}

TEST(ContentPackData, EveryStageFileLoads) {
    auto stages = rowNames("stages/", ".json");
    // An empty list would let the loop below pass without checking a single stage.
    ASSERT_FALSE(stages.empty());
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage);
        Dynamic file = StageData::getStageFile(stage);
        ASSERT_TRUE(file.isObject());
        // A missing zoom must not pass, so the value has to be above zero. Each of the three
        // positions below has to be a pair.
        EXPECT_GT(file.get("defaultZoom").asFloat(), 0);
        for (const char* k : {"boyfriend", "girlfriend", "opponent"})
            EXPECT_EQ(file.get(k).size(), 2u) << k;
        // The stage's library is where its pictures are looked up first.
        std::string dir = file.get("directory").asString();
        // An empty directory is allowed: the stage then names no library of its own.
        if (!dir.empty()) {
            EXPECT_TRUE(talvi::Assets::hasLibrary(dir)) << "directory " << dir;
        }
    }
}

TEST(ContentPackData, WeeksNameSongsIconsAndMenuArtThatExist) {
    // With false, weeks that hide themselves from freeplay are dropped, so equality with the whole
    // names table also shows that no week of the pack sets that flag.
    WeekData::reloadWeekFiles(false);
    std::vector<std::string> expected;
    for (const auto& w : content::names::weeks)
        expected.emplace_back(w.file);
    // Order counts as well as content, because the game picks a week by its index in this list.
    // The loop below relies on the list being right, hence the assert.
    ASSERT_EQ(WeekData::weeksList, expected);
    for (const auto& name : WeekData::weeksList) {
        SCOPED_TRACE(name);
        auto week = WeekData::weeksLoaded.at(name);
        EXPECT_TRUE(imageExists("storymenu/" + name));
        EXPECT_TRUE(imageExists("menubackgrounds/menu_" + week->weekBackground)) << week->weekBackground;
        // An empty weekBefore means no week has to come first. Any other value must be a loaded
        // week, or the unlock condition would point at nothing.
        if (!week->weekBefore.empty()) {
            EXPECT_TRUE(WeekData::weeksLoaded.count(week->weekBefore));
        }
        ASSERT_TRUE(week->songs.isArray());
        ASSERT_FALSE(week->songs.empty());
        for (size_t i = 0; i < week->songs.size(); ++i) {
            // A song entry starts with the song's name and its icon, at indexes 0 and 1.
            std::string song = week->songs[i][0].asString(), icon = week->songs[i][1].asString();
            std::string folder = Paths::formatToSongPath(song);
            SCOPED_TRACE(song);
            // Every difficulty needs its own chart, named after the folder: the folder's name, a
            // slash, the same name again and the suffix.
            for (const auto& suffix : content::names::difficultySuffixes)
                EXPECT_TRUE(talvi::Assets::exists(Paths::json(folder + "/" + folder + std::string(suffix))));
            // Paths::inst returns a variant. std::get throws if it does not hold an asset id,
            // which fails the test too.
            auto inst = Paths::inst(song);
            EXPECT_TRUE(talvi::Assets::exists(std::get<std::string>(inst)));
            EXPECT_NE(HealthIcon::iconImage(icon), "icons/icon-face") << "icon " << icon;
        }
        // One entry for each of the three slots; the loop below indexes them without another size
        // check.
        ASSERT_EQ(week->weekCharacters.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            std::string c = week->weekCharacters[i].asString();
            if (c.empty()) continue; // an empty slot hides that menu character
            SCOPED_TRACE("menu character " + c);
            Dynamic m = jsonFile("images/menucharacters/" + c + ".json");
            std::string image = "menucharacters/" + m.get("image").asString();
            // The idle animation has to move, so it needs two frames or more; for the confirm pose
            // one is enough.
            EXPECT_GE(atlasFrames(image, m.get("idle_anim").asString()), 2);
            EXPECT_GE(atlasFrames(image, m.get("confirm_anim").asString()), 1);
        }
    }
}

// The dying characters of the game-over screen: its default and those the built-in stages pick.
const char* const kGameOverCharacters[] = {"pocho",      "pocho-spooky", "pocho-virus",
                                           "pocho-gold", "bf-pixel",     "bf-pixel-dead"};

// Builds each character of the table through the game's class and checks what its role needs: all
// of them an idle or a pair of dances, the singers their sing and miss animations, the dying ones
// the three steps of game over.
TEST(ContentPackData, CharactersBuildWithEveryAnimationOfTheirFile) {
    auto names = rowNames("characters/", ".json");
    ASSERT_FALSE(names.empty());
    std::set<std::string> singers(content::names::chartCharacters.begin(),
                                  content::names::chartCharacters.end());
    std::set<std::string> dying(std::begin(kGameOverCharacters), std::end(kGameOverCharacters));
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // Chosen before the character is built, since the lookup of its sheet depends on the
        // current level.
        Paths::setCurrentLevel("week1");
        auto c = std::make_shared<Character>(0, 0, name);
        // A missing file would quietly give the default character's sheet under the same name.
        Dynamic file = jsonFile("characters/" + name + ".json");
        // Comparing with the image named in the file itself exposes a silent fallback to the
        // default character.
        ASSERT_EQ(c->imageFile, file.get("image").asString());
        ASSERT_TRUE(c->frames()) << "sheet " << c->imageFile;
        ASSERT_FALSE(c->animationsArray.empty());
        for (size_t i = 0; i < c->animationsArray.size(); ++i) {
            std::string anim = c->animationsArray[i].get("anim").asString();
            // An animation whose prefix matches no frame is not registered, so a null here points
            // to a prefix that does not fit the sheet.
            auto a = c->animation.getByName(anim);
            ASSERT_TRUE(a) << anim << " has no frames in " << c->imageFile;
            EXPECT_GE(a->numFrames(), 1) << anim;
        }
        const auto& anims = c->animation;
        // A character either idles or sways between two dances; one half of the dance pair is not
        // enough.
        EXPECT_TRUE(anims.exists("idle") || (anims.exists("danceLeft") && anims.exists("danceRight")));
        // Eight animations for each singer, from singLEFT and singLEFTmiss to singRIGHT and
        // singRIGHTmiss.
        if (singers.count(name)) {
            for (const char* d : {"LEFT", "DOWN", "UP", "RIGHT"}) {
                EXPECT_TRUE(anims.exists(std::string("sing") + d)) << d;
                EXPECT_TRUE(anims.exists(std::string("sing") + d + "miss")) << d;
            }
        }
        // The same character may be both a singer and a dying one, so the two checks are
        // independent and not an either-or.
        if (dying.count(name)) {
            for (const char* d : {"firstDeath", "deathLoop", "deathConfirm"})
                EXPECT_TRUE(anims.exists(d)) << d;
        }
        EXPECT_NE(HealthIcon::iconImage(c->healthIcon), "icons/icon-face") << "icon " << c->healthIcon;
        c->destroy();
    }
    // The loop above only visits characters that have a row. Without this check a game-over
    // character missing from the table would go unnoticed, its three animations never tested.
    for (const auto* name : kGameOverCharacters)
        EXPECT_TRUE(std::find(names.begin(), names.end(), name) != names.end()) << name;
}

TEST(ContentPackData, ListsNameFilesThatExist) {
    struct Case {
        const char* list;   // under assets/
        std::string folder; // what each line names
        std::string ext;
    };
    // Each line of a list is a bare name; folder and extension turn it into the path of the file
    // it stands for.
    const Case cases[] = {
        {"data/characterList.txt", "characters/", ".json"},
        {"data/stageList.txt", "stages/", ".json"},
        {"weeks/weekList.txt", "weeks/", ".json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        auto lines = CoolUtil::coolTextFile(Paths::getPreloadPath(c.list));
        // A list that is missing or empty would otherwise pass with nothing checked.
        ASSERT_FALSE(lines.empty());
        for (const auto& line : lines)
            EXPECT_TRUE(Paths::getTextFromFile(c.folder + line + c.ext)) << line;
    }
    for (const auto& line : CoolUtil::coolTextFile(Paths::txt("introText")))
        EXPECT_NE(line.find("--"), std::string::npos) << "an intro line is two parts: " << line;
}

TEST(ContentPackData, CreditsRowsAreTheBuiltInTableWithIcons) {
    auto text = Paths::getTextFromFile("data/credits.txt");
    ASSERT_TRUE(text);
    std::vector<std::vector<std::string>> rows;
    size_t start = 0;
    // Splits by hand so that blank lines stay as rows with one empty field. The condition allows
    // start to equal the size, so a newline at the very end gives one more empty row and the count
    // would be 45, not 44.
    while (start <= text->size()) {
        size_t end = text->find('\n', start);
        std::string line = text->substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<std::string> fields;
        // Cuts the line at each "::", so "a::b" gives two fields and a line without a separator
        // gives one. Empty fields between separators are kept, and at moves on by the 2 characters
        // of the separator.
        for (size_t at = 0;;) {
            size_t sep = line.find("::", at);
            fields.push_back(line.substr(at, sep == std::string::npos ? std::string::npos : sep - at));
            if (sep == std::string::npos) break;
            at = sep + 2;
        }
        rows.push_back(fields);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    ASSERT_EQ(rows.size(), 44u);
    int entries = 0;
    for (const auto& r : rows) {
        // Headings and blank lines have a single field. They count towards the 44 rows but not the
        // 29 entries, which leaves 15 of them.
        if (r.size() < 2) continue;
        ++entries;
        // Five fields are required of every entry, even where some are empty; the second one is
        // the icon.
        EXPECT_EQ(r.size(), 5u) << r[0];
        EXPECT_TRUE(imageExists("credits/" + r[1])) << r[0] << " names the icon " << r[1];
    }
    EXPECT_EQ(entries, 29);
    // The last row must be an entry itself: at(1) throws if it has only one field.
    EXPECT_EQ(rows.back().at(1), "ploma");
}

TEST(ContentPackData, DialoguePortraitsHaveTheExpressionsTheLinesUse) {
    Dynamic file = jsonFile("data/sidestep/dialogue.json");
    Dynamic lines = file.get("dialogue");
    ASSERT_FALSE(lines.empty());
    // The pairs are collected first so that the editor's default line goes through the same checks
    // as the spoken ones.
    std::vector<std::pair<std::string, std::string>> spoken;
    for (size_t i = 0; i < lines.size(); ++i)
        spoken.emplace_back(lines[i].get("portrait").asString(), lines[i].get("expression").asString());
    spoken.emplace_back("bf", "talk"); // the line a new script of the dialogue editor starts with
    for (const auto& [portrait, expression] : spoken) {
        SCOPED_TRACE(portrait + " " + expression);
        Dynamic character = jsonFile("images/dialogue/" + portrait + ".json");
        std::string image = "dialogue/" + character.get("image").asString();
        bool found = false;
        // Several animations can carry the same expression, so the loop does not stop at the first
        // match and checks the frames of each one.
        for (size_t a = 0; a < character.get("animations").size(); ++a) {
            const Dynamic& anim = character.get("animations")[a];
            if (anim.get("anim").asString() != expression) continue;
            found = true;
            // The loop played during speech must move, hence two frames; the idle pose can be a
            // single picture.
            EXPECT_GE(atlasFrames(image, anim.get("loop_name").asString()), 2);
            EXPECT_GE(atlasFrames(image, anim.get("idle_name").asString()), 1);
        }
        EXPECT_TRUE(found);
    }
}

TEST(ContentPackData, BackgroundCrowdsHaveEveryIndexedFrame) {
    Paths::setCurrentLevel("week1");
    // A missing animation counts as 0 frames, so it fails the comparison with its name rather than
    // through a null pointer.
    auto count = [](const FlxSprite& s, const char* anim) {
        auto a = s.animation.getByName(anim);
        return a ? a->numFrames() : 0;
    };
    // Exact counts rather than minimums, because a single frame missing from the sheet would still
    // leave an animation that plays.
    auto dancer = std::make_shared<BackgroundDancer>(0, 0);
    EXPECT_EQ(count(*dancer, "danceLeft"), 15);
    EXPECT_EQ(count(*dancer, "danceRight"), 15);
    auto girls = std::make_shared<BackgroundGirls>(0, 0);
    // The swap at the end of each round changes the mood, so the two rounds see both sets of
    // dances. The label is taken before the swap and names the mood being checked.
    for (int mood = 0; mood < 2; ++mood) {
        SCOPED_TRACE(girls->isPissed ? "dissuaded" : "cheering");
        EXPECT_EQ(count(*girls, "danceLeft"), 14);
        EXPECT_EQ(count(*girls, "danceRight"), 15);
        girls->swapDanceType();
    }
    dancer->destroy();
    girls->destroy();
    // Nothing restores the level automatically here, so it is cleared by hand for the tests that
    // follow.
    Paths::currentLevel.reset();
}
