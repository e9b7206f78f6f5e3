#include "ChartEditorFixture.h"
#include "editors/ChartingStateRules.h"

#include "app/GameClasses.h"
#include "content/HealthIcon.h"
#include "content/StrumNote.h"
#include "editors/AttachedFlxText.h"
#include "editors/EditorPlayState.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxKey.h"
#include "engine/save/FlxSave.h"
#include "engine/ui/FlxUI9SliceSprite.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "menus/TitleState.h"
#include "shell/AttachedSprite.h"
#include "shell/DiscordClient.h"

#include <filesystem>

using talvi::Dynamic;
using talvi::parseJson;

namespace {

std::vector<std::shared_ptr<Note>> notes(const ChartingState& ed) {
    std::vector<std::shared_ptr<Note>> out;
    for (auto& n : ed.curRenderedNotes->members)
        if (n) out.push_back(n);
    return out;
}

std::shared_ptr<Note> noteAt(const ChartingState& ed, double time) {
    for (auto& n : notes(ed))
        if (n->strumTime == time) return n;
    return nullptr;
}

std::vector<std::string> labels(const ChartingState& ed) {
    std::vector<std::string> out;
    for (auto& t : ed.curRenderedNoteType->members)
        if (t) out.push_back(t->text());
    return out;
}

} // namespace

TEST_F(ChartEditorTest, WithoutAChartTheDefaultOneIsMadeAndShown) {
    auto ed = open();
    Dynamic song = PlayState::SONG;
    ASSERT_TRUE(song.sameRef(ed->_song));
    EXPECT_EQ(song.get("song").asString(), "Test");
    EXPECT_TRUE(song.get("bpm").isFloat());
    EXPECT_DOUBLE_EQ(song.get("bpm").asFloat(), 150);
    EXPECT_TRUE(song.get("speed").isFloat());
    EXPECT_EQ(song.get("notes").size(), 2u);
    EXPECT_EQ(song.get("stage").asString(), "stage");
    EXPECT_EQ(song.get("splashSkin").asString(), "noteSplashes");
    EXPECT_EQ(song.keys(),
              (std::vector<std::string>{"song", "notes", "bpm", "needsVoices", "arrowSkin", "splashSkin",
                                        "player1", "player2", "player3", "speed", "stage", "validScore"}));
    EXPECT_EQ(talvi::toJsonCompact(song.get("notes").at(0)),
              R"({"gfSection":false,"lengthInSteps":16,"altAnim":false,"typeOfSection":0,"sectionNotes":[],)"
              R"("bpm":150,"changeBPM":false,"mustHitSection":true})");
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_EQ(ChartingState::lastSong, "test");
    EXPECT_EQ(DiscordClient::lastPresence.details, "Chart Editor");
    EXPECT_EQ(ed->eventStuff.size(), 14u);
    EXPECT_EQ(ed->eventStuff[0][0], "");
    EXPECT_EQ(ed->eventStuff[13][0], "Change Scroll Speed");
    EXPECT_EQ(ed->text.size(), 363u);

    // The help lines: 19, 14 px apart, pinned under the tab box.
    std::vector<std::shared_ptr<FlxText>> help;
    for (auto& m : ed->members)
        if (auto t = std::dynamic_pointer_cast<FlxText>(m); t && t != ed->bpmTxt && t != ed->zoomTxt)
            help.push_back(t);
    ASSERT_EQ(help.size(), 19u);
    EXPECT_EQ(help[1]->text(), "\t\t");
    EXPECT_EQ(help[10]->text(), "");
    EXPECT_EQ(help[18]->text(), "Space - Stop/Resume song");
    EXPECT_DOUBLE_EQ(help[18]->y - help[0]->y, 14 * 18);
    EXPECT_DOUBLE_EQ(help[0]->y, ed->UI_box->y + ed->UI_box->height + 8);

    // "Test" has no instrumental: a silent one as long as the chart plays instead of rewinding forever.
    EXPECT_TRUE(ed->silentInstrumental());
    EXPECT_TRUE(traced("No instrumental for test"));
    EXPECT_GE(FlxG::sound.music->length(), 3200);
    press(FlxKey::SPACE);
    wait(1);
    EXPECT_GT(musicTime(), 800);
    EXPECT_TRUE(FlxG::sound.music->playing());
    // Sections appended while playing make the stand-in longer.
    for (int i = 0; i < 3; ++i)
        ed->addSection();
    game().frame();
    EXPECT_GE(FlxG::sound.music->length(), 8000);
    EXPECT_TRUE(FlxG::sound.music->playing());
}

TEST_F(ChartEditorTest, EachVisitAppendsASectionAndRemembersTheSection) {
    PlayState::SONG = chart("my-song", 120, 4);
    ChartingState::curSection = 10;
    ChartingState::lastSong = "my-song";
    auto ed = open();
    EXPECT_EQ(ChartingState::curSection, 3) << "clamped to the last section before the append";
    EXPECT_EQ(sectionCountOf(PlayState::SONG), 5);
    EXPECT_EQ(DiscordClient::lastPresence.state, "my song");

    // Same song at section 4 of a steady 120 bpm: music and clock at 8000 ms, voices still at 0.
    ChartingState::curSection = 4;
    ed = open();
    EXPECT_EQ(ChartingState::curSection, 4);
    EXPECT_EQ(sectionCountOf(PlayState::SONG), 6);
    EXPECT_DOUBLE_EQ(musicTime(), 8000);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 8000);
    EXPECT_DOUBLE_EQ(ed->vocals->getTime(), 0);

    // Another song shows section 0.
    ChartingState::lastSong = "other";
    ed = open();
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_DOUBLE_EQ(musicTime(), 0);

    // A chart without sections under the same name: section 0, never -1.
    PlayState::SONG = chart("my-song", 120, 0);
    ChartingState::curSection = 3;
    ed = open();
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_EQ(sectionCountOf(PlayState::SONG), 1);
}

TEST_F(ChartEditorTest, GridMapsAtEveryZoom) {
    auto ed = open();
    // 150 bpm: a step is 100 ms. Placement maps one step to 40 px × zoom; the zoomed map to × zoom².
    struct Case {
        int zoomIndex;
        double zoom;
        double height;
    };
    const Case cases[] = {{0, 0.5, 640}, {1, 1, 1280}, {2, 2, 2560}, {7, 24, 30720}};
    for (const auto& c : cases) {
        ed->curZoom = c.zoomIndex;
        ed->updateZoom();
        EXPECT_DOUBLE_EQ(ed->gridBG->height, c.height) << c.zoom;
        EXPECT_NEAR(ed->getStrumTime(40, false), 100 / c.zoom, 1e-9) << "one cell lower, " << c.zoom;
        EXPECT_NEAR(ed->getYfromStrum(100, false), 40 * c.zoom, 1e-9) << c.zoom;
        EXPECT_NEAR(ed->getYfromStrum(100 / c.zoom, true), 40 * c.zoom, 1e-9) << c.zoom;
    }
    ed->curZoom = 1;
    press(FlxKey::Z);
    EXPECT_EQ(ed->zoomTxt->text(), "Zoom: 0.5x");
    EXPECT_DOUBLE_EQ(ed->gridBG->height, 640);
    press(FlxKey::Z);
    EXPECT_EQ(ed->curZoom, 0) << "not below the first zoom";

    // The strum line goes 40 px lower per 100 ms at zoom 1.
    ed->curZoom = 1;
    ed->updateZoom();
    setMusic(300);
    game().frame();
    EXPECT_DOUBLE_EQ(ed->strumLine->y, 120);
    EXPECT_DOUBLE_EQ(ed->camPos->y, 120);

    // A section that does not exist shows section 0 with the music at 0.
    for (int target : {-1, ed->sectionCount()}) {
        ed->changeSection(1);
        EXPECT_EQ(ChartingState::curSection, 1);
        ed->changeSection(target);
        EXPECT_EQ(ChartingState::curSection, 0) << target;
        EXPECT_DOUBLE_EQ(musicTime(), 0) << target;
    }
    EXPECT_TRUE(traced("changing section -1"));
}

TEST_F(ChartEditorTest, SectionSpritesFollowTheEntries) {
    Dynamic song = chart("test", 150, 2);
    Dynamic sec0 = song.get("notes").at(0), sec1 = song.get("notes").at(1);
    sec0.set("sectionNotes",
             parseJson(R"([[1000, 5, 0, "Hurt Note"], [2000, 1, 0], [1234.6, -1, "Hey!", "BF", ""],
        [500, 2, 50], [700, 3, 0, ""], [800, 0, 0, "Mine"], "junk", [1, null]])"));
    sec1.set("mustHitSection", false);
    sec1.set("sectionNotes", parseJson("[[1700, 0, 0], [1800, 6, 0]]"));
    PlayState::SONG = song;
    auto ed = open();
    ed->noteTypeMap = {{"Hurt Note", 3}};
    ed->updateGrid();

    auto hurt = noteAt(*ed, 1000);
    ASSERT_TRUE(hurt);
    EXPECT_DOUBLE_EQ(hurt->x, 240) << "column 6";
    EXPECT_EQ(hurt->noteData, 1);
    EXPECT_FALSE(hurt->mustPress);
    EXPECT_DOUBLE_EQ(hurt->width, 40);
    // Past the section's 1600 ms an entry wraps round to the top: 2000 ms shows at 400 ms.
    EXPECT_DOUBLE_EQ(noteAt(*ed, 2000)->y, 160);
    EXPECT_EQ(labels(*ed),
              (std::vector<std::string>{"3", "Event: Hey! (1234 ms)\nValue 1: BF\nValue 2: ", "?"}));
    EXPECT_EQ(talvi::toJsonCompact(sec0.get("sectionNotes").at(4)), "[700,3,0]");
    ASSERT_EQ(ed->curRenderedSustains->length(), 1);
    EXPECT_DOUBLE_EQ(ed->curRenderedSustains->members[0]->height, 40);
    EXPECT_EQ(notes(*ed).size(), 6u) << "entries that cannot be drawn stay in the chart, undrawn";
    EXPECT_EQ(sec0.get("sectionNotes").size(), 8u);
    EXPECT_TRUE(traced("cannot be drawn"));

    // The next section is drawn with the current one's sides, darkened below.
    std::vector<std::pair<double, double>> next;
    for (auto& n : ed->nextRenderedNotes->members)
        next.push_back({n->x, n->y});
    EXPECT_EQ(next, (std::vector<std::pair<double, double>>{{200, 680}, {120, 720}}));
}

TEST_F(ChartEditorTest, ClicksAddDeleteAndSelect) {
    auto ed = open();
    press(FlxKey::D);
    ASSERT_EQ(ChartingState::curSection, 1);
    // Lane 5 of section 1, first row.
    clickAt(40 * 6 + 5, 5);
    EXPECT_EQ(talvi::toJsonCompact(entries(*ed, 1)), "[[1600,5,0]]");
    EXPECT_TRUE(traced("5, 1600, 1"));
    ASSERT_TRUE(ed->curSelectedNote.sameRef(entries(*ed, 1).at(0)));

    // CONTROL mirrors to the other side and keeps the selection on the first.
    clickAt(40 * 3 + 5, 40 * 2 + 5, {FlxKey::CONTROL});
    EXPECT_EQ(talvi::toJsonCompact(entries(*ed, 1)), "[[1600,5,0],[1800,2,0],[1800,6,0]]");
    EXPECT_TRUE(ed->curSelectedNote.sameRef(entries(*ed, 1).at(1)));

    // A CONTROL-click on the selected note without a duplicate keeps it; on another note selects it.
    clickAt(40 * 3 + 5, 40 * 2 + 5, {FlxKey::CONTROL});
    EXPECT_TRUE(ed->curSelectedNote.sameRef(entries(*ed, 1).at(1)));
    clickAt(40 * 6 + 5, 5, {FlxKey::CONTROL});
    EXPECT_TRUE(ed->curSelectedNote.sameRef(entries(*ed, 1).at(0)));

    // Two identical entries under the mouse: one delete per sprite, the selection goes with it.
    entries(*ed, 1).push(entries(*ed, 1).at(0).clone());
    ed->updateGrid();
    clickAt(40 * 6 + 5, 5);
    EXPECT_EQ(talvi::toJsonCompact(entries(*ed, 1)), "[[1800,2,0],[1800,6,0]]");
    EXPECT_TRUE(ed->curSelectedNote.isNull());

    // Q on a 50 ms sustain stops at 0; E adds a step.
    ed->curSelectedNote = entries(*ed, 1).at(0);
    ed->curSelectedNote.set(2, 50);
    press(FlxKey::Q);
    EXPECT_DOUBLE_EQ(ed->curSelectedNote.at(2).asFloat(), 0);
    press(FlxKey::E);
    EXPECT_DOUBLE_EQ(ed->curSelectedNote.at(2).asFloat(), 100);

    // The event column adds an event with the first (empty) event name.
    clickAt(5, 40 * 4 + 5);
    EXPECT_EQ(talvi::toJsonCompact(entries(*ed, 1).at(2)), R"([2000,-1,"","",""])");
    // The darkened next section takes no clicks.
    clickAt(40 * 2 + 5, 700);
    EXPECT_EQ(entries(*ed, 1).size(), 3u);
}

TEST_F(ChartEditorTest, ClearingRemovesEntriesAndTheirSelection) {
    auto ed = open();
    Dynamic list =
        parseJson(R"([[0, 1, 0], [100, -1, "a", "", ""], [200, -1, "b", "", ""], [300, 2, 0], null, [5]])");
    ed->section(0).set("sectionNotes", list);
    ed->curSelectedNote = list.at(1);
    ed->clearEvents();
    EXPECT_EQ(talvi::toJsonCompact(ed->sectionNotes(0)), "[[0,1,0],[300,2,0],null,[5]]");
    EXPECT_TRUE(ed->curSelectedNote.isNull());
    Dynamic all = ed->getNotes();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all.at(0).sameRef(ed->sectionNotes(0)));

    ed->curSelectedNote = ed->sectionNotes(0).at(0);
    ed->clearSong();
    EXPECT_EQ(ed->sectionNotes(0).size(), 0u);
    EXPECT_TRUE(ed->curSelectedNote.isNull());
}

TEST_F(ChartEditorTest, AMalformedChartOpensAndIsKept) {
    PlayState::SONG = parseJson(R"({"song": "bad", "bpm": 150, "notes": 5})");
    auto ed = open();
    EXPECT_EQ(ed->sectionCount(), 1);
    PlayState::SONG =
        parseJson(R"({"song": "bad", "bpm": 0, "notes": [7, {"sectionNotes": "x", "lengthInSteps": 0},
        {"changeBPM": true}]})");
    ChartingState::curSection = 0;
    ed = open();
    press(FlxKey::D);
    press(FlxKey::D);
    game().frames(10);
    EXPECT_EQ(talvi::toJsonCompact(PlayState::SONG.get("notes").at(0)), "7");
    EXPECT_TRUE(traced("cannot be drawn"));
}

TEST_F(ChartEditorTest, KeysMoveTheMusicAndTheView) {
    PlayState::SONG = chart("test", 150, 8);
    auto ed = open();
    // W and S: 700 ms a second, ×4 with SHIFT, ×0.25 with CONTROL.
    const std::pair<std::vector<int>, double> cases[] = {
        {{}, 700}, {{FlxKey::SHIFT}, 2800}, {{FlxKey::CONTROL}, 175}};
    for (const auto& [mods, ms] : cases) {
        ed->changeSection(0);
        ed->changeSection(3);
        double from = musicTime();
        for (int k : mods)
            down(k);
        down(FlxKey::W);
        wait(1);
        up(FlxKey::W);
        for (int k : mods)
            up(k);
        game().frame();
        EXPECT_NEAR(from - musicTime(), ms, ms * 0.03) << ms;
    }
    // One wheel notch up at 150 bpm: 80 ms earlier.
    ed->changeSection(2);
    double before = musicTime();
    wheel(1);
    EXPECT_NEAR(before - musicTime(), 80, 1e-6);

    // TAB over the first three tabs; A from section 0 goes to the last one; SHIFT+D past the end to 0.
    EXPECT_EQ(ed->UI_box->getSelectedTab(), 0);
    press(FlxKey::TAB);
    EXPECT_EQ(ed->UI_box->getSelectedTab(), 1);
    press({FlxKey::SHIFT, FlxKey::TAB});
    press({FlxKey::SHIFT, FlxKey::TAB});
    EXPECT_EQ(ed->UI_box->getSelectedTab(), 2);
    ed->changeSection(0);
    press(FlxKey::A);
    EXPECT_EQ(ChartingState::curSection, ed->sectionCount() - 1);
    ed->changeSection(ed->sectionCount() - 2);
    press({FlxKey::SHIFT, FlxKey::D});
    EXPECT_EQ(ChartingState::curSection, 0);

    // A focused text field blocks the keys and the sound tray, not the mouse.
    auto field = std::make_shared<FlxUIInputText>(0, 0, 100);
    ed->add(field);
    ed->blockPressWhileTypingOn.push_back(field);
    field->setHasFocus(true);
    press(FlxKey::D);
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_TRUE(FlxG::sound.muteKeys.empty());
    clickAt(40 * 2 + 5, 5);
    EXPECT_EQ(entries(*ed, 0).size(), 1u);
    press(FlxKey::ENTER);
    EXPECT_FALSE(field->getHasFocus());
    EXPECT_TRUE(state<ChartingState>()) << "ENTER only let go of the field";
    game().frame();
    EXPECT_EQ(FlxG::sound.muteKeys, TitleState::muteKeys);

    // An open list blocks the keys but not the sound tray.
    auto list = std::make_shared<FlxUIDropDownMenuCustom>(
        0, 0, FlxUIDropDownMenuCustom::makeStrIdLabelArray({"a", "b"}));
    ed->blockPressWhileScrolling.push_back(list);
    list->dropPanel->visible = true;
    FlxG::sound.muteKeys.clear();
    press(FlxKey::D);
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_EQ(FlxG::sound.muteKeys, TitleState::muteKeys);
    list->dropPanel->visible = false;
    press(FlxKey::D);
    EXPECT_EQ(ChartingState::curSection, 1);
}

TEST_F(ChartEditorTest, VortexKeysWalkTheTimeGridAndToggleNotes) {
    PlayState::SONG = chart("test", 150, 4);
    // The Charting tab takes the switch from the save slot.
    FlxG::save.bind("kovar", "dravemoss");
    FlxG::save.data.set("vortex", true);
    auto ed = open();
    setMusic(1000);
    game().frame();
    press(FlxKey::DOWN);
    EXPECT_DOUBLE_EQ(musicTime(), 1600);
    setMusic(1000);
    game().frame();
    press(FlxKey::UP);
    EXPECT_DOUBLE_EQ(musicTime(), 400);
    press(FlxKey::RIGHT);
    EXPECT_EQ(ChartingState::curQuant, 1) << "RIGHT changes the snap in vortex mode, not the section";
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_EQ(ed->quant->animation.curAnim->curFrame, 1);

    // 1 adds a note in lane 0 at the play position; 1 again there deletes it.
    setMusic(400);
    game().frame();
    press(FlxKey::ONE);
    EXPECT_EQ(talvi::toJsonCompact(entries(*ed, 0)), "[[400,0,0]]");
    press(FlxKey::ONE);
    EXPECT_EQ(entries(*ed, 0).size(), 0u);

    // 3 and DOWN in one frame: 3 toggles column 2 at the line, DOWN toggles it again for the held key,
    // then stretches the selection when its column is held (to 800 ms: 800 - 400 - one step).
    ed->changeSection(0);
    ChartingState::curQuant = 0;
    Dynamic list = parseJson("[[400, 6, 0], [400, 6, 0], [400, 2, 0]]");
    ed->section(0).set("sectionNotes", list);
    ed->curSelectedNote = list.at(2);
    ed->updateGrid();
    setMusic(400);
    game().frame();
    press({FlxKey::THREE, FlxKey::DOWN});
    EXPECT_EQ(talvi::toJsonCompact(entries(*ed, 0)), "[[400,2,300]]");
    // A selection in a column that is not held keeps its length.
    list = parseJson("[[800, 2, 0], [800, 2, 0], [1500, 1, 0]]");
    ed->section(0).set("sectionNotes", list);
    ed->curSelectedNote = list.at(2);
    ed->updateGrid();
    setMusic(800);
    game().frame();
    press({FlxKey::THREE, FlxKey::DOWN});
    EXPECT_EQ(talvi::toJsonCompact(entries(*ed, 0)), "[[1500,1,0]]");
    EXPECT_TRUE(ed->curSelectedNote.sameRef(list.at(0)));
}

TEST_F(ChartEditorTest, PassedNotesTickOncePerLaneAndTheMetronomeKeepsTime) {
    Dynamic song = chart("test", 150, 4);
    Dynamic first = song.get("notes").at(0);
    first.set("sectionNotes", parseJson("[[200, 0, 0], [200, 4, 300], [200, 1, 0]]"));
    PlayState::SONG = song;
    auto ed = open();
    ed->playSoundBf = std::make_shared<FlxUICheckBox>();
    ed->playSoundDad = std::make_shared<FlxUICheckBox>();
    ed->playSoundBf->setChecked(true);
    ed->playSoundDad->setChecked(true);
    press(FlxKey::SPACE);
    EXPECT_EQ(soundsPlayedOver("ChartingTick", 14), 2) << "lanes 0 and 1; lane 4 shares lane 0's tick";
    EXPECT_EQ(ed->strumLineNotes->members[0]->animation.name(), "confirm");
    EXPECT_EQ(ed->strumLineNotes->members[4]->animation.name(), "static");
    for (auto& s : FlxG::sound.list.members) {
        if (s && s->buffer() && s->buffer()->path.find("ChartingTick") != std::string::npos) {
            EXPECT_DOUBLE_EQ(s->getPan(), -0.3);
        }
    }
    for (auto& n : notes(*ed))
        EXPECT_DOUBLE_EQ(n->alpha, 0.4);

    press(FlxKey::SPACE);
    ed->changeSection(0);
    ed->metronome = std::make_shared<FlxUICheckBox>();
    ed->metronome->setChecked(true);
    ed->metronomeStepper = std::make_shared<FlxUINumericStepper>(0, 0, 1, 120, 1, 1500);
    ed->metronomeOffsetStepper = std::make_shared<FlxUINumericStepper>(0, 0, 25, 0, 0, 1000);
    setMusic(100);
    game().frame();
    press(FlxKey::SPACE);
    // 100 ms to about 2100 ms: ticks at 500, 1000, 1500 and 2000.
    EXPECT_EQ(soundsPlayedOver("Metronome_Tick", 118), 4);

    // With the girlfriend as the player the ticks are hers, one sound per lane.
    press(FlxKey::SPACE);
    ed->_song.set("player1", "gf");
    ed->metronome->setChecked(false);
    ed->changeSection(0);
    press(FlxKey::SPACE);
    EXPECT_EQ(soundsPlayedOver("GF_1", 14), 1);
    EXPECT_EQ(soundsPlayedOver("GF_2", 1), 1);
}

TEST_F(ChartEditorTest, SongTracksComeFromTheModFirstAndTheEndRewinds) {
    namespace fs = std::filesystem;
    fs::path voices = fs::path(TALVI_GAME_DIR) / "assets/songs/tutorial/Voices.ogg";
    fs::create_directories("mods/modA/songs/tutorial");
    fs::create_directories("mods/songs/tutorial");
    fs::copy_file(voices, "mods/modA/songs/tutorial/Voices.ogg");
    fs::copy_file(voices, "mods/songs/tutorial/Voices.ogg");
    Dynamic song = chart("Tutorial", 100, 3);
    song.set("needsVoices", false);
    PlayState::SONG = song;
    Paths::currentModDirectory = "modA";
    auto ed = open();
    ASSERT_TRUE(ed->vocals->buffer());
    EXPECT_NE(ed->vocals->buffer()->path.find("mods/modA/songs/tutorial"), std::string::npos);
    EXPECT_FALSE(ed->silentInstrumental());
    Paths::currentModDirectory = "";
    auto old = ed->vocals;
    ed->loadSong();
    EXPECT_TRUE(old->isDestroyed()) << "a reload leaves one voices track";
    EXPECT_EQ(ed->vocals->buffer()->path.find("mods/modA"), std::string::npos);
    EXPECT_NE(ed->vocals->buffer()->path.find("mods/songs/tutorial"), std::string::npos);
    fs::remove_all("mods/songs");
    fs::remove_all("mods/modA");
    ed->loadSong();
    ASSERT_TRUE(ed->vocals->buffer());
    EXPECT_NE(ed->vocals->buffer()->path.find("assets/songs/tutorial"), std::string::npos);

    // The end handler: section 0, clock 0, voices from the start.
    ed->changeSection(2);
    FlxG::sound.music->onComplete();
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 0);
    EXPECT_TRUE(ed->vocals->playing());
}

TEST_F(ChartEditorTest, EnterPlaysTheEditedChart) {
    auto ed = open();
    press(FlxKey::D);
    clickAt(40 * 6 + 5, 5);
    Dynamic edited = ed->_song;
    const double sectionStart = ed->sectionStartTime();
    ASSERT_GT(sectionStart, 0);
    // ESC comes first: one switch, to the play-test of this same record; the ENTER of that frame is dropped.
    press({FlxKey::ENTER, FlxKey::ESCAPE});
    wait(1.5);
    ASSERT_TRUE(state<editors::EditorPlayState>());
    // It plays from the start of the section on display.
    EXPECT_DOUBLE_EQ(state<editors::EditorPlayState>()->startPos, sectionStart);
    EXPECT_TRUE(PlayState::SONG.sameRef(edited));
    wait(1); // the play-test's fade in
    press(FlxKey::ESCAPE);
    wait(1.5);
    ed = state<ChartingState>();
    ASSERT_TRUE(ed);
    EXPECT_TRUE(PlayState::SONG.sameRef(edited));
    wait(1);
    press(FlxKey::ENTER);
    wait(1.5);
    EXPECT_TRUE(state<PlayState>());
    EXPECT_TRUE(PlayState::SONG.sameRef(edited));
    EXPECT_EQ(talvi::toJsonCompact(PlayState::SONG.get("notes").at(1).get("sectionNotes")), "[[1600,5,0]]");
}

TEST_F(ChartEditorTest, IconsComeFromTheCharacterFilesOrTheFace) {
    write("mods/characters/hero.json", R"({"healthicon": "hero-icon"})");
    write("mods/characters/broken.json", "{");
    write("mods/characters/plain.json", R"({"image": "x"})");
    auto ed = open();
    EXPECT_EQ(ed->loadHealthIconFromCharacter("hero"), "hero-icon");
    EXPECT_EQ(ed->loadHealthIconFromCharacter("broken"), "face");
    EXPECT_TRUE(traced("broken.json"));
    EXPECT_EQ(ed->loadHealthIconFromCharacter("plain"), "face");
    // The section's side picks which icon stands left; a girlfriend section shows "gf" there.
    ed->_song.set("player1", "hero");
    ed->section(0).set("gfSection", true);
    ed->updateHeads();
    EXPECT_EQ(ed->leftIcon->getCharacter(), "gf");
    ed->section(0).set("gfSection", false);
    ed->updateHeads();
    EXPECT_EQ(ed->leftIcon->getCharacter(), "hero-icon");
}

TEST(ChartEditorByName, StaticsAreReachableByName) {
    registerGameClasses();
    talvi::test::resetGameState();
    talvi::setClassPath("editors.ChartingState", "curSection", 4);
    talvi::setClassPath("editors.ChartingState", "vortex", true);
    talvi::setClassPath("editors.ChartingState", "lastSong", "tutorial");
    EXPECT_EQ(ChartingState::curSection, 4);
    EXPECT_TRUE(ChartingState::vortex);
    EXPECT_EQ(talvi::getClassPath("ChartingState", "lastSong"), Dynamic("tutorial"));
    EXPECT_EQ(talvi::getClassPath("editors.ChartingState", "curQuant"), Dynamic(0));
    talvi::test::resetGameState();
    EXPECT_EQ(ChartingState::curSection, 0);
    EXPECT_FALSE(ChartingState::vortex);
}

// Numbers a hostile or damaged chart can hold: the editor opens it, shows it, lets the sections be
// walked and says what it refused; nothing it derives grows with the numbers.
TEST_F(ChartEditorTest, AbsurdNumbersInAChartAreBoundedOrRefused) {
    struct Case {
        const char* label;
        const char* chart;
        const char* message; // the editor's own line, or null
    } cases[] = {
        {"tiny tempo",
         R"({"song":"brk","bpm":1e-9,"speed":1,"notes":[{"lengthInSteps":16,"mustHitSection":true,"sectionNotes":[]}]})",
         "cannot be charted"},
        {"tinier tempo",
         R"({"song":"brk","bpm":1e-300,"speed":1,"notes":[{"lengthInSteps":16,"mustHitSection":true,"sectionNotes":[]}]})",
         "cannot be charted"},
        {"tiny section tempo",
         R"({"song":"brk","bpm":120,"speed":1,"notes":[{"lengthInSteps":16,"mustHitSection":true,"sectionNotes":[]},{"lengthInSteps":16,"changeBPM":true,"bpm":1e-12,"sectionNotes":[]}]})",
         "cannot be charted"},
        {"huge tempo",
         R"({"song":"brk","bpm":1e300,"speed":1,"notes":[{"lengthInSteps":16,"mustHitSection":true,"sectionNotes":[]}]})",
         "cannot be charted"},
        {"huge lane",
         R"({"song":"brk","bpm":120,"speed":1,"notes":[{"lengthInSteps":16,"mustHitSection":true,"sectionNotes":[[0,2147483647,0],[10,-2147483648,0],[20,1e300,0]]}]})",
         nullptr},
        {"huge sustain",
         R"({"song":"brk","bpm":120,"speed":1,"notes":[{"lengthInSteps":16,"mustHitSection":true,"sectionNotes":[[0,1,1e308],[50,2,-1e308],[90,3,1e-300]]}]})",
         nullptr},
        {"huge section length",
         R"({"song":"brk","bpm":120,"speed":1,"notes":[{"lengthInSteps":1e300,"mustHitSection":true,"sectionNotes":[[0,1,0]]}]})",
         nullptr},
        {"huge time",
         R"({"song":"brk","bpm":120,"speed":1,"notes":[{"lengthInSteps":16,"mustHitSection":true,"sectionNotes":[[1e308,1,0],[-1e308,2,0]]}]})",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        traces.clear();
        PlayState::SONG = parseJson(c.chart);
        ChartingState::curSection = 0;
        auto ed = open();
        press(FlxKey::D);
        game().frames(3);
        press(FlxKey::A);
        game().frames(3);
        ASSERT_TRUE(FlxG::sound.music);
        // The stand-in track is bounded whatever the chart's length.
        if (auto buffer = FlxG::sound.music->buffer()) {
            EXPECT_LE(buffer->samples.size(), size_t(1) << 24);
        }
        if (c.message) {
            EXPECT_TRUE(traced(c.message));
        }
    }
    // A lane past the int range of its pixels is drawn far right of the grid, not wrapped into it.
    PlayState::SONG = parseJson(cases[4].chart);
    auto ed = open();
    ASSERT_EQ(ed->curRenderedNotes->members.size(), 3u);
    EXPECT_GT(ed->curRenderedNotes->members[0]->x, 1e9);
    EXPECT_LT(ed->curRenderedNotes->members[1]->x, -1e9);
    // A sustain past every screen gets the tallest bar a texture holds.
    PlayState::SONG = parseJson(cases[5].chart);
    ed = open();
    ASSERT_EQ(ed->curRenderedSustains->members.size(), 2u); // 1e308 and 1e-300
    EXPECT_EQ(ed->curRenderedSustains->members[0]->height, talvi::chart::MAX_SUSTAIN_BAR);
}
