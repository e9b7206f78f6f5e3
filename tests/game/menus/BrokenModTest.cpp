// Mods written by others, broken in the ways they are met in the wild, followed through the screens a
// player reaches: the menus list what is valid, a broken choice is refused with a trace, and a song
// that starts plays what it can. Nothing here may crash or hang the game.
#include "../editors/ModEditorFixture.h"

#include "PlayHarness.h"
#include "content/Character.h"
#include "content/Note.h"
#include "content/WeekData.h"
#include "engine/dyn/Json.h"
#include "engine/sys/Files.h"
#include "menus/FreeplayState.h"
#include "menus/StoryMenuState.h"
#include "play/PlayState.h"
#include "shell/Conductor.h"
#include "shell/Paths.h"

using talvi::Dynamic;
namespace fs = std::filesystem;

namespace {

const char* const kGoodWeek =
    R"({"songs": [["Groove", "dad", [146, 113, 253]]], "weekCharacters": ["dad", "bf", "gf"],
  "weekBackground": "stage", "storyName": "Fine", "weekName": "Good", "startUnlocked": true})";

// A chart of two opponent notes and two player notes, with the given changes to the song record.
Dynamic grooveChart(const Dynamic& changes = Dynamic::object(), const Dynamic& sectionNotes = Dynamic()) {
    auto note = [](int t, int lane) { return Dynamic::array({t, lane, 0}); };
    std::vector<Dynamic> entries = {note(600, 0), note(900, 3), note(1200, 4)};
    if (!sectionNotes.isNull())
        entries.assign(sectionNotes.elements().begin(), sectionNotes.elements().end());
    Dynamic song = talvi::test::playChart({{false, entries}, {false, entries}});
    song.set("song", "Groove");
    for (const auto& key : changes.keys())
        song.set(key, changes.get(key));
    return Dynamic::object({{"song", song}});
}

Dynamic with(const char* key, Dynamic v) {
    return Dynamic::object({{key, std::move(v)}});
}

} // namespace

class BrokenModTest : public ModEditorTest {
  public:
    void SetUp() override {
        ModEditorTest::SetUp();
        write("mods/cliffs/weeks/good.json", kGoodWeek);
    }
    void chart(const std::string& text) {
        write("mods/cliffs/data/groove/groove.json", text);
        talvi::files::invalidate();
    }
    void chart(const Dynamic& record) { chart(talvi::toJson(record)); }

    void prepareSave() {
        FlxG::save.bind("kovar", "dravemoss");
        FlxG::save.data.set("flashing", true);
    }
    // Free play opened, moved to the song of that name and chosen; returns the gameplay screen when
    // one started, else checks that free play is still there.
    std::shared_ptr<PlayState> chooseInFreePlay(const std::string& song) {
        prepareSave();
        MusicBeatState::skipNextTransOut = true;
        auto fp = start<FreeplayState>();
        bindControls();
        if (!fp) {
            ADD_FAILURE() << "free play did not open";
            return nullptr;
        }
        int at = -1;
        for (size_t i = 0; i < fp->songs.size(); ++i)
            if (fp->songs[i].songName == song) at = int(i);
        if (at < 0) {
            ADD_FAILURE() << song << " is not listed";
            return nullptr;
        }
        for (int i = 0; i < int(fp->songs.size()) && fp->curSelected != at; ++i)
            press(FlxKey::DOWN);
        EXPECT_EQ(fp->curSelected, at);
        press(FlxKey::ENTER);
        wait(2);
        if (auto play = state<PlayState>()) return play;
        EXPECT_TRUE(state<FreeplayState>()) << "a refused song leaves free play open";
        return nullptr;
    }
    // The started song runs for a while: the clock moves and the screen stays.
    void playOn(const std::shared_ptr<PlayState>& play, double seconds = 3.5) {
        ASSERT_TRUE(play);
        wait(seconds);
        auto still = state<PlayState>();
        if (!still) return; // it may have ended; the game goes on to a menu
        EXPECT_TRUE(still->startedCountdown);
    }
};

// Week files: what is valid is listed in both menus, and a broken one is refused with a trace.
TEST_F(BrokenModTest, BrokenWeeksAreRefusedAndTheMenusStayOpen) {
    struct Case {
        const char* what;
        const char* text;
        bool listed;          // the story menu lists it
        const char* freeSong; // a song free play lists from it, or null
        bool starts;          // choosing it in the story menu starts the week
    } cases[] = {
        {"not JSON", R"({"songs": [["Nowhere", "bf")", false, nullptr, false},
        {"songs not a list", R"({"songs": "Nowhere", "storyName": "Bad"})", true, nullptr, false},
        {"a song entry not a list", R"({"songs": ["Nowhere", 3, null], "storyName": "Bad"})", true, nullptr,
         false},
        {"a song entry of wrong types", R"({"songs": [[5, true, "red"]], "storyName": "Bad"})", true, nullptr,
         false},
        {"weekCharacters wrong",
         R"({"songs": [["Groove", "dad", [1, 2, 3]]], "weekCharacters": "dad", "storyName": "Bad"})", true,
         "Groove", true},
        {"weekCharacters of wrong types",
         R"({"songs": [["Groove", "dad", [1, 2, 3]]], "weekCharacters": [1, {}, null], "storyName": "Bad"})",
         true, "Groove", true},
        {"broken menu characters",
         R"({"songs": [["Groove", "dad", [1, 2, 3]]], "weekCharacters": ["wreck", "wreck2", "nobody"], "storyName": "Bad"})",
         true, "Groove", true},
        {"fields of wrong types",
         R"({"songs": [["Groove", 5, "red"]], "weekBackground": 5, "storyName": 7, "weekName": [], "startUnlocked": true, "difficulties": 3})",
         true, "Groove", true},
        {"a missing background and icon",
         R"({"songs": [["Groove", "nobody-icon", [1, 2, 3]]], "weekBackground": "nowhere", "storyName": "Bad"})",
         true, "Groove", true},
        {"songs whose charts do not exist",
         R"({"songs": [["Nowhere", "bf", [0, 0, 0]]], "storyName": "Bad"})", true, "Nowhere", false},
    };
    chart(grooveChart());
    write("mods/cliffs/images/menucharacters/wreck.json", "{\"image\": ");
    write(
        "mods/cliffs/images/menucharacters/wreck2.json",
        R"({"image": "NOPE", "scale": "big", "position": "left", "idle_anim": 5, "confirm_anim": null, "flipX": 2})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        traces.clear();
        write("mods/cliffs/weeks/broken.json", c.text);
        talvi::files::invalidate();

        prepareSave();
        MusicBeatState::skipNextTransOut = true;
        StoryMenuState::curWeek = 0;
        auto menu = start<StoryMenuState>();
        bindControls();
        ASSERT_TRUE(menu);
        auto at = std::find(WeekData::weeksList.begin(), WeekData::weeksList.end(), "broken");
        EXPECT_EQ(at != WeekData::weeksList.end(), c.listed);
        EXPECT_NE(std::find(WeekData::weeksList.begin(), WeekData::weeksList.end(), "good"),
                  WeekData::weeksList.end())
            << "the valid week is listed";
        if (at != WeekData::weeksList.end()) {
            int index = int(at - WeekData::weeksList.begin());
            for (int i = 0; i < index; ++i)
                press(FlxKey::DOWN);
            press(FlxKey::ENTER);
            EXPECT_EQ(menu->selectedWeek, c.starts);
            if (!c.starts) {
                EXPECT_TRUE(traced("week broken")) << "the refusal is traced";
                wait(1);
                EXPECT_TRUE(state<StoryMenuState>());
                // The valid week still starts from the same menu.
                press(FlxKey::UP);
                press(FlxKey::ENTER);
                wait(2.5);
                EXPECT_TRUE(state<PlayState>());
            } else {
                wait(2.5);
                playOn(state<PlayState>(), 1);
            }
        }

        if (c.freeSong) {
            auto play = chooseInFreePlay(c.freeSong);
            EXPECT_EQ(bool(play), c.starts);
            if (!play) {
                EXPECT_TRUE(traced("no chart to play for")) << "the refusal is traced";
            }
        } else {
            // Free play opens and lists the valid week's song.
            auto play = chooseInFreePlay("Groove");
            playOn(play, 1);
        }
    }
}

// Charts broken in their text or their types: the song is refused from free play with a trace, or it
// starts and plays what is valid.
TEST_F(BrokenModTest, BrokenChartsAreRefusedOrPlayWhatIsValid) {
    auto notes = [](std::vector<Dynamic> entries) { return Dynamic::array(std::move(entries)); };
    struct Case {
        const char* what;
        std::string text;
        bool refused = false; // no chart can be read: free play refuses it, else the song plays
    } cases[] = {
        {"not JSON", R"({"song": {"notes": [)", true},
        {"no song record", R"({"tune": {}})", true},
        {"notes not a list", talvi::toJson(grooveChart(with("notes", "many")))},
        {"a section not a record",
         talvi::toJson(grooveChart(with("notes", Dynamic::array({5, "x", Dynamic()}))))},
        {"sectionNotes not a list",
         talvi::toJson(
             grooveChart(with("notes", Dynamic::array({Dynamic::object({{"sectionNotes", "lots"}})}))))},
        {"a note with too few entries",
         talvi::toJson(grooveChart(Dynamic::object(), notes({Dynamic::array({600}), Dynamic::array({})})))},
        {"a note that is not a list", talvi::toJson(grooveChart(Dynamic::object(), notes({7, "note"})))},
        {"strings for numbers",
         talvi::toJson(grooveChart(Dynamic::object(), notes({Dynamic::array({"600", "0", "0"})})))},
        {"a negative sustain",
         talvi::toJson(grooveChart(Dynamic::object(), notes({Dynamic::array({600, 1, -500})})))},
        {"a huge sustain",
         talvi::toJson(grooveChart(Dynamic::object(), notes({Dynamic::array({600, 1, 1e12})})))},
        {"a huge lane",
         talvi::toJson(grooveChart(Dynamic::object(), notes({Dynamic::array({600, 1e9, 0})})))},
        {"a negative lane",
         talvi::toJson(grooveChart(Dynamic::object(), notes({Dynamic::array({600, -7, 0})})))},
        {"bpm 0", talvi::toJson(grooveChart(with("bpm", 0)))},
        {"a negative bpm", talvi::toJson(grooveChart(with("bpm", -100)))},
        {"speed \"fast\"", talvi::toJson(grooveChart(with("speed", "fast")))},
        {"speed 0", talvi::toJson(grooveChart(with("speed", 0)))},
        {"characters of wrong types",
         talvi::toJson(grooveChart(
             Dynamic::object({{"player1", 3}, {"player2", Dynamic()}, {"player3", Dynamic::array({})}})))},
        {"an event entry of wrong types",
         talvi::toJson(grooveChart(
             Dynamic::object(),
             notes({Dynamic::array({700, -1, 5, Dynamic::object(), Dynamic()}), Dynamic::array({"soon", -1}),
                    Dynamic::array({800, -1}), Dynamic::array({900, 1, 0, 5})})))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        traces.clear();
        fs::remove("mods/cliffs/data/groove/events.json");
        chart(c.text);
        auto play = chooseInFreePlay("Groove");
        EXPECT_EQ(!play, c.refused);
        if (play)
            playOn(play);
        else
            EXPECT_TRUE(traced("no chart to play for")) << "the refusal is traced";
    }
}

// The song's events file broken beside a valid chart: the song plays its notes without the events.
TEST_F(BrokenModTest, ABrokenEventsFileIsSkipped) {
    struct Case {
        const char* what;
        const char* text;
        bool skipped; // not a chart at all: skipped whole, with a trace naming it
    } cases[] = {
        {"not JSON", R"({"song": {"notes": [)", true},
        {"no song record", "[]", true},
        {"notes not a list", R"({"song": {"notes": 5}})", false},
        {"events of wrong types",
         R"({"song": {"notes": [{"sectionNotes": [[1, -1, 5, {}, []], [-5], "x", [2, -1]]}, 3]}})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        traces.clear();
        chart(grooveChart());
        write("mods/cliffs/data/groove/events.json", c.text);
        auto play = chooseInFreePlay("Groove");
        ASSERT_TRUE(play);
        // Every note of the chart is on its way or already played.
        size_t notes = play->unspawnNotes.size() + size_t(play->songHits + play->songMisses);
        for (const auto& n : play->notes->members)
            if (n && n->alive && !n->mustPress) ++notes;
        EXPECT_EQ(notes, 6u);
        EXPECT_EQ(traced("events file skipped: "), c.skipped);
        if (c.skipped) {
            EXPECT_TRUE(traced("mods/cliffs/data/groove/events.json")) << "the trace names the file";
        }
        // Past the countdown into the song, which is still there.
        for (int i = 0; i < 5 * 60 && state<PlayState>() && Conductor::songPosition < 100; ++i)
            frames(1);
        auto still = state<PlayState>();
        ASSERT_TRUE(still) << "the song still plays";
        EXPECT_TRUE(still->startedCountdown);
        EXPECT_FALSE(still->startingSong);
        EXPECT_GE(Conductor::songPosition, 100);
    }
}

// Characters, stages, note types and events of the mod that are broken: the song starts and plays on.
TEST_F(BrokenModTest, BrokenCharactersStagesAndScriptsLeaveTheSongPlayable) {
    const std::string dad = talvi::files::readFile("assets/characters/dad.json").value_or("");
    ASSERT_FALSE(dad.empty());
    // Records share their parts when copied: each case edits a fresh one.
    auto fresh = [&] { return talvi::parseJson(dad); };
    auto changed = [&](const char* key, Dynamic v) {
        Dynamic d = fresh();
        d.set(key, std::move(v));
        return talvi::toJson(d);
    };
    Dynamic noFrames = fresh();
    noFrames["animations"][0].set("name", "no such frames");
    noFrames["animations"][0].set("indices", Dynamic::array({1, 2, 3}));
    noFrames["animations"][1].set("name", "nothing here either");
    struct Case {
        const char* what;
        const char* file; // below the mod folder
        std::string text;
        Dynamic chartChanges;
        const char* traced;   // what the game reports, or null when the file is merely empty
        bool alerted = false; // a script that does not load is also shown to the player
    } cases[] = {
        {"a character not JSON", "characters/wreck.json", "{\"animations\": [", with("player2", "wreck"),
         "wreck falls back to bf"},
        {"a character naming a missing image", "characters/wreck.json", changed("image", "characters/NOPE"),
         with("player2", "wreck"), "characters/NOPE.xml\": no graphic"},
        {"a character with an animation without frames", "characters/wreck.json", talvi::toJson(noFrames),
         with("player2", "wreck"), nullptr},
        {"a character with no animations", "characters/wreck.json", changed("animations", Dynamic::array({})),
         with("player2", "wreck"), nullptr},
        {"a character with animations not a list", "characters/wreck.json", changed("animations", "idle"),
         with("player2", "wreck"), "\"animations\" is not a list"},
        {"a character of wrong types", "characters/wreck.json",
         changed("position", "left") /* and more below */, with("player1", "wreck"),
         "\"position\" is not a pair of numbers"},
        {"a character with wrong scale and colours", "characters/wreck.json", talvi::toJson([&] {
             Dynamic d = fresh();
             d.set("scale", "big");
             d.set("healthbar_colors", "red");
             d.set("camera_position", 5);
             d.set("sing_duration", Dynamic::array({}));
             return d;
         }()),
         with("player2", "wreck"), "\"scale\" is not a number"},
        {"a character of absurd sizes and rates", "characters/wreck.json", talvi::toJson([&] {
             Dynamic d = fresh();
             d.set("scale", 1e12);
             d["animations"][0].set("fps", -24);
             d["animations"][1].set("fps", "fast");
             d["animations"][2].set("offsets", Dynamic::array({1e300, "x"}));
             return d;
         }()),
         with("player2", "wreck"), nullptr},
        {"a stage script failing at load and every call", "stages/stage.lua",
         "function onUpdate() error('update') end\nfunction onBeatHit() error('beat') end\nerror('stage')",
         Dynamic::object(), "Error on .LUA script! mods/cliffs/stages/stage.lua", true},
        {"a stage not JSON", "stages/ruin.json", "{\"defaultZoom\": ", with("stage", "ruin"),
         "stage file mods/cliffs/stages/ruin.json is not JSON"},
        {"a stage of wrong types", "stages/ruin.json",
         R"({"directory": 5, "defaultZoom": "far", "isPixelStage": "yes", "boyfriend": "here", "girlfriend": [1],
            "opponent": null, "camera_speed": "fast", "hide_girlfriend": 3})",
         with("stage", "ruin"), "is not a library name"},
        {"a note type failing at load", "custom_notetypes/Boom.lua", "error('the note type does not load')",
         Dynamic::object(),
         "Error on .LUA script! mods/cliffs/custom_notetypes/Boom.lua:1: the note type does not load", true},
        {"a note type failing at every call", "custom_notetypes/Boom.lua", R"(
function onCreate() error('create') end
function onCreatePost() error('createPost') end
function onUpdate() error('update') end
function onUpdatePost() error('updatePost') end
function onBeatHit() error('beat') end
function onStepHit() error('step') end
function goodNoteHit() error('good') end
function opponentNoteHit() error('opponent') end
function noteMiss() error('miss') end
function onSpawnNote() error('spawn') end
)",
         Dynamic::object(), "Lua file loaded succesfully:mods/cliffs/custom_notetypes/Boom.lua"},
        {"an event failing at load", "custom_events/Blast.lua", "error('the event does not load')",
         Dynamic::object(),
         "Error on .LUA script! mods/cliffs/custom_events/Blast.lua:1: the event does not load", true},
        {"an event failing at every call", "custom_events/Blast.lua", R"(
function onCreate() error('create') end
function onUpdate() error('update') end
function onEvent() error('event') end
function eventEarlyTrigger() error('early') end
function onBeatHit() error('beat') end
)",
         Dynamic::object(), "Lua file loaded succesfully:mods/cliffs/custom_events/Blast.lua"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        traces.clear();
        fs::remove_all("mods/cliffs/characters");
        fs::remove_all("mods/cliffs/stages");
        fs::remove_all("mods/cliffs/custom_notetypes");
        fs::remove_all("mods/cliffs/custom_events");
        write(std::string("mods/cliffs/") + c.file, c.text);
        // Typed notes on both sides and an event, so the scripts are reached.
        Dynamic entries = Dynamic::array(
            {Dynamic::array({600, 0, 0, "Boom"}), Dynamic::array({900, 4, 0, "Boom"}),
             Dynamic::array({1200, 3, 300, "Boom"}), Dynamic::array({700, -1, "Blast", "1", "2"})});
        chart(grooveChart(c.chartChanges, entries));
        alerts->alerts.clear();
        auto play = chooseInFreePlay("Groove");
        playOn(play);
        if (c.traced) {
            EXPECT_TRUE(traced(c.traced));
        }
        EXPECT_EQ(!alerts->alerts.empty(), c.alerted);
    }
}

// The mods list names a folder that is gone, and a mod folder's metadata is broken: the game starts
// on what is there.
TEST_F(BrokenModTest, AModsListNamingAMissingFolderAndBrokenMetadataAreIgnored) {
    write("modsList.txt", "gone|1\n../outside|1\ncliffs|1\n|\n||||\n");
    write("mods/cliffs/pack.json", "{\"name\": ");
    write("mods/empty/pack.json", "[1, 2");
    chart(grooveChart());
    auto play = chooseInFreePlay("Groove");
    playOn(play, 2);
    EXPECT_EQ(Paths::currentModDirectory, "cliffs");
}
