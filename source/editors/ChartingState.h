#pragma once
// Thin on purpose: notes include this header for the editor's statics. It holds the statics and the
// fields scripts reach; the editor's widgets, grid and play-test parts are forward declared and held
// by pointer, and live in ChartingState*.cpp. Include nothing heavy here (no Character.h, no script
// host, no stage headers): tests/game/shell/ThinHeadersTest.cpp checks.
//
// The screen's parts: ChartingState.cpp (tables, set-up), ChartingStateAudio.cpp (the two tracks),
// ChartingStateGrid.cpp (geometry, sections, zoom, the grid layer), ChartingStateDisplay.cpp (the
// sprites of a section), ChartingStateEdit.cpp (editing), ChartingStateUpdate.cpp (the frame loop),
// ChartingStateTabs.cpp, ChartingStateWaveform.cpp and ChartingStateFiles.cpp (tabs, waveform and files);
// the rules are pure functions in ChartingStateRules.h.
#include "engine/dyn/Dynamic.h"
#include "shell/MusicBeatState.h"

#include "engine/display/GraphicSource.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class AttachedSprite;
class FileReference;
class FlxGraphic;
class FlxObject;
class FlxSound;
class FlxSprite;
class FlxText;
class FlxTimer;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;
class Note;
class StrumNote;
namespace talvi {
struct SoundBuffer;
}
namespace editors {
class AttachedFlxText;
}

// The chart editor: edits PlayState::SONG in place, one section at a time on a grid.
class ChartingState : public MusicBeatState {
    TALVI_REFLECT(ChartingState, MusicBeatState)
  public:
    template <class T> using Ptr = std::shared_ptr<T>;
    template <class T> using Group = std::shared_ptr<FlxTypedGroup<T>>;

    static std::vector<std::string> noteTypeList;
    static constexpr int GRID_SIZE = 40;
    static std::string lastSong;
    static int curSection;
    static int curQuant;
    static bool vortex;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    ChartingState(talvi::Dynamic transIn = {}, talvi::Dynamic transOut = {});
    ~ChartingState() override;

    std::map<int, std::string> noteTypeIntMap;
    std::map<std::string, int> noteTypeMap;
    std::vector<std::array<std::string, 2>> eventStuff;
    Ptr<FileReference> _file;
    Ptr<FlxUITabMenu> UI_box;
    Ptr<FlxText> bpmTxt;
    Ptr<FlxObject> camPos;
    Ptr<FlxSprite> strumLine;
    Ptr<AttachedSprite> quant;
    Group<StrumNote> strumLineNotes;
    int CAM_OFFSET = 360;
    Ptr<FlxSprite> dummyArrow;
    Group<FlxSprite> curRenderedSustains;
    Group<Note> curRenderedNotes;
    Group<FlxText> curRenderedNoteType;
    Group<FlxSprite> nextRenderedSustains;
    Group<Note> nextRenderedNotes;
    Ptr<FlxSprite> gridBG;
    int gridMult = 2;
    talvi::Dynamic _song;
    talvi::Dynamic curSelectedNote;
    double tempBpm = 0;
    Ptr<FlxSound> vocals;
    Ptr<HealthIcon> leftIcon;
    Ptr<HealthIcon> rightIcon;
    Ptr<FlxUIInputText> value1InputText;
    Ptr<FlxUIInputText> value2InputText;
    std::string currentSongName;
    Ptr<FlxText> zoomTxt;
    int curZoom = 1;
    std::vector<double> zoomList;
    std::vector<Ptr<FlxUIInputText>> blockPressWhileTypingOn;
    std::vector<Ptr<FlxUIDropDownMenuCustom>> blockPressWhileScrolling;
    Ptr<FlxSprite> waveformSprite;
    Group<FlxSprite> gridLayer;
    std::vector<double> quants;
    std::string text;
    Ptr<FlxUICheckBox> check_mute_inst;
    Ptr<FlxUICheckBox> check_vortex;
    Ptr<FlxUICheckBox> playSoundBf;
    Ptr<FlxUICheckBox> playSoundDad;
    Ptr<FlxUIInputText> UI_songTitle;
    Ptr<FlxUIInputText> noteSkinInputText;
    Ptr<FlxUIInputText> noteSplashesInputText;
    Ptr<FlxUIDropDownMenuCustom> stageDropDown;
    Ptr<FlxUINumericStepper> stepperLength;
    Ptr<FlxUICheckBox> check_mustHitSection;
    Ptr<FlxUICheckBox> check_gfSection;
    Ptr<FlxUICheckBox> check_changeBPM;
    Ptr<FlxUINumericStepper> stepperSectionBPM;
    Ptr<FlxUICheckBox> check_altAnim;
    int sectionToCopy = 0;
    talvi::Dynamic notesCopied;
    Ptr<FlxUINumericStepper> stepperSusLength;
    Ptr<FlxUIInputText> strumTimeInputText;
    Ptr<FlxUIDropDownMenuCustom> noteTypeDropDown;
    int currentType = 0;
    Ptr<FlxUIDropDownMenuCustom> eventDropDown;
    Ptr<FlxText> descText;
    Ptr<FlxUICheckBox> metronome;
    Ptr<FlxUINumericStepper> metronomeStepper;
    Ptr<FlxUINumericStepper> metronomeOffsetStepper;
    Ptr<FlxUICheckBox> disableAutoScrolling;
    Ptr<FlxUICheckBox> waveformEnabled;
    Ptr<FlxUICheckBox> waveformUseInstrumental;
    Ptr<FlxUINumericStepper> instVolume;
    Ptr<FlxUINumericStepper> voicesVolume;
    double lastConductorPos = 0;
    double colorSine = 0;
    bool waveformPrinted = true;
    std::array<Ptr<const talvi::SoundBuffer>, 2> audioBuffers;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender, const talvi::Dynamic& data,
                  const std::vector<talvi::Dynamic>& params = {}) override;

    // Audio.
    void loadSong();
    void generateSong();
    // Grid geometry and sections.
    double getStrumTime(double y, bool doZoomCalc = true);
    double getYfromStrum(double strumTime, bool doZoomCalc = true);
    double sectionStartTime(int add = 0);
    int recalculateSteps(double add = 0);
    void changeSection(int sec = 0, bool updateMusic = true);
    void resetSection(bool songBeginning = false);
    void updateZoom();
    void reloadGridLayer();
    // Display.
    void updateGrid();
    Ptr<Note> setupNoteData(talvi::Dynamic& entry, bool isNextSection);
    Ptr<FlxSprite> setupSusNote(const Ptr<Note>& note);
    void updateHeads();
    std::string loadHealthIconFromCharacter(const std::string& name);
    // Editing.
    void addNote(std::optional<double> strum = {}, std::optional<int> data = {},
                 std::optional<int> type = {});
    void deleteNote(const Ptr<Note>& note);
    void selectNote(const Ptr<Note>& note);
    void changeNoteSustain(double value);
    void doANoteThing(double cs, int d, int style);
    void addSection(int lengthInSteps = 16);
    void clearEvents();
    void clearSong();
    talvi::Dynamic getNotes();
    // The left mouse button's rule: delete or select what lies under the mouse, else add.
    void clickGrid();
    // Tabs, waveform and files.
    void addSongUI();
    void addSectionUI();
    void addNoteUI();
    void addEventsUI();
    void addChartingUI();
    void updateSectionUI();
    void updateNoteUI();
    void loadAudioBuffer();
    void updateWaveform();
    void autosaveSong();
    // Files: the chart and events files through the save dialog, the chart reloaded by song name.
    void saveLevel();
    void saveEvents();
    void loadJson(const std::string& song);
    void loadLevel();
    void onSaveComplete();
    void onSaveCancel();
    void onSaveError();
    // The Song tab's buttons.
    void reloadAudio();
    void reloadJson();
    void loadAutosave();
    void loadEvents();
    void clearNotes();
    // The Section tab's buttons.
    void copySection();
    void pasteSection();
    void clearSection();
    void swapSection();
    void copyLastSection(int offset);
    // One line of text at the bottom left for four seconds, and in the trace.
    void showMessage(const std::string& message);
    Ptr<FlxText> statusText;
    std::string statusMessage; // the line shown last

    // The section record shown, or null when the chart holds none there (or not a record).
    talvi::Dynamic section(int index) const;
    // Its entries (null when it has none as a list).
    talvi::Dynamic sectionNotes(int index) const;
    int sectionCount() const;
    double zoom() const;
    // True when the instrumental is the silent stand-in (the song has no instrumental file).
    bool silentInstrumental() const { return standInSections_ >= 0; }

  private:
    void endOfMusic();
    void setMusicTime(double ms);
    double musicTime() const;
    void syncVocals();
    void keepMusicInRange();
    void placeStrumLine();
    void growStandIn();
    void traceBadEntry(const talvi::Dynamic& entry, int sectionIndex);
    bool updateKeys(double elapsed);
    void playTicks(double elapsed);
    void leaveTo(bool playTest);

    int standInSections_ = -1;        // sections the silent instrumental covers; -1: a real one plays
    double standInBpm_ = 0;           // the song tempo it was made for
    bool left_ = false;               // the screen has asked for the switch; the rest of the frame waits
    bool bpmTraced_ = false;          // the shown-section tempo line written for this section
    std::set<std::string> tracedBad_; // malformed records already named in the trace
    // Labels kept from one refresh to the next, so a label's text is laid out and drawn once.
    std::vector<Ptr<editors::AttachedFlxText>> eventLabels_, typeLabels_;
    Ptr<editors::AttachedFlxText> reuseLabel(std::vector<Ptr<editors::AttachedFlxText>>& pool, size_t index,
                                             const std::string& text, bool event);
    Ptr<FlxGraphic> gridTile_; // one period of the checkerboard, made once
    void saveText(const std::string& text, const std::string& fileName);
    std::string savingName_;                   // the file the open save dialog was offered
    std::shared_ptr<FlxTimer> statusTimer_;    // hides the status line
    Ptr<FlxUINumericStepper> copyLastStepper_; // the offset of "Copy last section"
    // Start times of the shown and the next section while a refresh runs (each is a walk of the chart).
    std::optional<std::array<double, 2>> refreshStarts_;
    talvi::GraphicSource eventImage_;
    bool eventImageLoaded_ = false;
};
