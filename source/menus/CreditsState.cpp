/*
 * Turns credits text into rows of string fields, lists them and opens the link of the selected
 * one. create gathers the mods' rows and then the built-in ones, and makes one text per row; rows
 * with more than one field are selectable and also get an icon. changeSelection searches for the
 * next selectable row and refreshes tint, highlight and description, while update reads the link
 * through field. curSelected is -1 while no row can be selected, and code that indexes with it has
 * to allow for that.
 */
#include "menus/CreditsState.h"

#include "controls/Controls.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxBackdrop.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "engine/tween/ColorTween.h"
#include "engine/tween/FlxTween.h"
#include "menus/MainMenuState.h"
#include "menus/MenuImage.h"
#include "shell/Alphabet.h"
#include "shell/AttachedSprite.h"
#include "shell/CoolUtil.h"
#include "shell/DiscordClient.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

namespace {
// A position in the combined list, where the mods' rows come first, so the number of mod rows
// decides which entry sits here.
constexpr int kHiddenRow = 43;
constexpr int kHiddenPresses = 87;

// Gives at least one piece: an empty string yields one empty field, and "a::" yields "a" and "".
// The separator must not be empty, or the search would never move on.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = s.find(sep, start)) != std::string::npos; start = at + sep.size())
        out.push_back(s.substr(start, at - start));
    out.push_back(s.substr(start));
    return out;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. `from` must not be empty.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
    return s;
}

std::optional<std::string> readText(const std::string& path) {
    auto found = Paths::existingFile(path);
    return found ? talvi::files::readFile(*found) : std::nullopt;
}
} // namespace

std::vector<CreditsEntry> CreditsState::readRows(const std::string& text, const std::string& folder) {
    std::vector<CreditsEntry> rows;
    for (const auto& line : split(text, "\n")) {
        // The text is cut into lines before the written backslash-n is turned into a real line
        // break, so a break inside a description does not end the row.
        auto row = split(replaceAll(line, "\\n", "\n"), "::");
        // With five fields the folder lands at index 5, where create looks for it. On a shorter
        // row it would slide into an earlier slot, such as index 4, which is read as the colour.
        if (row.size() >= 5 && !folder.empty()) row.push_back(folder);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<CreditsEntry> CreditsState::modRows() {
    std::vector<CreditsEntry> rows;
    for (const auto& folder : Paths::getModDirectories()) {
        auto text = readText(Paths::mods(folder + "/data/credits.txt"));
        if (!text) continue;
        for (auto& row : readRows(*text, folder))
            rows.push_back(std::move(row));
        // A row of one empty field counts as unselectable, so it separates the mods without ever
        // taking the selection.
        rows.push_back({""});
    }
    return rows;
}

// "112233" is read as 0xFF112233, while "0x112233" is taken as written and keeps a top byte of 0.
// Reading ends quietly at the first character that is no hex digit, so a trailing CR does no harm.
int32_t CreditsState::parseColor(const std::string& field) {
    bool written = field.rfind("0x", 0) == 0;
    std::string text = written ? field : "0xFF" + field;
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    // The "FF" put in front is no colour by itself: an empty or unreadable field is black.
    size_t own = written ? 2 : 0;
    if (own >= field.size() || hex(field[own]) < 0) return 0;
    uint32_t value = 0;
    // Starts behind the "0x" and takes at most eight digits, which is what fits in 32 bits;
    // further digits are ignored.
    for (size_t i = 2; i < text.size() && i < 10; ++i) {
        int d = hex(text[i]);
        if (d < 0) break;
        value = value << 4 | uint32_t(d);
    }
    return int32_t(value);
}

void CreditsState::create() {
    DiscordClient::changePresence("In the Menus", "");

    bg = std::make_shared<FlxSprite>(0, 0);
    talvi::loadImage(*bg, "menuDesat2");
    add(bg);
    bg2 = std::make_shared<FlxSprite>(0, 0);
    talvi::loadImage(*bg2, "credshit");
    add(bg2);
    bg2->alpha = 0.5;
    chess = std::make_shared<FlxBackdrop>(Paths::image("fpbg"), FlxAxes::X);
    chess->scrollFactor = {0, 0};
    chess->y -= 80;
    add(chess);
    chess->velocity.x = 20;
    overlay = std::make_shared<FlxSprite>(0, 0);
    talvi::loadImage(*overlay, "credov");
    add(overlay);
    overlay->alpha = 1;

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);

    // The list has to be complete before the loop below, because unselectableCheck looks rows up
    // in it by index.
    creditsStuff = modRows();
    if (auto text = Paths::getTextFromFile("data/credits.txt", true))
        for (auto& row : readRows(*text))
            creditsStuff.push_back(std::move(row));
    else
        talvi::trace("assets/data/credits.txt is missing; only the mods' rows are listed");

    for (size_t i = 0; i < creditsStuff.size(); ++i) {
        const auto& row = creditsStuff[i];
        bool selectable = !unselectableCheck(int(i));
        auto text =
            std::make_shared<Alphabet>(0, 70.0 * double(i), row.empty() ? "" : row[0], !selectable, false);
        text->isMenuItem = true;
        text->screenCenter(FlxAxes::X);
        text->yAdd -= 70;
        if (selectable) text->x -= 70;
        text->forceX = text->x;
        text->targetY = double(i);
        grpOptions->add(text);
        if (!selectable) continue;
        // The mod's folder is current only while its icon is loaded and is cleared again below, so
        // the next row's icon is not looked up in this mod. row[1] exists because a selectable row
        // has at least two fields.
        if (row.size() >= 6 && !row[5].empty()) Paths::currentModDirectory = row[5];
        auto icon = std::make_shared<AttachedSprite>("credits/" + row[1]);
        icon->xAdd = text->width + 10;
        icon->sprTracker = text;
        iconArray.push_back(icon);
        add(icon);
        Paths::currentModDirectory = "";
        // The first selectable row becomes the starting selection; leading titles and blanks are
        // passed over.
        if (curSelected == -1) curSelected = int(i);
    }

    descText = std::make_shared<FlxText>(50, 600, 1180, "", 32);
    menukit::textStyle(*descText, 32, FlxTextAlign::CENTER);
    descText->scrollFactor = {0, 0};
    descText->setBorderSize(2.4);
    add(descText);

    // Tint and intendedColor are set together before changeSelection, which then finds the colour
    // unchanged and starts no tween on entry.
    intendedColor = getCurrentBGColor();
    bg->color = uint32_t(intendedColor) & 0xFFFFFF;
    changeSelection(0);
    MusicBeatState::create();
}

// Gives an empty string for a missing selection or a row too short for the index, so callers need
// no checks of their own.
std::string CreditsState::field(size_t index) const {
    if (curSelected < 0 || curSelected >= int(creditsStuff.size())) return "";
    const auto& row = creditsStuff[size_t(curSelected)];
    return index < row.size() ? row[index] : "";
}

int32_t CreditsState::getCurrentBGColor() const {
    return parseColor(field(4));
}

bool CreditsState::unselectableCheck(int num) const {
    return num < 0 || num >= int(creditsStuff.size()) || creditsStuff[size_t(num)].size() <= 1;
}

// Walks in the direction of `change` until a selectable row turns up: from an entry followed by a
// title, a step of 1 passes the title and lands on the entry behind it. A step of 0 keeps the
// current row if it is selectable and otherwise searches forward.
void CreditsState::changeSelection(int change) {
    FlxG::sound.play(Paths::sound("scrollMenu"), 0.4);
    int count = int(creditsStuff.size());
    // Each position is tried at most once, so a list without entries ends the search.
    int step = change;
    bool found = false;
    for (int tries = 0; tries <= count && count > 0; ++tries) {
        curSelected += step;
        curSelected = menukit::wrap(curSelected, count);
        if (!unselectableCheck(curSelected)) {
            found = true;
            break;
        }
        // Without this a step of 0 would test the same row on every try.
        if (step == 0) step = 1;
    }
    if (!found) {
        // Nothing is selectable: -1 makes field return empty strings and keeps ACCEPT from acting.
        curSelected = -1;
        return;
    }

    int32_t next = getCurrentBGColor();
    if (next != intendedColor) {
        // The old tween is stopped so that two do not write the same colour; the new one starts
        // from the tint shown at that moment, which avoids a jump.
        if (colorTween) colorTween->cancel();
        intendedColor = next;
        TweenOptions options;
        // The state holds the tween and the tween holds this callback, so a strong pointer would
        // make a cycle; the weak one also covers a state that is already gone.
        std::weak_ptr<CreditsState> weakSelf = self<CreditsState>();
        options.onComplete = [weakSelf](FlxTween&) {
            if (auto s = weakSelf.lock()) s->colorTween = nullptr;
        };
        colorTween =
            FlxTween::color(bg, 1, 0xFF000000u | (bg->color & 0xFFFFFF), uint32_t(intendedColor), options);
    }
    Alphabet::highlightRows(*grpOptions, curSelected, [this](int row) { return unselectableCheck(row); });
    descText->setText(field(2));
}

void CreditsState::update(double elapsed) {
    // Raises quiet music by 0.5 a second until it reaches 0.7, so from silence it takes about 1.4
    // seconds.
    if (auto music = FlxG::sound.music; music && music->getVolume() < 0.7)
        music->setVolume(music->getVolume() + 0.5 * FlxG::elapsed);
    auto controls = get_controls();
    if (controls) {
        if (controls->UI_UP_P()) changeSelection(-1);
        if (controls->UI_DOWN_P()) changeSelection(1);
        if (controls->BACK()) {
            if (colorTween) colorTween->cancel();
            FlxG::sound.play(Paths::sound("cancelMenu"));
            switchState(makeState<MainMenuState>());
        }
        if (controls->ACCEPT() && curSelected >= 0) {
            std::string link = field(3);
            // A file written with CR LF line ends leaves the CR on the last field.
            if (!link.empty() && link.back() == '\r') link.pop_back();
            // On this row a press only counts and plays a sound; the press that reaches
            // kHiddenPresses opens the link instead, and the count starts over. Moving to other
            // rows in between does not reset it.
            if (curSelected == kHiddenRow) {
                ++clickploma;
                if (clickploma != kHiddenPresses)
                    FlxG::sound.play(Paths::sound("plom"));
                else if (!link.empty())
                    CoolUtil::browserLoad(link);
                // Tests for "at least" because clickploma is a registered field and may be set
                // beyond the limit from outside.
                if (clickploma >= kHiddenPresses) clickploma = 0;
            } else if (!link.empty()) {
                CoolUtil::browserLoad(link);
            }
        }
    }
    MusicBeatState::update(elapsed);
}

void CreditsState::registerType(talvi::TypeBuilder<CreditsState>& type) {
    type.name("CreditsState")
        .field("curSelected", &CreditsState::curSelected)
        .field("clickploma", &CreditsState::clickploma)
        .field("intendedColor", &CreditsState::intendedColor)
        .method("changeSelection", &CreditsState::changeSelection, talvi::args("change"), talvi::defaults(0))
        .method("getCurrentBGColor", &CreditsState::getCurrentBGColor)
        .method("unselectableCheck", &CreditsState::unselectableCheck, talvi::args("num"));
}
