// The chart editor's tab pages on the content pack: their lists, the widget events, the section
// buttons and the Charting tab's switches.
#include "ChartEditorFixture.h"

#include "editors/ChartLists.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "editors/WaveformCanvas.h"
#include "engine/display/FlxText.h"
#include "engine/save/FlxSave.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"

#include <filesystem>
#include <fstream>

using talvi::Dynamic;
using talvi::parseJson;
namespace fs = std::filesystem;

namespace {
// Missing parent folders are made first, since an ofstream doesn't create them. Opening truncates,
// so a second call on the same path replaces its text.
void touch(const fs::path& p, const std::string& text = "") {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Gives null when no tab has the name. The helpers below use the result unchecked, so a tab name
// passed to them must match exactly.
std::shared_ptr<FlxUIGroup> page(const ChartingState& ed, const std::string& name) {
    for (auto& p : ed.UI_box->pages)
        if (p && p->name == name) return p;
    return nullptr;
}

// Labels or texts of a page's members, in add order.
std::vector<std::string> order(const ChartingState& ed, const std::string& name) {
    // The casts are tried in turn and the first that succeeds names the member, so a widget class
    // has to be tested before any base of its own in this chain. A member that matches none of
    // them adds no line.
    std::vector<std::string> out;
    for (auto& m : page(ed, name)->members) {
        if (auto b = std::dynamic_pointer_cast<FlxButton>(m))
            out.push_back("button " + b->getLabelText());
        else if (auto c = std::dynamic_pointer_cast<FlxUICheckBox>(m))
            out.push_back("box " + c->getLabelText());
        else if (auto s = std::dynamic_pointer_cast<FlxUINumericStepper>(m))
            out.push_back("stepper " + s->name);
        else if (auto i = std::dynamic_pointer_cast<FlxUIInputText>(m))
            out.push_back("input " + i->getText());
        else if (std::dynamic_pointer_cast<FlxUIDropDownMenuCustom>(m))
            out.push_back("dropdown");
        else if (auto t = std::dynamic_pointer_cast<FlxText>(m))
            out.push_back("text " + t->text());
    }
    return out;
}

// The whole label must match, so "Save" doesn't find "Save Events". With two buttons of one label
// the first added wins, and with none the result is null.
std::shared_ptr<FlxButton> button(const ChartingState& ed, const std::string& tab, const std::string& label) {
    for (auto& m : page(ed, tab)->members)
        if (auto b = std::dynamic_pointer_cast<FlxButton>(m); b && b->getLabelText() == label) return b;
    return nullptr;
}

// Counts from 0 among members of type W only: `n--` runs after the cast has succeeded, so other
// widgets don't use up the count. On the Song page, steppers 0 and 1 are song_bpm and song_speed,
// whatever stands before them.
template <class W> std::shared_ptr<W> nth(const ChartingState& ed, const std::string& tab, int n) {
    for (auto& m : page(ed, tab)->members)
        if (auto w = std::dynamic_pointer_cast<W>(m); w && n-- == 0) return w;
    return nullptr;
}

std::vector<std::string> labelsOf(const FlxUIDropDownMenuCustom& d) {
    std::vector<std::string> out;
    for (auto& b : d.list)
        out.push_back(b->getLabelText());
    return out;
}

// A widget change as the widget reports it.
void stepTo(ChartingState& ed, const std::shared_ptr<FlxUINumericStepper>& s, double v) {
    // The event carries what the stepper holds after setValue, not the number asked for, so any
    // limit or rounding of the stepper reaches the handler too.
    s->setValue(v);
    ed.getEvent(FlxUINumericStepper::CHANGE_EVENT, s, s->getValue());
}
void typeInto(ChartingState& ed, const std::shared_ptr<FlxUIInputText>& in, const std::string& text) {
    // The text is set before the event goes out, so a handler that reads the widget and one that
    // reads the event's value see the same string.
    in->setText(text);
    ed.getEvent(FlxUIInputText::CHANGE_EVENT, in, Dynamic(text));
}
void tick(ChartingState& ed, const std::shared_ptr<FlxUICheckBox>& box, bool on) {
    // The callback takes no argument, so the box must already hold its new state when it runs. The
    // general event follows, and a box without a callback gets that event alone.
    box->setChecked(on);
    if (box->callback) box->callback();
    ed.getEvent(FlxUICheckBox::CLICK_EVENT, box, Dynamic(on));
}
} // namespace

// Compares complete lists, so a widget added, moved or renamed on one of these pages needs the
// same change here. Unnamed steppers and empty inputs show up with nothing after their kind.
TEST_F(ChartEditorTest, PagesHoldTheirWidgetsInAddOrder) {
    auto ed = open();
    EXPECT_EQ(order(*ed, "Song"), (std::vector<std::string>{"input Test",
                                                            "box Has voice track",
                                                            "button Clear events",
                                                            "button Clear notes",
                                                            "button Save",
                                                            "button Save Events",
                                                            "button Reload Audio",
                                                            "button Reload JSON",
                                                            "button Load Autosave",
                                                            "button Load Events",
                                                            "stepper song_bpm",
                                                            "stepper song_speed",
                                                            "button Change Notes",
                                                            "input ",
                                                            "input noteSplashes",
                                                            "text Song BPM:",
                                                            "text Song Speed:",
                                                            "text Opponent:",
                                                            "text Girlfriend:",
                                                            "text Boyfriend:",
                                                            "text Stage:",
                                                            "text Note Texture:",
                                                            "text Note Splashes Texture:",
                                                            "dropdown",
                                                            "dropdown",
                                                            "dropdown",
                                                            "dropdown"}));
    EXPECT_EQ(order(*ed, "Section"),
              (std::vector<std::string>{
                  "stepper section_length", "stepper section_bpm", "box Must hit section", "box GF section",
                  "box Alt Animation", "box Change BPM", "button Copy Section", "button Paste Section",
                  "button Clear", "button Swap section", "stepper ", "button Copy last section"}));
    EXPECT_EQ(order(*ed, "Note"), (std::vector<std::string>{
                                      "input 0", "text Sustain length:", "text Strum time (in miliseconds):",
                                      "text Note type:", "stepper note_susLength", "dropdown"}));
    EXPECT_EQ(order(*ed, "Events"), (std::vector<std::string>{"text Event:", "text Value 1:", "text Value 2:",
                                                              "text ", "input ", "input ", "dropdown"}));
    EXPECT_EQ(order(*ed, "Charting"),
              (std::vector<std::string>{
                  "text BPM:", "text Offset (ms):", "text Inst Volume", "text Voices Volume",
                  "box Metronome Enabled", "box Disable Autoscroll (Not Recommended)", "stepper ", "stepper ",
                  "box Visible Waveform", "box Waveform for Instrumental", "stepper inst_volume",
                  "stepper voices_volume", "box Mute Instrumental (in editor)", "box Mute Vocals (in editor)",
                  "box Vortex Editor (BETA)", "box Play Sound (Boyfriend notes)",
                  "box Play Sound (Opponent notes)"}));
    // The fill and the label have separate colours: a red button needs its text set to white as
    // well, while a plain button such as Save keeps a white fill.
    auto red = button(*ed, "Song", "Clear notes");
    EXPECT_EQ(red->color, 0xFF0000u);
    EXPECT_EQ(red->label->color, 0xFFFFFFu);
    EXPECT_EQ(button(*ed, "Song", "Save")->color, 0xFFFFFFu);
    auto copyLast = button(*ed, "Section", "Copy last section");
    EXPECT_DOUBLE_EQ(copyLast->width, 80);
    EXPECT_DOUBLE_EQ(copyLast->height, 30);
    // Equals the number of text inputs in the lists above: three on Song, one on Note and two on
    // Events.
    EXPECT_EQ(ed->blockPressWhileTypingOn.size(), 6u);
    // Equals the number of drop-downs above: four on Song, one on Note and one on Events.
    EXPECT_EQ(ed->blockPressWhileScrolling.size(), 6u);
    // The sustain stepper's step and top use the tempo at set-up (150 bpm: 100 ms a step).
    EXPECT_DOUBLE_EQ(ed->stepperSusLength->stepSize, 50);
    // 32 steps of 100 ms give 3200, and the 50 ms step size is half a chart step.
    EXPECT_DOUBLE_EQ(ed->stepperSusLength->max, 3200);
}

// Lays out a mods folder and a nested mod, modA, with names that must be listed, skipped or
// merged. The list functions are checked directly first, then the drop-downs the editor builds
// from the same files.
TEST_F(ChartEditorTest, FolderListsFollowTheirRules) {
    touch("mods/characters/zed.json");
    // Found in a folder, a name ending in "-dead" is left out of the characters.
    touch("mods/characters/zed-dead.json");
    touch("mods/characters/bf.json");    // in the list file already
    touch("mods/characters/Upper.JSON"); // extension compared as written
    // A directory whose name ends in .json must not pass for a character file.
    fs::create_directories("mods/characters/folder.json");
    touch("mods/modA/characters/alpha.json");
    touch("mods/modA/stages/arena.json");
    touch("mods/custom_events/Hey!.txt", "custom hey");
    // This name is skipped exactly as spelt here, while "Readme.txt" on the next line is listed.
    // The pair needs a file system that tells upper and lower case apart.
    touch("mods/custom_events/readme.txt");
    touch("mods/custom_events/Readme.txt", "listed");
    touch("mods/custom_events/SHOUT.TXT");
    // The copy in mods is met first and its text wins, so "second copy" must not turn up in the
    // results.
    touch("mods/modA/custom_events/Hey!.txt", "second copy");
    touch("mods/modA/custom_events/Flash.txt", "line one\nline two\n");
    // Also the name of a built-in note type, so it must not get a second number in the drop-down.
    touch("mods/custom_notetypes/Hurt Note.lua");
    touch("mods/custom_notetypes/Spin.lua");
    touch("mods/custom_notetypes/Loud.LUA");
    // Spin lies in both folders and still has to appear once, as number 8, which leaves 9 for
    // Ghost.
    touch("mods/modA/custom_notetypes/Spin.lua");
    touch("mods/modA/custom_notetypes/Ghost.lua");
    // Has to be set before a list is read, because alpha, arena, Flash and Ghost are found only
    // under modA.
    Paths::currentModDirectory = "modA";

    auto fromFile = talvi::chart::listFileLines("characterList");
    auto chars = talvi::chart::characterList(fromFile);
    // Stops the test here if the result is shorter than the list file: std::equal and the iterator
    // sum below would otherwise run past the end of chars.
    ASSERT_GE(chars.size(), fromFile.size());
    EXPECT_TRUE(std::equal(fromFile.begin(), fromFile.end(), chars.begin())) << "the list file comes first";
    // What the folders added after the lines of the list file. The checks below look only here, so
    // a name that the list file itself holds can't upset the counts.
    auto tail = std::vector<std::string>(chars.begin() + long(fromFile.size()), chars.end());
    EXPECT_EQ(std::count(tail.begin(), tail.end(), "zed"), 1);
    EXPECT_EQ(std::count(tail.begin(), tail.end(), "zed-dead"), 0);
    EXPECT_EQ(std::count(tail.begin(), tail.end(), "Upper"), 0);
    EXPECT_EQ(std::count(tail.begin(), tail.end(), "folder"), 0);
    // The shared mods folder is read before the current mod's own, so zed comes ahead of alpha.
    EXPECT_LT(std::find(tail.begin(), tail.end(), "zed"), std::find(tail.begin(), tail.end(), "alpha"));
    auto stages = talvi::chart::stageList({});
    EXPECT_EQ(std::count(stages.begin(), stages.end(), "arena"), 1);

    auto events = talvi::chart::customEvents();
    // Three names remain out of six files: readme.txt and SHOUT.TXT are skipped, and the two Hey!
    // files count as one. The assertion also guards the indexing below.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (std::array<std::string, 2>{"Hey!", "custom hey"}));
    EXPECT_EQ(events[1], (std::array<std::string, 2>{"Readme", "listed"}));
    // The description is the file's whole text, with the line breaks kept, the last one included.
    EXPECT_EQ(events[2], (std::array<std::string, 2>{"Flash", "line one\nline two\n"}));

    auto ed = open();
    // Entry 0 is the untyped note and has no number. The built-in types take 1 to 7, then the
    // script names follow in folder order, each label starting with its own index.
    EXPECT_EQ(labelsOf(*ed->noteTypeDropDown),
              (std::vector<std::string>{"", "1. Alt Animation", "2. Hey!", "3. Hurt Note", "4. GF Sing",
                                        "5. No Animation", "6. Shoot Note", "7. Dodge Note", "8. Spin",
                                        "9. Ghost"}));
    EXPECT_EQ(ed->noteTypeIntMap.at(9), "Ghost");
    // 14 built-in events fill indices 0 to 13 and the three custom ones follow, which puts the
    // custom Hey! at 14. Events keep a repeated name, unlike the note types above.
    EXPECT_EQ(ed->eventStuff.size(), 17u);
    EXPECT_EQ(ed->eventStuff[14][0], "Hey!") << "a custom event of a built-in name is a second entry";
    EXPECT_EQ(ed->eventDropDown->list.size(), 17u);
    EXPECT_EQ(ed->descText->text(), "");
}

TEST_F(ChartEditorTest, ListFilesKeepOrDropTheirRepeats) {
    // Lines from the list file pass through untouched, with repeats and "-dead" names kept. The
    // filters apply only to names found in folders.
    auto chars = talvi::chart::characterList({"bf", "bf", "mom-dead"});
    ASSERT_GE(chars.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(chars.begin(), chars.begin() + 3),
              (std::vector<std::string>{"bf", "bf", "mom-dead"}));
    EXPECT_EQ(std::count(chars.begin(), chars.end(), "bf"), 2) << "the folders add no third";
    // The stage list differs from the character list here: repeated lines shrink to one.
    auto stages = talvi::chart::stageList({"spooky", "spooky"});
    EXPECT_EQ(std::count(stages.begin(), stages.end(), "spooky"), 1);
    // Without list lines and stage folders: the one name "stage".
    fs::remove("assets/stages");
    // fs::remove deletes a single entry, doesn't follow a link and throws for a directory that
    // still has contents, so on reaching this line the path is gone.
    EXPECT_EQ(talvi::chart::stageList({}), std::vector<std::string>{"stage"});
}

// Sends events as the widgets would and reads the result from the chart. The handler has to tell
// its senders apart, by label for check boxes and by name or identity for others, and to respect
// what kind of entry is selected.
TEST_F(ChartEditorTest, WidgetEventsEditTheChartBySenders) {
    PlayState::SONG = chart("Tutorial", 150, 3);
    auto ed = open();
    // A handle on the chart's own section object, not a copy, so the reads below see what the
    // events have changed.
    Dynamic sec = ed->section(0);
    // Check boxes by label: the flag only, or the flag with a redraw.
    tick(*ed, ed->check_altAnim, true);
    tick(*ed, ed->check_changeBPM, true);
    tick(*ed, ed->check_gfSection, true);
    tick(*ed, ed->check_mustHitSection, false);
    EXPECT_TRUE(sec.get("altAnim").asBool());
    EXPECT_TRUE(sec.get("changeBPM").asBool());
    EXPECT_TRUE(sec.get("gfSection").asBool());
    EXPECT_FALSE(sec.get("mustHitSection").asBool());

    // The section tempo rebuilds the map at once: section 1 starts at the new tempo.
    stepTo(*ed, ed->stepperSectionBPM, 300);
    // Change BPM was ticked above, and that is why the new tempo also turns up in the tempo map.
    EXPECT_DOUBLE_EQ(sec.get("bpm").asFloat(), 300);
    // Must stop the test when the map is empty, since front() on an empty vector is undefined.
    ASSERT_FALSE(Conductor::bpmChangeMap.empty());
    EXPECT_DOUBLE_EQ(Conductor::bpmChangeMap.front().bpm, 300);
    stepTo(*ed, ed->stepperLength, 8.7);
    // The length is cut, not rounded, so 8.7 becomes 8, and it is stored as an integer rather than
    // as 8.0.
    EXPECT_TRUE(sec.get("lengthInSteps").isInt());
    EXPECT_EQ(sec.get("lengthInSteps").asInt(), 8);

    // The song tempo reaches the chart before the map is rebuilt.
    auto songBpm = nth<FlxUINumericStepper>(*ed, "Song", 0);
    // Makes sure that stepper 0 is the song tempo before the test relies on what it changes.
    ASSERT_EQ(songBpm->name, "song_bpm");
    // The section's own tempo is switched off first. Otherwise the rebuilt map would still hold an
    // entry and the emptiness check below would fail.
    tick(*ed, ed->check_changeBPM, false);
    stepTo(*ed, songBpm, 120);
    EXPECT_DOUBLE_EQ(ed->tempBpm, 120);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 120);
    EXPECT_DOUBLE_EQ(ed->_song.get("bpm").asFloat(), 120);
    EXPECT_TRUE(Conductor::bpmChangeMap.empty());
    stepTo(*ed, nth<FlxUINumericStepper>(*ed, "Song", 1), 2.5);
    EXPECT_DOUBLE_EQ(ed->_song.get("speed").asFloat(), 2.5);

    // The sustain stepper and the inputs act on the selection.
    Dynamic note = parseJson("[100, 2, 0]"), event = parseJson(R"([200, -1, "Hey!", "BF", ""])");
    ed->sectionNotes(0).push(note);
    // The two kinds of entry share one array. A note is [time, lane, sustain], an event is [time,
    // -1, name, value 1, value 2], so index 2 means something different in each.
    ed->sectionNotes(0).push(event);
    ed->curSelectedNote = note;
    stepTo(*ed, ed->stepperSusLength, 150);
    EXPECT_DOUBLE_EQ(note.at(2).asFloat(), 150);
    typeInto(*ed, ed->value1InputText, "x");
    EXPECT_EQ(talvi::toJsonCompact(note), "[100,2,150]") << "values act on events only";
    typeInto(*ed, ed->strumTimeInputText, "abc");
    // Text without a number in it counts as 0, so the note moves to the very start.
    EXPECT_DOUBLE_EQ(note.at(0).asFloat(), 0);
    ed->curSelectedNote = event;
    // Index 2 of an event is its name, so a sustain written there would destroy it.
    stepTo(*ed, ed->stepperSusLength, 150);
    EXPECT_DOUBLE_EQ(ed->stepperSusLength->getValue(), 0) << "an event has no sustain: the stepper resets";
    typeInto(*ed, ed->value1InputText, "GF");
    typeInto(*ed, ed->value2InputText, "2");
    // Only the leading number is read: "250.5ms" gives 250.5 and the unit is ignored.
    typeInto(*ed, ed->strumTimeInputText, "250.5ms");
    EXPECT_EQ(talvi::toJsonCompact(event), R"([250.5,-1,"Hey!","GF","2"])");
    // With nothing selected, typing a time must do no harm. The splash field still works, as it
    // edits the song and not an entry.
    ed->curSelectedNote = Dynamic();
    typeInto(*ed, ed->strumTimeInputText, "9");
    typeInto(*ed, ed->noteSplashesInputText, "mySplash");
    EXPECT_EQ(ed->_song.get("splashSkin").asString(), "mySplash");
    // Drop-down clicks and unnamed steppers change nothing here.
    std::string before = talvi::toJsonCompact(ed->_song);
    // Snapshots of the whole chart as JSON are compared, so a stray edit to any field would show.
    ed->getEvent(FlxUIDropDownMenuCustom::CLICK_EVENT, ed->noteTypeDropDown, Dynamic("3"));
    stepTo(*ed, ed->metronomeStepper, 200);
    EXPECT_EQ(talvi::toJsonCompact(ed->_song), before);
}

TEST_F(ChartEditorTest, NoteAndEventPagesShowTheSelection) {
    auto ed = open();
    // The fourth element holds the note's type. One entry has a name the list knows, the other a
    // bare number.
    Dynamic typed = parseJson(R"([10, 1, 300, "Hurt Note"])"), odd = parseJson("[20, 1, 0, 5]");
    ed->curSelectedNote = typed;
    ed->updateNoteUI();
    // The name is looked up for its number, and the drop-down, currentType, sustain and time
    // fields all follow from the selected entry.
    EXPECT_EQ(ed->noteTypeDropDown->getSelectedLabel(), "3. Hurt Note");
    EXPECT_EQ(ed->currentType, 3);
    EXPECT_DOUBLE_EQ(ed->stepperSusLength->getValue(), 300);
    EXPECT_EQ(ed->strumTimeInputText->getText(), "10");
    ed->curSelectedNote = odd;
    ed->updateNoteUI();
    EXPECT_EQ(ed->currentType, 0) << "a number is no type name";
    EXPECT_EQ(ed->noteTypeDropDown->getSelectedLabel(), "");
    // Choosing a type sets the selected note's name; an event keeps its own.
    ed->noteTypeDropDown->callback("6");
    EXPECT_EQ(odd.at(3).asString(), "Shoot Note");
    // The callback gets the entry's index as text. Text that is no number falls back to 0, the
    // untyped note.
    ed->noteTypeDropDown->callback("x");
    EXPECT_EQ(ed->currentType, 0);

    // Lane -1 marks an event, so the Events page is filled this time, with the description taken
    // from the matching row of eventStuff.
    Dynamic event = parseJson(R"([30, -1, "Change Character", "BF", "pico"])");
    ed->curSelectedNote = event;
    ed->updateNoteUI();
    EXPECT_EQ(ed->eventDropDown->getSelectedLabel(), "Change Character");
    EXPECT_EQ(ed->descText->text(), ed->eventStuff[12][1]);
    EXPECT_EQ(ed->value2InputText->getText(), "pico");
    // An event's name isn't a note type, so picking a type must leave the entry as it was.
    ed->noteTypeDropDown->callback("2");
    EXPECT_EQ(event.at(2).asString(), "Change Character");
    ed->eventDropDown->callback("1");
    EXPECT_EQ(event.at(2).asString(), "Hey!");
    EXPECT_EQ(ed->descText->text(), ed->eventStuff[1][1]);
    // The local handle still holds the event after the selection is dropped, which lets the last
    // line prove that the callback reached nothing.
    ed->curSelectedNote = Dynamic();
    ed->eventDropDown->callback("3");
    EXPECT_EQ(event.at(2).asString(), "Hey!");
}

TEST_F(ChartEditorTest, SectionButtonsCopyPasteSwapAndRepeat) {
    PlayState::SONG = chart("Tutorial", 150, 4);
    auto ed = open();
    // Before any copy: nothing pasted.
    ed->pasteSection();
    EXPECT_TRUE(traced("nothing has been copied"));
    // The note sits in lane 1 and the event in lane -1, so each step below shows how both kinds
    // are treated.
    Dynamic note = parseJson("[100, 1, 0]"), event = parseJson(R"([200, -1, "Hey!", "BF", "x"])");
    ed->sectionNotes(0).push(note);
    ed->sectionNotes(0).push(event);
    ed->copySection();
    EXPECT_TRUE(ed->notesCopied.at(0).sameRef(note)) << "the buffer shares the entries";
    // Changed after the copy on purpose: the buffer shares the entry, so the pasted note must
    // carry the 50 as well.
    note.set(size_t(2), Dynamic(50.0));
    ed->changeSection(2);
    ed->pasteSection();
    // 2 sections × 16 steps × 100 ms.
    EXPECT_EQ(talvi::toJsonCompact(entries(*ed, 2)), R"([[3300,1,50],[3400,-1,"Hey!","BF","x"]])");
    EXPECT_TRUE(traced("Time to add: 3200"));

    ed->swapSection();
    // Swapping moves a lane by four within the eight, so 1 becomes 5 and a second swap brings it
    // back. The event keeps its -1.
    EXPECT_EQ(talvi::toJsonCompact(entries(*ed, 2)), R"([[3300,5,50],[3400,-1,"Hey!","BF","x"]])");
    ed->swapSection();
    EXPECT_EQ(entries(*ed, 2).at(0).at(1).asInt(), 1);

    // Copy last section: offset 1 repeats the previous section, the fifth element for events only.
    ed->changeSection(3);
    ed->copyLastSection(1);
    // One section back is 16 steps of 100 ms, so 1600 is added: 3300 becomes 4900 and 3400 becomes
    // 5000.
    EXPECT_EQ(talvi::toJsonCompact(entries(*ed, 3)), R"([[4900,1,50],[5000,-1,"Hey!","BF","x"]])");
    // Offset 0 copies what was there when it began, once.
    ed->copyLastSection(0);
    // Source and target are the same section here, so the array grows while it is being copied.
    // Two entries must become four; a loop that followed the growing array would never end.
    EXPECT_EQ(entries(*ed, 3).size(), 4u);
    // A source or a target the chart lacks: nothing.
    std::string before = talvi::toJsonCompact(ed->_song);
    // Offsets count back from the current section 3, so 9 asks for section -6 and -2 for section
    // 5.
    ed->copyLastSection(9);
    ed->copyLastSection(-2);
    EXPECT_EQ(talvi::toJsonCompact(ed->_song), before);
    EXPECT_TRUE(traced("the chart has no section"));

    // Clear drops the selection with the entries.
    ed->curSelectedNote = entries(*ed, 3).at(0);
    ed->clearSection();
    EXPECT_EQ(entries(*ed, 3).size(), 0u);
    // A selection left behind would point at an entry that is no longer in the chart, and the Note
    // page would go on editing it.
    EXPECT_TRUE(ed->curSelectedNote.isNull());
}

TEST_F(ChartEditorTest, SectionPageShowsTheSectionAndBuiltWithTheClockTempo) {
    Dynamic song = chart("Tutorial", 150, 2);
    // Handles into song, so the values set below reach the chart itself. Neither section gets a
    // changeBPM flag, and that sets the two tempo sources apart.
    Dynamic first = song.get("notes").at(0), second = song.get("notes").at(1);
    first.set("bpm", 90.0);
    second.set("bpm", 95.0);
    second.set("lengthInSteps", 12);
    PlayState::SONG = song;
    ChartingState::lastSong = "tutorial"; // the same song again: no section change at set-up
    auto ed = open();
    EXPECT_DOUBLE_EQ(ed->stepperSectionBPM->getValue(), 150) << "without Change BPM the clock's tempo";
    ed->changeSection(1);
    EXPECT_DOUBLE_EQ(ed->stepperSectionBPM->getValue(), 95) << "after a section change its own";
    EXPECT_DOUBLE_EQ(ed->stepperLength->getValue(), 12);
}

TEST_F(ChartEditorTest, ChartingSwitchesVortexMutesAndVolumes) {
    // 2000 lies above the metronome stepper's range, so the stepper starts at its top of 1500.
    // Further down, 0.5 is raised to the bottom value of 1.
    Dynamic song = chart("Tutorial", 2000, 2);
    PlayState::SONG = song;
    auto ed = open();
    EXPECT_DOUBLE_EQ(ed->metronomeStepper->getValue(), 1500);
    EXPECT_FALSE(ed->check_vortex->getChecked());
    // The type is checked first, so that a missing entry can't pass as false.
    EXPECT_TRUE(FlxG::save.data.get("vortex").isBool()) << "a first run stores false";
    EXPECT_FALSE(FlxG::save.data.get("vortex").asBool());
    tick(*ed, ed->check_vortex, true);
    EXPECT_TRUE(ChartingState::vortex);
    EXPECT_TRUE(FlxG::save.data.get("vortex").asBool());

    stepTo(*ed, ed->instVolume, 0.3);
    EXPECT_DOUBLE_EQ(FlxG::sound.music->getVolume(), 0.3);
    tick(*ed, ed->check_mute_inst, true);
    EXPECT_DOUBLE_EQ(FlxG::sound.music->getVolume(), 0);
    tick(*ed, ed->check_mute_inst, false);
    // Unmuting sets full volume and doesn't return to the stepper's 0.3, while the stepper goes on
    // showing 0.3.
    EXPECT_DOUBLE_EQ(FlxG::sound.music->getVolume(), 1);
    EXPECT_DOUBLE_EQ(ed->instVolume->getValue(), 0.3);

    // Another screen: the switch comes back from the slot.
    ChartingState::vortex = false;
    // The static flag was cleared just before, so a ticked box here can only come from the saved
    // value.
    auto again = open();
    EXPECT_TRUE(again->check_vortex->getChecked());
    EXPECT_TRUE(ChartingState::vortex);
    // Set on the shared song before the third screen opens, as the stepper takes its start value
    // at set-up.
    PlayState::SONG.set("bpm", 0.5);
    auto third = open();
    EXPECT_DOUBLE_EQ(third->metronomeStepper->getValue(), 1);
}

TEST_F(ChartEditorTest, WaveformUsesThePlayedBuffersAndClearsOnce) {
    PlayState::SONG = chart("Tutorial", 100, 3);
    auto ed = open();
    ASSERT_TRUE(ed->audioBuffers[0]);
    // Compares the pointers and not the samples: both sides must hold the very same buffer.
    EXPECT_EQ(ed->audioBuffers[0], FlxG::sound.music->buffer()) << "decoded once, for playback and drawing";
    EXPECT_EQ(ed->audioBuffers[1], ed->vocals->buffer());
    auto canvas = std::dynamic_pointer_cast<editors::WaveformCanvas>(ed->waveformSprite);
    // The sprite is held under a more general type. The lambda below uses the canvas unchecked, so
    // a failed cast has to end the test here.
    ASSERT_TRUE(canvas);
    // Counts rows with at least one pixel in the bar colour. The break leaves a row at its first
    // hit, so a wide bar still counts as one.
    auto blueRows = [&] {
        int n = 0;
        for (int y = 0; y < canvas->canvasHeight(); ++y)
            for (int x = 0; x < canvas->canvasWidth(); ++x)
                if (canvas->pixel(x, y) == editors::WaveformCanvas::BAR) {
                    ++n;
                    break;
                }
        return n;
    };
    EXPECT_EQ(blueRows(), 0);
    ed->changeSection(1);
    tick(*ed, ed->waveformUseInstrumental, true);
    // Choosing the source and switching the drawing on are separate boxes, and the source alone
    // must draw nothing.
    EXPECT_EQ(blueRows(), 0) << "not before the waveform is switched on";
    tick(*ed, ed->waveformEnabled, true);
    // Eight lanes of 40 px, without the column to their left.
    EXPECT_EQ(canvas->canvasWidth(), 320);
    EXPECT_EQ(canvas->canvasHeight(), int(ed->gridBG->height));
    EXPECT_GT(blueRows(), 100);
    // Without the vocals buffer: the surface is wiped and stays blank.
    tick(*ed, ed->waveformUseInstrumental, false);
    // Takes the buffer away by hand, with the instrumental already unticked, so the redraw has no
    // samples to use and must still wipe the old bars.
    ed->audioBuffers[1] = nullptr;
    ed->updateWaveform();
    EXPECT_EQ(blueRows(), 0);
    ed->curZoom = 7; // 24x: 30 720 rows
    // A section is 640 px high at 1x and 15 360 px at 24x; the 30 720 rows are two of them.
    ed->updateZoom();
    tick(*ed, ed->waveformUseInstrumental, true);
    EXPECT_EQ(canvas->canvasHeight(), int(ed->gridBG->height));
    EXPECT_GT(blueRows(), 700);
    game().frame(); // draws the rows in view only
}
