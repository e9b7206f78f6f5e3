// The week editor's free-play page: each song's icon and background colour, and the week's free-play flag.
#include "content/HealthIcon.h"
#include "content/WeekData.h"
#include "controls/Controls.h"
#include "editors/EditorFiles.h"
#include "editors/WeekEditorState.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/HostRules.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Clipboard.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUINumericStepper.h"
#include "engine/ui/FlxUITabMenu.h"
#include "menus/MenuImage.h"
#include "shell/Alphabet.h"
#include "shell/ClientPrefs.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

using talvi::Dynamic;

namespace {
// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
int roundHalfUp(double v) {
    return int(std::floor(v + 0.5));
}

// A song entry as the page reads it: [name, icon, [r, g, b]]; missing parts read as empty.
std::string element(const Dynamic& entry, size_t i) {
    // The tests run left to right, so the size is asked only of an array and the text only of an
    // element that exists and is a string.
    return entry.isArray() && i < entry.size() && entry.at(i).isString() ? entry.at(i).asString() : "";
}
} // namespace

// A week that is passed in replaces the blank record whole; nothing is merged. Fields it lacks
// stay missing, which is why the readers below test types before using a value.
WeekEditorFreeplayState::WeekEditorFreeplayState(std::optional<Dynamic> week) {
    weekFile = WeekData::createWeekFile();
    if (week) weekFile = *week;
}

WeekEditorFreeplayState::~WeekEditorFreeplayState() = default;

// Points into weekFile itself, so writes through the result change the record that gets saved or
// handed on. Null means no editable row: songs is not a list, curSelected lies outside it, or the
// entry is not a list. Fetch it again for each use rather than keeping it, since replacing the
// songs would leave it dangling.
Dynamic* WeekEditorFreeplayState::selectedSong() {
    Dynamic& songs = weekFile["songs"];
    if (!songs.isArray() || curSelected < 0 || size_t(curSelected) >= songs.size()) return nullptr;
    Dynamic& entry = songs[size_t(curSelected)];
    return entry.isArray() ? &entry : nullptr;
}

void WeekEditorFreeplayState::create() {
    bg = std::make_shared<FlxSprite>();
    talvi::loadImage(*bg, "menuDesat");
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    bg->color = 0xFFFFFFFF;
    add(bg);

    grpSongs = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpSongs);
    const Dynamic& songs = weekFile.get("songs");
    if (songs.isArray())
        for (size_t i = 0; i < songs.size(); ++i) {
            // Rows start 70 pixels apart, so the third song (i = 2) begins at y = 170.
            auto text =
                std::make_shared<Alphabet>(0, 30 + 70.0 * double(i), element(songs.at(i), 0), true, false);
            text->isMenuItem = true;
            text->targetY = double(i);
            grpSongs->add(text);
            auto icon = std::make_shared<HealthIcon>(element(songs.at(i), 1), false);
            icon->sprTracker = text;
            // Every song adds one row and one icon, even when its entry is malformed, so an index
            // into iconArray is also an index into songs. changeSelection and getEvent rely on
            // that match.
            iconArray.push_back(icon);
            add(icon);
        }
    // The box has to exist before the first changeSelection, which writes into the steppers and
    // the icon field that addFreeplayUI creates.
    addEditorBox();
    changeSelection();
    MusicBeatState::create();
}

void WeekEditorFreeplayState::addEditorBox() {
    const double W = FlxG::width, H = FlxG::height;
    UI_box = std::make_shared<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Freeplay", "Freeplay"}},
                                            true);
    UI_box->resize(250, 200);
    UI_box->x = W - UI_box->width - 100;
    UI_box->y = H - UI_box->height - 60;
    UI_box->scrollFactor = {0, 0};
    addFreeplayUI();
    add(UI_box);

    auto bar = std::make_shared<FlxSprite>(0, 670);
    bar->makeGraphic(int(W), 50, 0xFF000000);
    bar->alpha = 0.6;
    add(bar);
    auto button = [this](const std::string& label, double shift, std::function<void()> onClick) {
        auto b = std::make_shared<FlxButton>(0, 685, label, std::move(onClick));
        b->screenCenter(FlxAxes::X);
        b->x += shift;
        add(b);
    };
    button("Load Week", -120, [] { WeekEditorState::loadWeek(); });
    // The record goes along as it stands in memory, so edits not yet saved to a file reach the
    // story page.
    button("Story Mode", 0,
           [this] { switchState(makeState<WeekEditorState>(std::optional<Dynamic>(weekFile))); });
    button("Save Week", 120, [this] { WeekEditorState::saveWeek(weekFile); });
}

void WeekEditorFreeplayState::addFreeplayUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Freeplay";
    // Steps of 20 from a starting 255, held between 0 and 255 with no decimals.
    auto stepper = [](double x) { return std::make_shared<FlxUINumericStepper>(x, 40, 20, 255, 0, 255, 0); };
    bgColorStepperR = stepper(10);
    bgColorStepperG = stepper(80);
    bgColorStepperB = stepper(150);
    auto copy = std::make_shared<FlxButton>(10, bgColorStepperR->y + 25, "Copy Color", [this] {
        // Copies the tint on screen, not the song's stored list. A tint of 0xFF804020 becomes
        // "128,64,32", the form parseColor reads back.
        uint32_t c = bg->color;
        talvi::ClipboardService::current().setText(std::to_string((c >> 16) & 0xFF) + "," +
                                                   std::to_string((c >> 8) & 0xFF) + "," +
                                                   std::to_string(c & 0xFF));
    });
    auto paste = std::make_shared<FlxButton>(140, copy->y, "Paste Color", [this] {
        auto text = talvi::ClipboardService::current().getText();
        if (!text) return;
        auto colour = parseColor(*text);
        // Without an editable song the paste is dropped before any stepper moves, so the controls
        // never show a colour that has no entry to go to.
        if (!colour || !selectedSong()) return;
        bgColorStepperR->setValue((*colour)[0]);
        bgColorStepperG->setValue((*colour)[1]);
        bgColorStepperB->setValue((*colour)[2]);
        updateBG();
    });
    iconInputText = std::make_shared<FlxUIInputText>(10, bgColorStepperR->y + 70, 100, "", 8);
    auto hide =
        std::make_shared<FlxUICheckBox>(10, iconInputText->y + 30, "", "", "Hide Week from Freeplay?", 100);
    const Dynamic& hidden = weekFile.get("hideFreeplay");
    // A missing or non-boolean flag shows as unticked, and the record gains the field only once
    // the box is clicked.
    hide->setChecked(hidden.isBool() && hidden.asBool());
    // The box stores this callback, so capturing it by shared pointer would make it own itself and
    // never be freed.
    hide->callback = [this, weak = std::weak_ptr<FlxUICheckBox>(hide)] {
        if (auto box = weak.lock()) weekFile.set("hideFreeplay", box->getChecked());
    };

    tab->add(std::make_shared<FlxText>(10, bgColorStepperR->y - 18, 0, "Selected background Color R/G/B:"));
    tab->add(std::make_shared<FlxText>(10, iconInputText->y - 18, 0, "Selected icon:"));
    tab->add(bgColorStepperR);
    tab->add(bgColorStepperG);
    tab->add(bgColorStepperB);
    tab->add(copy);
    tab->add(paste);
    tab->add(iconInputText);
    tab->add(hide);
    UI_box->addGroup(tab);
}

std::optional<std::array<int, 3>> WeekEditorFreeplayState::parseColor(const std::string& text) {
    std::vector<int> values;
    std::stringstream in(editors::trim(text));
    std::string piece;
    while (std::getline(in, piece, ',')) {
        // Bad numbers are mended rather than refused: "300,-20,x,7" gives 255, 20 and 0, with the
        // fourth value ignored.
        int v = talvi::parseInt(piece).value_or(0);
        values.push_back(std::min(std::abs(v), 255));
    }
    // A trailing comma adds no piece, so "1,2," counts as two values and yields nothing.
    if (values.size() < 3) return std::nullopt;
    return std::array<int, 3>{values[0], values[1], values[2]};
}

void WeekEditorFreeplayState::changeSelection(int change) {
    FlxG::sound.play(Paths::sound("scrollMenu"), 0.4);
    int count = int(iconArray.size());
    // A week without songs shows no rows, and nothing here touches its record.
    if (count == 0) return;
    // The sum may leave the list, as with -1 from the first row, so it is wrapped before anything
    // uses it as an index. A change of 0 just refreshes the current row, as create does.
    curSelected += change;
    curSelected = menukit::wrap(curSelected, count);
    for (auto& icon : iconArray)
        icon->alpha = 0.6;
    iconArray[size_t(curSelected)]->alpha = 1;
    Alphabet::highlightRows(*grpSongs, curSelected);
    Dynamic* entry = selectedSong();
    if (!entry) return;
    talvi::trace(entry->toString());
    iconInputText->setText(element(*entry, 1));
    const Dynamic& colour = entry->size() > 2 ? entry->at(2) : Dynamic::nullValue();
    if (!colour.isArray()) return; // an entry without a colour list gets none written
    // Channels absent from a short list count as 0, so [10, 20] is shown as 10, 20, 0.
    auto at = [&](size_t i) { return i < colour.size() ? colour.at(i).asFloat() : 0.0; };
    bgColorStepperR->setValue(roundHalfUp(at(0)));
    bgColorStepperG->setValue(roundHalfUp(at(1)));
    bgColorStepperB->setValue(roundHalfUp(at(2)));
    // Selecting a row also writes its colour back, normalised to three whole numbers: [1.5, 20] is
    // stored as [2, 20, 0]. This replaces the list that colour refers to, so colour must not be
    // read afterwards.
    updateBG();
}

// The steppers are the source here: their values go to the selected entry, if there is one, and to
// the background tint. Set all three before calling, or a mixed colour is stored.
void WeekEditorFreeplayState::updateBG() {
    Dynamic* entry = selectedSong();
    int r = roundHalfUp(bgColorStepperR->getValue()), g = roundHalfUp(bgColorStepperG->getValue()),
        b = roundHalfUp(bgColorStepperB->getValue());
    if (entry) {
        // Slot 2 must exist before it is set; an entry holding just a name is first padded to
        // three elements.
        while (entry->size() < 3)
            entry->push(Dynamic());
        entry->set(size_t(2), Dynamic::array({r, g, b}));
    }
    // Each channel is clamped before shifting so that it cannot spill into its neighbour; 255,
    // 128, 0 packs to 0xFFFF8000.
    auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    bg->color = 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

void WeekEditorFreeplayState::getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender,
                                       const Dynamic&, const std::vector<Dynamic>&) {
    // The event id is shared by all widgets of a kind, so the sender decides which one changed.
    // Typed text goes to slot 1 of the entry and straight to the row's icon.
    if (id == FlxUIInputText::CHANGE_EVENT && sender == iconInputText) {
        Dynamic* entry = selectedSong();
        if (!entry) return;
        while (entry->size() < 2)
            entry->push(Dynamic());
        entry->set(size_t(1), iconInputText->getText());
        iconArray[size_t(curSelected)]->changeIcon(iconInputText->getText());
    } else if (id == FlxUINumericStepper::CHANGE_EVENT &&
               (sender == bgColorStepperR || sender == bgColorStepperG || sender == bgColorStepperB)) {
        if (selectedSong()) updateBG();
    }
}

void WeekEditorFreeplayState::update(double elapsed) {
    if (WeekEditorState::loadedWeek) {
        MusicBeatState::update(elapsed);
        skipNextTransIn = skipNextTransOut = true;
        auto week = *WeekEditorState::loadedWeek;
        // Emptied before the switch; otherwise the new page would find the same week on its first
        // update and rebuild itself again and again. A fresh page is needed because rows and icons
        // are built only in create.
        WeekEditorState::loadedWeek.reset();
        switchState(makeState<WeekEditorFreeplayState>(std::optional<Dynamic>(week)));
        return;
    }
    // While the icon field has the keyboard, typed keys must neither leave the page nor move the
    // selection.
    if (!editors::typingGuard({&iconInputText, 1})) {
        if (FlxG::keys.justPressed(FlxKey::ESCAPE)) editors::leaveToEditorMenu();
        if (auto controls = get_controls()) {
            if (controls->UI_UP_P()) changeSelection(-1);
            if (controls->UI_DOWN_P()) changeSelection(1);
        }
    }
    MusicBeatState::update(elapsed);
}

// The default of 0 for change repeats the one in the class declaration, so the two must be altered
// together.
void WeekEditorFreeplayState::registerType(talvi::TypeBuilder<WeekEditorFreeplayState>& type) {
    using E = WeekEditorFreeplayState;
    type.name("WeekEditorFreeplayState")
        .constructor<>()
        .field("weekFile", &E::weekFile)
        .field("curSelected", &E::curSelected)
        .method("changeSelection", &E::changeSelection, talvi::args("change"), talvi::defaults(0))
        .method("updateBG", &E::updateBG);
}
