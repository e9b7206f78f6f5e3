/*
 * Edits one week record, weekFile, beside a mock-up of its story menu page. Widget events write to
 * the record through getEvent() and the checkbox callbacks, which then refresh just the part that
 * changed; reloadAllShit() goes the other way and fills the widgets and the page from the record.
 * A loaded file travels through the static loadedWeek, which update() takes over on a later pass.
 * The file name is not part of the record but lives in the static weekFileName, used for saving,
 * the title image and the presence text.
 */
#include "editors/WeekEditorState.h"

#include "content/WeekData.h"
#include "editors/EditorFiles.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGroup.h"
#include "engine/display/FlxText.h"
#include "engine/dyn/Json.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/AlertService.h"
#include "engine/sys/FileReference.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "engine/ui/FlxButton.h"
#include "engine/ui/FlxUI.h"
#include "engine/ui/FlxUICheckBox.h"
#include "engine/ui/FlxUIInputText.h"
#include "engine/ui/FlxUITabMenu.h"
#include "menus/MenuCharacter.h"
#include "menus/MenuItem.h"
#include "menus/TitleState.h"
#include "shell/ClientPrefs.h"
#include "shell/DiscordClient.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cctype>
#include <sstream>

using talvi::Dynamic;

// Static, so the name outlasts a single editor state. The constructor sets it back only when it is
// given no week.
std::string WeekEditorState::weekFileName = "week1";
// A mailbox between the file dialog and the running editor: takeLoadedFile() fills it and update()
// empties it.
std::optional<Dynamic> WeekEditorState::loadedWeek;
std::shared_ptr<FileReference> WeekEditorState::_file;

namespace {
// Works on its own copy of the string. The unsigned char parameter keeps toupper defined for
// non-ASCII bytes.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// A record lacking a text shows it empty.
std::string textOf(const Dynamic& record, const char* key) {
    const Dynamic& v = record.get(key);
    return v.isString() ? v.asString() : "";
}

// Gives an empty name for a missing list, a short one or an entry that is no string, so callers
// can ask for slots 0 to 2 of any record.
std::string characterAt(const Dynamic& week, size_t i) {
    const Dynamic& chars = week.get("weekCharacters");
    return chars.isArray() && i < chars.size() && chars.at(i).isString() ? chars.at(i).asString() : "";
}

// An image counts when a mod holds it or the asset it names is there.
bool imageExists(const std::string& key) {
    if (talvi::files::exists(Paths::modFolders("images/" + key + ".png"))) return true;
    return talvi::files::exists(Paths::getPath("images/" + key + ".png", "IMAGE"));
}
} // namespace

// Static, with a callback that knows no instance; this is why the result goes into loadedWeek
// instead of straight into a weekFile.
void WeekEditorState::loadWeek() {
    editors::openJsonDialog(_file, takeLoadedFile, "weeks");
}

// Both static values change only after the file has parsed and passed the check, so a rejected
// file leaves name and record alone.
void WeekEditorState::takeLoadedFile(const std::string& fileName, const std::string& text) {
    auto read = editors::parseLoadedFile(fileName, text);
    if (!read) return;
    // The characters and the week name mark a file as a week. Other fields may be absent, as the
    // readers of the record supply fallbacks.
    if (!read->isObject() || read->get("weekCharacters").isNull() || read->get("weekName").isNull()) {
        talvi::AlertService::current().alert("Error", fileName + " is not a week file");
        return;
    }
    weekFileName = editors::loadedName(fileName);
    talvi::trace("Successfully loaded file: " + weekFileName);
    loadedWeek = *read;
}

// The record is a parameter, but the suggested file name comes from the shared weekFileName.
void WeekEditorState::saveWeek(const Dynamic& weekFile) {
    editors::saveDialog(_file, talvi::toJsonPretty(weekFile), weekFileName + ".json", "weeks");
}

// A given week replaces the default record and keeps the current weekFileName, so a record handed
// in by another state stays paired with its name. Without one, both start afresh.
WeekEditorState::WeekEditorState(std::optional<Dynamic> week) {
    weekFile = WeekData::createWeekFile();
    if (week)
        weekFile = *week;
    else
        weekFileName = "week1";
}

WeekEditorState::~WeekEditorState() = default;

void WeekEditorState::create() {
    const double W = FlxG::width;
    txtWeekTitle = std::make_shared<FlxText>(W * 0.7, 10, 0, "", 32);
    txtWeekTitle->setFormat("VCR OSD Mono", 32, 0xFFFFFFFF, FlxTextAlign::RIGHT);
    txtWeekTitle->alpha = 0.7;

    auto ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");
    auto band = std::make_shared<FlxSprite>(0, 56);
    band->makeGraphic(int(W), 386, 0xFFF9CF51);
    bgSprite = std::make_shared<FlxSprite>(0, 56);
    bgSprite->antialiasing = ClientPrefs::globalAntialiasing;

    // Begins at y 452, which is 56 + 396, and is then lowered by its own height plus 20.
    weekThing = std::make_shared<MenuItem>(0, bgSprite->y + 396, weekFileName);
    weekThing->y += weekThing->height + 20;
    weekThing->antialiasing = ClientPrefs::globalAntialiasing;
    add(weekThing);

    auto blackBar = std::make_shared<FlxSprite>();
    blackBar->makeGraphic(int(W), 56, 0xFF000000);
    add(blackBar);

    // Created early but added only after the band and the background, so the characters are drawn
    // in front of both.
    grpWeekCharacters = std::make_shared<FlxTypedGroup<MenuCharacter>>();

    lock = std::make_shared<FlxSprite>();
    lock->setFrames(ui);
    lock->animation.addByPrefix("lock", "lock");
    lock->animation.play("lock");
    lock->antialiasing = ClientPrefs::globalAntialiasing;
    add(lock);

    missingFileText = std::make_shared<FlxText>(0, 0, W, "");
    menukit::textStyle(*missingFileText, 24, FlxTextAlign::CENTER);
    missingFileText->setBorderSize(2);
    missingFileText->visible = false;
    add(missingFileText);

    for (size_t i = 0; i < 3; ++i) {
        auto c = std::make_shared<MenuCharacter>(W * 0.25 * double(1 + i) - 150, characterAt(weekFile, i));
        c->y += 70;
        grpWeekCharacters->add(c);
    }
    // Lies behind bgSprite and covers the same area, so this plain colour shows when the week has
    // no background picture.
    add(band);
    add(bgSprite);
    add(grpWeekCharacters);

    auto tracks = std::make_shared<FlxSprite>(W * 0.07, bgSprite->y + 435);
    tracks->loadGraphic(Paths::image("Menu_Tracks"));
    tracks->antialiasing = ClientPrefs::globalAntialiasing;
    add(tracks);
    txtTracklist = std::make_shared<FlxText>(W * 0.05, tracks->y + 60, 0, "", 32);
    menukit::textStyle(*txtTracklist, 32, FlxTextAlign::CENTER, 0xFFE55777, false);
    add(txtTracklist);
    add(txtWeekTitle);

    // Must come before reloadAllShit(), which writes into the inputs and checkboxes made here. The
    // sprites and texts it refreshes have been created above.
    addEditorBox();
    reloadAllShit();
    FlxG::mouse.setVisible(true);
    MusicBeatState::create();
}

void WeekEditorState::addEditorBox() {
    const double W = FlxG::width, H = FlxG::height;
    UI_box = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::Tab>{{"Week", "Week"}, {"Lock", "Lock"}}, true);
    UI_box->resize(250, 375);
    // Uses the size just set: on a 1280 by 720 screen the box sits at 1030, 345, flush with the
    // lower right corner.
    UI_box->x = W - UI_box->width;
    UI_box->y = H - UI_box->height;
    UI_box->scrollFactor = {0, 0};
    addWeekUI();
    addLockUI();
    // Chosen once both groups are in the box, so the Week page is the one in front at the start.
    UI_box->setSelectedTabId("Week");
    add(UI_box);

    auto load = std::make_shared<FlxButton>(0, 650, "Load Week", [] { loadWeek(); });
    load->screenCenter(FlxAxes::X);
    load->x -= 120;
    add(load);
    // Hands the current record to the freeplay editor, so edits made here go along with the
    // switch.
    auto freeplay = std::make_shared<FlxButton>(0, 650, "Freeplay", [this] {
        switchState(makeState<WeekEditorFreeplayState>(std::optional<Dynamic>(weekFile)));
    });
    freeplay->screenCenter(FlxAxes::X);
    add(freeplay);
    // weekFile is read when the button is clicked, so the file holds the edits made up to then.
    auto save = std::make_shared<FlxButton>(0, 650, "Save Week", [this] { saveWeek(weekFile); });
    save->screenCenter(FlxAxes::X);
    save->x += 120;
    add(save);
}

void WeekEditorState::addWeekUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Week";
    // Creates an input and puts it on the typing list in one step, so the Escape shortcut in
    // update() respects it. The inputs start empty; reloadAllShit() fills them.
    auto input = [this](double x, double y, int width) {
        auto in = std::make_shared<FlxUIInputText>(x, y, width, "", 8);
        blockPressWhileTypingOn.push_back(in);
        return in;
    };
    // Each row is placed from the one above it: y runs 30, 70, 110, 170, 230, 270, and the
    // checkbox lands at 310. Moving one row shifts those below.
    songsInputText = input(10, 30, 200);
    opponentInputText = input(10, songsInputText->y + 40, 70);
    boyfriendInputText = input(opponentInputText->x + 75, opponentInputText->y, 70);
    girlfriendInputText = input(boyfriendInputText->x + 75, opponentInputText->y, 70);
    backgroundInputText = input(10, opponentInputText->y + 40, 120);
    displayNameInputText = input(10, backgroundInputText->y + 60, 200);
    weekNameInputText = input(10, displayNameInputText->y + 60, 150);
    weekFileInputText = input(10, weekNameInputText->y + 40, 100);
    hideCheckbox = std::make_shared<FlxUICheckBox>(10, weekFileInputText->y + 40, "", "",
                                                   "Hide Week from Story Mode?", 100);
    hideCheckbox->callback = [this] { weekFile.set("hideStoryMode", hideCheckbox->getChecked()); };

    auto label = [](const std::shared_ptr<FlxUIInputText>& in, const std::string& text) {
        return std::make_shared<FlxText>(in->x, in->y - 18, 0, text);
    };
    tab->add(label(songsInputText, "Songs:"));
    tab->add(label(opponentInputText, "Characters:"));
    tab->add(label(backgroundInputText, "Background Asset:"));
    tab->add(label(displayNameInputText, "Display Name:"));
    tab->add(label(weekNameInputText, "Week Name (for Reset Score Menu):"));
    tab->add(label(weekFileInputText, "Week File:"));
    for (const auto& in : {songsInputText, opponentInputText, boyfriendInputText, girlfriendInputText,
                           backgroundInputText, displayNameInputText, weekNameInputText, weekFileInputText})
        tab->add(in);
    tab->add(hideCheckbox);
    UI_box->addGroup(tab);
}

void WeekEditorState::addLockUI() {
    auto tab = std::make_shared<FlxUI>();
    tab->name = "Lock";
    lockedCheckbox = std::make_shared<FlxUICheckBox>(10, 30, "", "", "Week starts Locked", 100);
    lockedCheckbox->callback = [this] {
        // The record stores the opposite of the checkbox: ticking "Week starts Locked" writes
        // startUnlocked as false.
        weekFile.set("startUnlocked", !lockedCheckbox->getChecked());
        lock->visible = lockedCheckbox->getChecked();
    };
    weekBeforeInputText = std::make_shared<FlxUIInputText>(10, lockedCheckbox->y + 55, 100, "", 8);
    // Made without the helper of addWeekUI(), so it has to be put on the typing list by hand.
    blockPressWhileTypingOn.push_back(weekBeforeInputText);
    tab->add(std::make_shared<FlxText>(weekBeforeInputText->x, weekBeforeInputText->y - 28, 0,
                                       "Week File name of the Week you have\nto finish for Unlocking:"));
    tab->add(weekBeforeInputText);
    tab->add(lockedCheckbox);
    UI_box->addGroup(tab);
}

// Brings the song list in line with the comma-separated text. Entries are matched by position and
// not by name: renaming the first song keeps its second and third values, as in ["Fresh", "pico",
// colour] becoming ["Fresh2", "pico", colour].
void WeekEditorState::rebuildSongs(Dynamic& weekFile, const std::string& text) {
    std::vector<std::string> names;
    std::stringstream in(editors::trim(text));
    std::string piece;
    while (std::getline(in, piece, ','))
        names.push_back(editors::trim(piece));
    std::string trimmed = editors::trim(text);
    // getline yields no last piece after a closing comma, so "a,b," would give two names; the
    // empty third is added here. An empty text likewise gives one empty name, so the list has at
    // least one song.
    if (names.empty() || (!trimmed.empty() && trimmed.back() == ',')) names.emplace_back();

    if (!weekFile.get("songs").isArray()) weekFile.set("songs", Dynamic::array());
    Dynamic& songs = weekFile["songs"];
    // Surplus songs are dropped from the end; the entries in front keep their values.
    while (songs.size() > names.size())
        songs.arrayPtr()->pop_back();
    for (size_t i = 0; i < names.size(); ++i) {
        if (i < songs.size() && songs.at(i).isArray()) {
            Dynamic& entry = songs[i];
            // An empty entry needs a first element before its name can be set.
            while (entry.size() < 1)
                entry.push(Dynamic());
            entry.set(size_t(0), names[i]);
            // An entry without a second value gets the defaults: ["Fresh"] becomes ["Fresh",
            // "dad", [146, 113, 253]]. One that has a second value is left as it is.
            if (entry.size() < 2 || entry.at(1).isNull()) {
                while (entry.size() < 3)
                    entry.push(Dynamic());
                entry.set(size_t(1), "dad");
                entry.set(size_t(2), Dynamic::array({146, 113, 253}));
            }
        } else if (i < songs.size()) {
            // Something other than an array in this place is replaced by a complete entry.
            songs.set(i, Dynamic::array({names[i], "dad", Dynamic::array({146, 113, 253})}));
        } else {
            // Names are handled in order, so i equals the current size here and the new entry
            // lands at its own index.
            songs.push(Dynamic::array({names[i], "dad", Dynamic::array({146, 113, 253})}));
        }
    }
}

void WeekEditorState::getEvent(const std::string& id, const std::shared_ptr<FlxBasic>& sender, const Dynamic&,
                               const std::vector<Dynamic>&) {
    if (id != FlxUIInputText::CHANGE_EVENT) return;
    // Senders of another type give null and are ignored.
    auto in = std::dynamic_pointer_cast<FlxUIInputText>(sender);
    if (!in) return;
    std::string text = editors::trim(in->getText());
    if (in == weekFileInputText) {
        weekFileName = text;
        reloadWeekThing();
    } else if (in == opponentInputText || in == boyfriendInputText || in == girlfriendInputText) {
        // A change to one of the three rewrites the whole list, in slot order, so after an edit it
        // holds exactly three strings.
        weekFile.set("weekCharacters", Dynamic::array({editors::trim(opponentInputText->getText()),
                                                       editors::trim(boyfriendInputText->getText()),
                                                       editors::trim(girlfriendInputText->getText())}));
        updateText();
    } else if (in == backgroundInputText) {
        weekFile.set("weekBackground", text);
        reloadBG();
    } else if (in == displayNameInputText) {
        weekFile.set("storyName", text);
        updateText();
    } else if (in == weekNameInputText) {
        weekFile.set("weekName", text);
    } else if (in == songsInputText) {
        rebuildSongs(weekFile, in->getText());
        updateText();
    } else if (in == weekBeforeInputText) {
        weekFile.set("weekBefore", text);
    }
}

// Carries the whole record to the screen, widgets first and pictures after. The order matters for
// the title image, because reloadWeekThing() takes its name from weekFileInputText and not from
// the record.
void WeekEditorState::reloadAllShit() {
    std::string songs;
    const Dynamic& list = weekFile.get("songs");
    if (list.isArray())
        for (size_t i = 0; i < list.size(); ++i) {
            // The same separator that rebuildSongs() splits at; the space after the comma is
            // trimmed off again there.
            if (i > 0) songs += ", ";
            const Dynamic& entry = list.at(i);
            songs += entry.isArray() && !entry.empty() ? entry.at(0).asString() : "";
        }
    songsInputText->setText(songs);
    backgroundInputText->setText(textOf(weekFile, "weekBackground"));
    displayNameInputText->setText(textOf(weekFile, "storyName"));
    weekNameInputText->setText(textOf(weekFile, "weekName"));
    weekFileInputText->setText(weekFileName);
    opponentInputText->setText(characterAt(weekFile, 0));
    boyfriendInputText->setText(characterAt(weekFile, 1));
    girlfriendInputText->setText(characterAt(weekFile, 2));
    // A missing or non-boolean value counts as not hidden.
    hideCheckbox->setChecked(weekFile.get("hideStoryMode").isBool() &&
                             weekFile.get("hideStoryMode").asBool());
    weekBeforeInputText->setText(textOf(weekFile, "weekBefore"));
    const Dynamic& unlocked = weekFile.get("startUnlocked");
    // Here a missing value counts as locked, since only a true startUnlocked clears the box.
    lockedCheckbox->setChecked(!(unlocked.isBool() && unlocked.asBool()));
    lock->visible = lockedCheckbox->getChecked();
    reloadBG();
    reloadWeekThing();
    updateText();
}

// Shows the picture only if its file is found; an empty name or a missing file hides the sprite
// and uncovers the plain band behind it.
void WeekEditorState::reloadBG() {
    bgSprite->visible = true;
    std::string name = textOf(weekFile, "weekBackground");
    if (name.empty()) {
        bgSprite->visible = false;
        return;
    }
    std::string key = "menubackgrounds/menu_" + name;
    if (imageExists(key))
        bgSprite->loadGraphic(Paths::image(key));
    else
        bgSprite->visible = false;
}

void WeekEditorState::reloadWeekThing() {
    weekThing->visible = true;
    missingFileText->visible = false;
    // Read from the input, so this must run after the input has been filled.
    std::string name = editors::trim(weekFileInputText->getText());
    std::string key = "storymenu/" + name;
    // An empty name is ruled out first, as it would otherwise look for a file called just ".png"
    // in the folder.
    if (!name.empty() && imageExists(key)) {
        weekThing->loadGraphic(Paths::image(key));
    } else {
        weekThing->visible = false;
        missingFileText->visible = true;
        missingFileText->setText("MISSING FILE: images/storymenu/" + name + ".png");
    }
    // Runs after the image is loaded, because centring and the lock's place depend on the new
    // width.
    recalculateStuffPosition();
    DiscordClient::changePresence("Week Editor", "Editting: " + weekFileName);
}

void WeekEditorState::recalculateStuffPosition() {
    weekThing->screenCenter(FlxAxes::X);
    // Ten pixels right of the title: a 400 wide image centred on 1280 starts at 440, so the lock
    // goes to 850.
    lock->x = weekThing->x + weekThing->width + 10;
}

// Refreshes the characters, the track list and the title from the record. Each text is set before
// it is placed, because its width decides the position.
void WeekEditorState::updateText() {
    for (size_t i = 0; i < 3; ++i)
        grpWeekCharacters->members[i]->changeCharacter(characterAt(weekFile, i));
    std::string tracks;
    const Dynamic& list = weekFile.get("songs");
    if (list.isArray())
        for (const auto& entry : list.elements())
            tracks += (entry.isArray() && !entry.empty() ? entry.at(0).asString() : "") + "\n";
    txtTracklist->setText(upper(tracks));
    txtTracklist->screenCenter(FlxAxes::X);
    // From the centre the list moves left by 35% of the width, so on a 1280 wide screen its middle
    // is at 192.
    txtTracklist->x -= FlxG::width * 0.35;
    txtWeekTitle->setText(upper(textOf(weekFile, "storyName")));
    // Keeps the right edge 10 pixels from the border: a 300 wide title starts at 970 on a 1280
    // wide screen.
    txtWeekTitle->x = FlxG::width - (txtWeekTitle->width + 10);
}

void WeekEditorState::update(double elapsed) {
    if (loadedWeek) {
        // Replaces the record and everything unsaved in it. The reset below makes sure a loaded
        // week is applied once and not on every frame.
        weekFile = *loadedWeek;
        loadedWeek.reset();
        reloadAllShit();
    }
    // The guard stands first in the condition so that it runs on every frame, whether or not
    // Escape is pressed.
    if (!editors::typingGuard(blockPressWhileTypingOn) && FlxG::keys.justPressed(FlxKey::ESCAPE))
        editors::leaveToEditorMenu();
    MusicBeatState::update(elapsed);
    // Set after the base update, so the lock and the message follow the title's height of this
    // same frame.
    lock->y = weekThing->y;
    missingFileText->y = weekThing->y + 36;
}

void WeekEditorState::registerType(talvi::TypeBuilder<WeekEditorState>& type) {
    using E = WeekEditorState;
    // The two static methods go through small adapters that take an argument span and return an
    // empty Dynamic.
    type.name("WeekEditorState")
        .constructor<>()
        .staticField("weekFileName", &weekFileName)
        .field("weekFile", &E::weekFile)
        .method("reloadAllShit", &E::reloadAllShit)
        .method("reloadBG", &E::reloadBG)
        .method("reloadWeekThing", &E::reloadWeekThing)
        .method("recalculateStuffPosition", &E::recalculateStuffPosition)
        .method("updateText", &E::updateText)
        .staticMethod("loadWeek",
                      [](std::span<const Dynamic>) {
                          loadWeek();
                          return Dynamic();
                      })
        .staticMethod("saveWeek", [](std::span<const Dynamic> a) {
            // A call without an argument saves nothing.
            if (!a.empty()) saveWeek(a[0]);
            return Dynamic();
        });
}
