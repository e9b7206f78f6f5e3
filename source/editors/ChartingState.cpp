/*
 * Sets up the chart editor screen and offers guarded access to the chart's sections. create picks
 * the chart, repairs a missing section list, then builds the background, grid, audio, receptors
 * and tab box in an order where later steps use objects from earlier ones. The last section and
 * song are kept in statics, so they outlive a single visit to the editor. The small readers for
 * sections, notes and zoom turn bad data or positions into an empty or nearest valid result.
 */
#include "editors/ChartingState.h"

#include "content/HealthIcon.h"
#include "content/Note.h"
#include "content/StrumNote.h"
#include "editors/ChartingStateRules.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "editors/WaveformCanvas.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSprite.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxMouse.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSound.h"
#include "engine/sys/FileReference.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "play/PlayState.h"
#include "shell/AttachedSprite.h"
#include "shell/Conductor.h"
#include "shell/DiscordClient.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>

using talvi::Dynamic;

std::vector<std::string> ChartingState::noteTypeList = {
    "", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation", "Shoot Note", "Dodge Note"};
// These belong to the class and not to one editor screen. create compares lastSong with the opened
// song to decide whether the remembered curSection still makes sense.
std::string ChartingState::lastSong;
int ChartingState::curSection = 0;
int ChartingState::curQuant = 0;
bool ChartingState::vortex = false;

namespace {
// Pairs of event name and help text. The constructor hands the table to eventStuff, so each editor
// starts from this list.
const std::vector<std::array<std::string, 2>> kEvents = {
    {"", "Nothing. Yep, that's right."},
    {"Hey!",
     "Plays the \"Hey!\" animation from Sidestep,\nValue 1: BF = Only Boyfriend, GF = Only "
     "Girlfriend,\nSomething else = Both.\nValue 2: Custom animation duration,\nleave it blank for 0.6s"},
    {"Set GF Speed", "Sets GF head bopping speed,\nValue 1: 1 = Normal speed,\n2 = 1/2 speed, 4 = 1/4 speed "
                     "etc.\nUsed on Groove during the beatbox parts.\n\nWarning: Value must be integer!"},
    {"Strobe Lights", "Value 1: 0 = Turn off, 1 = Blue, 2 = Green,\n3 = Pink, 4 = Red, 5 = Orange, Anything "
                      "else = Random."},
    {"Kill Henchmen", "For Mom's songs, don't use this please, i love them :("},
    {"Add Camera Zoom", "Used on TURBO on that one \"hard\" part\nValue 1: Camera zoom add (Default: "
                        "0.015)\nValue 2: UI zoom add (Default: 0.03)\nLeave the values blank if you want to "
                        "use Default."},
    {"BG Freaks Expression", "Should be used only in \"school\" Stage!"},
    {"Trigger BG Ghouls", "Should be used only in \"schoolEvil\" Stage!"},
    {"Play Animation", "Plays an animation on a Character,\nonce the animation is completed,\nthe animation "
                       "changes to Idle\n\nValue 1: Animation to play.\nValue 2: Character (Dad, BF, GF)"},
    {"Camera Follow Pos", "Value 1: X\nValue 2: Y\n\nThe camera won't change the follow point\nafter using "
                          "this, for getting it back\nto normal, leave both values blank."},
    {"Alt Idle Animation",
     "Sets a speciied suffix after the idle animation name.\nYou can use this to "
     "trigger 'idle-alt' if you set\nValue 2 to -alt\n\nValue 1: Character to set (Dad, "
     "BF or GF)\nValue 2: New suffix (Leave it blank to disable)"},
    {"Screen Shake", "Value 1: Camera shake\nValue 2: HUD shake\n\nEvery value works as the following "
                     "example: \"1, 0.05\".\nThe first number (1) is the duration.\nThe second number (0.05) "
                     "is the intensity."},
    {"Change Character", "Value 1: Character to change (Dad, BF, GF)\nValue 2: New character's name"},
    {"Change Scroll Speed", "Value 1: Target value\nValue 2: Time it takes to change fully"},
};

std::string helpText() {
    // The array size and the loop bound below are both 19 and must change together when a line is
    // added. The tab-only entries are spacer rows between the hints.
    const char* lines[19] = {"W/S or Mouse Wheel - Change Conductor's strum time",
                             "\t\t",
                             "A or Left/D or Right - Go to the previous/next section",
                             "\t\t",
                             "Hold Shift to move 4x faster",
                             "\t\t",
                             "Hold Control and click on an arrow to select it",
                             "\t\t",
                             "Z/X - Zoom in/out",
                             "\t\t",
                             "",
                             "\t\t",
                             "Esc - Test your chart inside Chart Editor",
                             "\t\t",
                             "Enter - Play your chart",
                             "\t\t",
                             "Q/E - Decrease/Increase Note Sustain Length",
                             "\t\t",
                             "Space - Stop/Resume song"};
    std::string out;
    // The break goes in front of each line but the first, so the text has no trailing newline that
    // splitLines would turn into an extra empty row.
    for (int i = 0; i < 19; ++i)
        out += (i ? "\n" : "") + std::string(lines[i]);
    return out;
}

// Used when no song record is loaded. Its section list is empty, which is why create calls
// addSection right after taking it.
Dynamic defaultChart() {
    return Dynamic::object({{"song", "Test"},
                            {"notes", Dynamic::array()},
                            {"bpm", 150.0},
                            {"needsVoices", true},
                            {"arrowSkin", ""},
                            {"splashSkin", "noteSplashes"},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"player3", "gf"},
                            {"speed", 1.0},
                            {"stage", "stage"},
                            {"validScore", false}});
}

std::vector<std::string> splitLines(const std::string& s) {
    // Starts with one empty line, so the result is never empty and back() is valid from the first
    // character. "a", two breaks and "b" give three lines, the middle one blank.
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}
} // namespace

// Puts the values that survive between visits back to their starting state; noteTypeList is left
// as it is.
void ChartingState::resetToDefaults() {
    lastSong.clear();
    curSection = 0;
    curQuant = 0;
    vortex = false;
}

ChartingState::ChartingState(Dynamic transIn, Dynamic transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)),
      eventStuff(kEvents), zoomList{0.5, 1, 2, 4, 8, 12, 16, 24}, quants{4, 2, 4.0 / 3, 1, 0.5} {}

ChartingState::~ChartingState() = default;

// Gives the section record or a null value, so callers need not check the chart's shape. The
// negative test must come before the cast, which would turn -1 into a huge position.
Dynamic ChartingState::section(int index) const {
    const Dynamic& notes = _song.get("notes");
    if (!notes.isArray() || index < 0) return {};
    const Dynamic& s = notes.at(size_t(index));
    return s.isObject() ? s : Dynamic();
}

// A missing section passes through as null, and so does a section whose note entry is not a list;
// the caller sees either a list or null.
Dynamic ChartingState::sectionNotes(int index) const {
    Dynamic s = section(index);
    const Dynamic& list = s.get("sectionNotes");
    return list.isArray() ? list : Dynamic();
}

int ChartingState::sectionCount() const {
    const Dynamic& notes = _song.get("notes");
    return notes.isArray() ? int(notes.size()) : 0;
}

double ChartingState::zoom() const {
    // The clamp keeps the lookup inside the table whatever curZoom holds, which matters since
    // scripts can reach that field: -1 gives 0.5 and 99 gives 24.
    return zoomList[size_t(std::clamp(curZoom, 0, int(zoomList.size()) - 1))];
}

// Builds the whole screen once. The order carries meaning twice over: later steps read objects and
// values made earlier, and what is added later is drawn on top.
void ChartingState::create() {
    // 1. The chart: the current one, else the default one.
    if (PlayState::SONG.isObject()) {
        _song = PlayState::SONG;
    } else {
        _song = defaultChart();
        addSection();
        // The default chart also becomes the current song, so code that reads PlayState::SONG
        // finds the chart being edited instead of nothing.
        PlayState::SONG = _song;
    }
    if (!_song.get("notes").isArray()) {
        talvi::trace("The chart's notes are not a list; the editor starts it with no sections");
        // The section readers and the steps below work on a list, so a value of another kind is
        // replaced and the replacement is traced.
        _song.set("notes", Dynamic::array());
    }
    // 2-3.
    Paths::destroyLoadedImages();
    std::string shown = _song.get("song").asString();
    // Works on a copy for the status text only; the name in the chart keeps its dashes.
    std::replace(shown.begin(), shown.end(), '-', ' ');
    DiscordClient::changePresence("Chart Editor", shown);
    // 4. Background.
    auto bg = std::make_shared<FlxSprite>(0, 0, Paths::image("menuDesat"));
    // A scroll factor of 0 pins the picture to the screen while the camera moves along the chart.
    // The text and tab box get the same for that reason.
    bg->scrollFactor.set(0, 0);
    bg->color = 0x222222;
    add(bg);
    // 5-6.
    gridLayer = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(gridLayer);
    waveformSprite = std::make_shared<editors::WaveformCanvas>(GRID_SIZE, 0, FlxG::width, FlxG::height);
    add(waveformSprite);
    // 7. Icons.
    auto eventIcon = std::make_shared<FlxSprite>(-5 - GRID_SIZE, -90, Paths::image("eventArrow"));
    leftIcon = std::make_shared<HealthIcon>("bf");
    rightIcon = std::make_shared<HealthIcon>("dad");
    eventIcon->scrollFactor.set(1, 1);
    leftIcon->scrollFactor.set(1, 1);
    rightIcon->scrollFactor.set(1, 1);
    eventIcon->setGraphicSize(30, 30);
    // A width of 0 means it follows from the height, so the icons keep their proportions at 45
    // pixels high.
    leftIcon->setGraphicSize(0, 45);
    rightIcon->setGraphicSize(0, 45);
    add(eventIcon);
    add(leftIcon);
    add(rightIcon);
    leftIcon->setPosition(GRID_SIZE + 10, -100);
    rightIcon->setPosition(GRID_SIZE * 5.2, -100);
    // 8.
    curRenderedSustains = std::make_shared<FlxTypedGroup<FlxSprite>>();
    // These groups are made early but added only near the end of create, so they exist for the
    // steps between and are still drawn above the grid and the receptors.
    curRenderedNotes = std::make_shared<FlxTypedGroup<Note>>();
    curRenderedNoteType = std::make_shared<FlxTypedGroup<FlxText>>();
    nextRenderedSustains = std::make_shared<FlxTypedGroup<FlxSprite>>();
    nextRenderedNotes = std::make_shared<FlxTypedGroup<Note>>();
    // 9. The remembered section, within the chart and never below 0.
    if (curSection >= sectionCount()) curSection = sectionCount() - 1;
    // The step before can give -1 for a chart without sections, and this lifts it to 0. With 5
    // sections, a remembered 12 becomes 4.
    curSection = std::max(0, curSection);
    // 10-14.
    FlxG::mouse.setVisible(true);
    FlxG::save.bind("kovar", "dravemoss");
    // tempBpm takes the chart's value unchecked; whether the tempo can be used is tested
    // separately before it reaches the Conductor.
    tempBpm = _song.get("bpm").asFloat();
    if (auto absurd = talvi::chart::absurdTempos(_song); !absurd.empty())
        showMessage("The tempo " + Dynamic(absurd.front()).toString() + " BPM cannot be charted (" +
                    Dynamic(talvi::chart::MIN_BPM).toString() + " to " +
                    Dynamic(talvi::chart::MAX_BPM).toString() + " BPM); " +
                    (absurd.size() > 1 ? std::to_string(absurd.size()) + " tempos count" : "it counts") +
                    " as none");
    addSection();
    currentSongName = Paths::formatToSongPath(_song.get("song").asString());
    // 15-16.
    loadAudioBuffer();
    reloadGridLayer();
    loadSong();
    // A tempo outside the charted range is not passed on, so the Conductor keeps the one it had.
    // The map of tempo changes is built in either case.
    if (talvi::chart::usableBpm(_song.get("bpm"))) Conductor::changeBPM(_song.get("bpm").asFloat());
    Conductor::mapBPMChanges(_song);
    // 17-18.
    bpmTxt = std::make_shared<FlxText>(1000, 50, 0, "", 16);
    bpmTxt->scrollFactor.set(0, 0);
    add(bpmTxt);
    strumLine = std::make_shared<FlxSprite>(0, 50);
    // Nine cells wide: one column on the left and the eight receptor columns beside it.
    strumLine->makeGraphic(GRID_SIZE * 9, 4);
    add(strumLine);
    // 19. The quantisation marker shows one frame at a time.
    quant = std::make_shared<AttachedSprite>("chart_quant", "chart_quant");
    quant->animation.addByPrefix("q", "chart_quant", 0, false);
    quant->animation.play("q", true, false, 0);
    // The marker takes strumLine as its tracker, so the line has to be created first.
    quant->sprTracker = strumLine;
    quant->xAdd = -32;
    quant->yAdd = 8;
    add(quant);
    // 20. Receptors.
    strumLineNotes = std::make_shared<FlxTypedGroup<StrumNote>>();
    for (int i = 0; i < 8; ++i) {
        // The + 1 leaves the first column free. The third argument repeats every four columns: i =
        // 5 sits in column 6 and gets 1.
        auto note = std::make_shared<StrumNote>(GRID_SIZE * (i + 1), strumLine->y, i % 4, 0);
        note->setGraphicSize(GRID_SIZE, GRID_SIZE);
        // Resizing changes only the drawn scale, so the hitbox has to be brought in line
        // afterwards.
        note->updateHitbox();
        note->playAnim("static", true);
        strumLineNotes->add(note);
        note->scrollFactor.set(1, 1);
    }
    add(strumLineNotes);
    // 21-22.
    camPos = std::make_shared<FlxObject>(0, 0, 1, 1);
    camPos->setPosition(strumLine->x + CAM_OFFSET, strumLine->y);
    dummyArrow = std::make_shared<FlxSprite>();
    dummyArrow->makeGraphic(GRID_SIZE, GRID_SIZE);
    add(dummyArrow);
    // 23-25. The tab box and the help lines under it.
    UI_box = std::make_shared<FlxUITabMenu>(nullptr,
                                            std::vector<FlxUITabMenu::Tab>{{"Song", "Song"},
                                                                           {"Section", "Section"},
                                                                           {"Note", "Note"},
                                                                           {"Events", "Events"},
                                                                           {"Charting", "Charting"}},
                                            true);
    // The size is set before the help lines are placed, because they read the box's height to
    // start below it.
    UI_box->resize(300, 400);
    UI_box->x = FlxG::width / 2.0 + GRID_SIZE / 2.0;
    UI_box->y = 25;
    UI_box->scrollFactor.set(0, 0);
    text = helpText();
    auto lines = splitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        auto line = std::make_shared<FlxText>(UI_box->x, UI_box->y + UI_box->height + 8, 0, lines[i], 16);
        // Rows are 14 pixels apart, so the last of the 19 sits 252 below the first.
        line->y += 14.0 * double(i);
        menukit::textStyle(*line, 16, FlxTextAlign::LEFT, FlxColor::WHITE, false);
        line->scrollFactor.set(0, 0);
        add(line);
    }
    add(UI_box);
    // 26. The camera follows camPos from here on, whatever the tabs do.
    if (FlxG::camera) FlxG::camera->follow(camPos);
    // The tabs come after UI_box, which exists by now. The heads and the waveform are refreshed
    // once the tabs are built.
    addSongUI();
    addSectionUI();
    addNoteUI();
    addEventsUI();
    addChartingUI();
    updateHeads();
    updateWaveform();
    // 27.
    add(curRenderedSustains);
    add(curRenderedNotes);
    add(curRenderedNoteType);
    add(nextRenderedSustains);
    add(nextRenderedNotes);
    // 28. Another song starts at section 0.
    if (lastSong != currentSongName) changeSection();
    // Stored only after the comparison above; set any earlier, the names would always match and
    // the section of the previous song would be kept.
    lastSong = currentSongName;
    // 29-31.
    zoomTxt = std::make_shared<FlxText>(10, 10, 0, "Zoom: 1x", 16);
    zoomTxt->scrollFactor.set(0, 0);
    add(zoomTxt);
    // Comes after the note groups and the zoom text have been created and added.
    updateGrid();
    MusicBeatState::create();
}

// Makes the listed members reachable by name at run time. The strings are the names that are
// looked up, so renaming a C++ member should leave its string as it is. GRID_SIZE is given as a
// getter alone, while the other entries are bound to the variables themselves.
void ChartingState::registerType(talvi::TypeBuilder<ChartingState>& type) {
    type.name("ChartingState")
        .staticField("noteTypeList", &noteTypeList)
        .staticProperty("GRID_SIZE", [] { return GRID_SIZE; })
        .staticField("lastSong", &lastSong)
        .staticField("curSection", &curSection)
        .staticField("curQuant", &curQuant)
        .staticField("vortex", &vortex)
        .field("_song", &ChartingState::_song)
        .field("curSelectedNote", &ChartingState::curSelectedNote)
        .field("tempBpm", &ChartingState::tempBpm)
        .field("currentSongName", &ChartingState::currentSongName)
        .field("curZoom", &ChartingState::curZoom)
        .field("gridMult", &ChartingState::gridMult)
        .field("currentType", &ChartingState::currentType)
        .field("CAM_OFFSET", &ChartingState::CAM_OFFSET);
}
