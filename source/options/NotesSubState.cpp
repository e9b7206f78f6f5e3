/*
 * Edits a hue, saturation and brightness number for each of four note lanes and shows the result
 * at once on that lane's arrow. The constructor builds one row per lane from
 * ClientPrefs::arrowHSV. After that update() works in two modes: picking a lane and component, or,
 * while changingNote is set, altering the picked number. Alterations pass through updateValue() or
 * resetValue(), which keep curValue, the setting, the shader and the text in step. Numbers, arrows
 * and shaders are found by index alone, so all three lists must be filled in lane order.
 */
#include "options/NotesSubState.h"

#include "content/ColorSwap.h"
#include "controls/Controls.h"
#include "engine/core/FlxG.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "menus/MenuImage.h"
#include "shell/Alphabet.h"
#include "shell/ClientPrefs.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <cmath>
#include <string>

using talvi::Dynamic;

namespace options {

// Both selections are static, so a menu opened later starts on the lane and component last picked,
// until resetToDefaults() runs.
int NotesSubState::curSelected = 0;
int NotesSubState::typeSelected = 0;

void NotesSubState::resetToDefaults() {
    curSelected = 0;
    typeSelected = 0;
}

namespace {
constexpr int LANES = 4;
const char* const ARROW_PREFIXES[LANES] = {"purple0", "blue0", "green0", "red0"};

void playSound(const char* name) {
    FlxG::sound.play(Paths::sound(name));
}

// Halves go towards positive infinity: 2.5 gives 3, and -2.5 gives -2.
int roundHalfUp(double v) {
    return int(std::floor(v + 0.5));
}

// A saved setting may hold fewer lanes or numbers than the menu shows: it grows to four by three.
void ensureShape() {
    auto& lanes = ClientPrefs::arrowHSV;
    // Lanes added here start empty and get their three zeros from the loop below. Surplus lanes
    // are not removed.
    if (lanes.size() < LANES) lanes.resize(LANES);
    for (auto& lane : lanes)
        if (lane.size() < 3) lane.resize(3, 0);
}
} // namespace

// Returns a reference into the setting itself, so assigning to it changes the setting. Nothing is
// range-checked: ensureShape() must have run, and lane must be 0 to 3 and type 0 to 2.
int& NotesSubState::stored(int lane, int type) {
    return ClientPrefs::arrowHSV[size_t(lane)][size_t(type)];
}

NotesSubState::NotesSubState() {
    ensureShape();
    auto bg = std::make_shared<FlxSprite>();
    talvi::loadImage(*bg, "menuDesat");
    bg->color = 0x3E57F9;
    bg->setGraphicSize(int(bg->width * 1.1));
    bg->updateHitbox();
    bg->screenCenter();
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);

    blackBG = std::make_shared<FlxSprite>(posX - 25, 0);
    blackBG->makeGraphic(870, 200, 0xFF000000);
    blackBG->alpha = 0.4;
    add(blackBG);

    grpNotes = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(grpNotes);
    grpNumbers = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpNumbers);

    for (int lane = 0; lane < LANES; ++lane) {
        double yPos = 165.0 * lane + 35;
        // The nesting order matters: lane 2's brightness lands at index 8, where highlightNumber()
        // and updateValue() look for it.
        for (int type = 0; type < 3; ++type) {
            auto number = std::make_shared<Alphabet>(0, yPos + 60, std::to_string(stored(lane, type)), true);
            number->x = posX + 250 + 225 * type;
            grpNumbers->add(number);
        }
        auto arrow = std::make_shared<FlxSprite>(posX, yPos);
        arrow->setFrames(Paths::getSparrowAtlas("NOTE_assets"));
        arrow->animation.addByPrefix("idle", ARROW_PREFIXES[lane]);
        arrow->animation.play("idle");
        arrow->antialiasing = ClientPrefs::globalAntialiasing;
        grpNotes->add(arrow);

        auto swap = std::make_shared<ColorSwap>();
        // The arrow uses this swap's shader and shaderArray keeps the swap, so applyShader() can
        // recolour the arrow later without touching the sprite. Settings are scaled to fractions:
        // a hue of 90 becomes 0.25, a saturation of 50 becomes 0.5.
        arrow->shader = swap->shader;
        swap->set_hue(stored(lane, 0) / 360.0);
        swap->set_saturation(stored(lane, 1) / 100.0);
        swap->set_brightness(stored(lane, 2) / 100.0);
        shaderArray.push_back(swap);
    }

    hsbText = std::make_shared<Alphabet>(0, 0, "Hue    Saturation  Brightness", false, false, 0, 0.65);
    hsbText->x = posX + 240;
    add(hsbText);

    // Comes last because it writes to the numbers, arrows, shaders, hsbText and blackBG built
    // above.
    changeSelection(0);
}

void NotesSubState::highlightNumber() {
    int selected = 3 * curSelected + typeSelected;
    for (int i = 0; i < grpNumbers->length(); ++i)
        if (auto& n = grpNumbers->members[size_t(i)]) n->alpha = i == selected ? 1.0 : 0.6;
}

void NotesSubState::changeSelection(int change) {
    curSelected += change;
    curSelected = menukit::wrap(curSelected, LANES);

    // curValue must be loaded before updateValue(), which writes it back to the selected slot;
    // otherwise the previous lane's number would land in the new lane. The zero change also clamps
    // a saved number that is out of range and refreshes its text and offset.
    curValue = stored(curSelected, typeSelected);
    updateValue(0);
    highlightNumber();

    for (int i = 0; i < grpNotes->length(); ++i) {
        auto& arrow = grpNotes->members[size_t(i)];
        if (!arrow) continue;
        arrow->alpha = 0.6;
        arrow->scale = {0.75, 0.75};
        if (i == curSelected) {
            arrow->alpha = 1;
            arrow->scale = {1, 1};
            hsbText->y = arrow->y - 70;
            blackBG->y = arrow->y - 20;
        }
    }
    playSound("scrollMenu");
}

void NotesSubState::changeType(int change) {
    typeSelected += change;
    // Overshoot goes to the opposite end whatever its size: 2 plus 1 gives 0, and 0 minus 1 gives
    // 2.
    if (typeSelected < 0) typeSelected = 2;
    if (typeSelected > 2) typeSelected = 0;
    curValue = stored(curSelected, typeSelected);
    updateValue(0);
    highlightNumber();
}

void NotesSubState::applyShader(int lane, int type, int value) {
    auto& swap = *shaderArray[size_t(lane)];
    if (type == 0)
        swap.set_hue(value / 360.0);
    else if (type == 1)
        swap.set_saturation(value / 100.0);
    else
        swap.set_brightness(value / 100.0);
}

void NotesSubState::resetValue(int selected, int type) {
    // curValue is cleared along with the setting, so the next step while editing counts from 0 and
    // not from the old number.
    curValue = 0;
    stored(selected, type) = 0;
    applyShader(selected, type, 0);
    auto& number = grpNumbers->members[size_t(3 * selected + type)];
    number->changeText("0");
    number->offset.x = 0;
}

void NotesSubState::updateValue(double change) {
    // curValue keeps the fraction that the stored whole number loses, so small steps from a held
    // key add up: from 0, three changes of 0.4 reach 1.2 and store 1.
    curValue += change;
    int limit = limitOf(typeSelected);
    int r = roundHalfUp(curValue);
    // The test uses the rounded number: a hue of 180.4 rounds to 180 and stays, while 180.5 rounds
    // to 181 and is set back to 180.
    if (r < -limit)
        curValue = -limit;
    else if (r > limit)
        curValue = limit;
    r = roundHalfUp(curValue);
    stored(curSelected, typeSelected) = r;
    applyShader(curSelected, typeSelected, r);
    auto& number = grpNumbers->members[size_t(3 * curSelected + typeSelected)];
    number->changeText(std::to_string(r));
    // Recomputed each time because the letter count may have changed: three letters give (120 -
    // 40) * 0.5 = 40, and a negative number adds 10.
    number->offset.x = numberOffset(int(number->lettersArray.size()), r < 0);
}

void NotesSubState::update(double elapsed) {
    auto controls = get_controls();
    if (!controls) {
        MusicBeatSubstate::update(elapsed);
        return;
    }
    if (changingNote) {
        // For the first half second of holding, a press changes the number by one; after that it
        // slides until the key is released.
        if (holdTime < 0.5) {
            if (controls->UI_LEFT_P()) {
                updateValue(-1);
                playSound("scrollMenu");
            } else if (controls->UI_RIGHT_P()) {
                updateValue(1);
                playSound("scrollMenu");
            } else if (controls->RESET()) {
                resetValue(curSelected, typeSelected);
                playSound("scrollMenu");
            }
            if (controls->UI_LEFT_R() || controls->UI_RIGHT_R())
                holdTime = 0;
            else if (controls->UI_LEFT() || controls->UI_RIGHT())
                holdTime += elapsed;
        } else {
            // Units per second: with a frame of 0.02 seconds, hue moves by 1.8 and the others by
            // 1.
            double step = typeSelected == 0 ? 90 : 50;
            if (controls->UI_LEFT())
                updateValue(-step * elapsed);
            else if (controls->UI_RIGHT())
                updateValue(step * elapsed);
            if (controls->UI_LEFT_R() || controls->UI_RIGHT_R()) {
                playSound("scrollMenu");
                holdTime = 0;
            }
        }
    } else {
        if (controls->UI_UP_P()) {
            changeSelection(-1);
            playSound("scrollMenu");
        }
        if (controls->UI_DOWN_P()) {
            changeSelection(1);
            playSound("scrollMenu");
        }
        if (controls->UI_LEFT_P()) {
            changeType(-1);
            playSound("scrollMenu");
        }
        if (controls->UI_RIGHT_P()) {
            changeType(1);
            playSound("scrollMenu");
        }
        if (controls->RESET()) {
            for (int type = 0; type < 3; ++type)
                resetValue(curSelected, type);
            playSound("scrollMenu");
        }
        // nextAccept starts at 5 and drops by one per update, so accept is ignored during the
        // first five updates.
        if (controls->ACCEPT() && nextAccept <= 0) {
            playSound("scrollMenu");
            changingNote = true;
            holdTime = 0;
            int selected = 3 * curSelected + typeSelected;
            // Hides the other numbers and arrows while editing; changeSelection(0) brings them
            // back on the way out.
            for (int i = 0; i < grpNumbers->length(); ++i)
                if (auto& n = grpNumbers->members[size_t(i)]) n->alpha = i == selected ? 1.0 : 0.0;
            for (int i = 0; i < grpNotes->length(); ++i)
                if (auto& a = grpNotes->members[size_t(i)]) a->alpha = i == curSelected ? 1.0 : 0.0;
            MusicBeatSubstate::update(elapsed);
            return; // the accept that starts editing is not also the one that ends it
        }
    }
    if (controls->BACK() || (changingNote && controls->ACCEPT())) {
        // Ending an edit has no cancel: the number is already in the setting, so back and accept
        // both keep it. Only back outside an edit closes the menu.
        if (changingNote)
            changeSelection(0);
        else
            close();
        changingNote = false;
        playSound("cancelMenu");
    }
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

void NotesSubState::registerType(talvi::TypeBuilder<NotesSubState>& type) {
    type.name("options.NotesSubState")
        .staticField("curSelected", &curSelected)
        .staticField("typeSelected", &typeSelected)
        .field("grpNumbers", &NotesSubState::grpNumbers)
        .field("grpNotes", &NotesSubState::grpNotes)
        .field("curValue", &NotesSubState::curValue)
        .field("holdTime", &NotesSubState::holdTime)
        .field("nextAccept", &NotesSubState::nextAccept)
        .field("blackBG", &NotesSubState::blackBG)
        .field("hsbText", &NotesSubState::hsbText)
        .field("posX", &NotesSubState::posX)
        .field("changingNote", &NotesSubState::changingNote);
}

} // namespace options
