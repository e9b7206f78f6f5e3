/*
 * Runs a calibration screen over a looping song, with two modes that share one stage: placing the
 * rating and combo numbers, and setting the note delay. create() builds the elements of both modes
 * and updateMode() shows one set and hides the other. Each frame update() passes input to
 * comboInput() or delayInput(), which write straight into ClientPrefs, and then copies the music
 * time to the Conductor. beatHit() makes the characters dance and flashes a text, so the player
 * can compare sight and sound. leave() stops the tweens and returns to the options.
 */
#include "options/NoteOffsetState.h"

#include "content/BGSprite.h"
#include "content/Character.h"
#include "controls/Controls.h"
#include "engine/core/FlxG.h"
#include "engine/display/CameraFrontEnd.h"
#include "engine/display/FlxBar.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxText.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sound/FlxSound.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxEase.h"
#include "engine/tween/FlxTween.h"
#include "engine/tween/VarTween.h"
#include "menus/MenuImage.h"
#include "options/OptionsState.h"
#include "shell/Alphabet.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CustomFadeTransition.h"
#include "shell/MenuKit.h"
#include "shell/Paths.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using talvi::Dynamic;

namespace options {

namespace {
// One stage picture. scroll is used for both axes, and a layer without lowQualityToo is left out
// when ClientPrefs::lowQuality is set.
struct StageLayer {
    const char* image;
    double x, y, scroll;
    double widthFactor; // 0: as loaded
    bool mirrored;
    bool lowQualityToo;
};
// Listed back to front, since create() adds them in this order. In low quality just the first two
// remain.
const StageLayer STAGE[] = {
    {"stageback", -600, -200, 0.9, 0, false, true},        {"stagefront", -650, 600, 0.9, 1.1, false, true},
    {"stage_light", -125, -100, 0.9, 1.1, false, false},   {"stage_light", 1225, -100, 0.9, 1.1, true, false},
    {"stagecurtains", -500, -300, 1.3, 0.9, false, false},
};

// The combo keys, read from the keyboard itself: which offset each moves and which way.
struct ComboKey {
    int key;
    // 0 and 1 are the rating's x and y, 2 and 3 those of the numbers.
    int index;
    // For y, plus means up, because repositionCombo() subtracts the y offsets.
    int sign;
};
const ComboKey COMBO_KEYS[] = {
    {FlxKey::LEFT, 0, -1}, {FlxKey::RIGHT, 0, 1}, {FlxKey::UP, 1, 1}, {FlxKey::DOWN, 1, -1},
    {FlxKey::A, 2, -1},    {FlxKey::D, 2, 1},     {FlxKey::W, 3, 1},  {FlxKey::S, 3, -1},
};

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int roundHalfUp(double v) {
    return int(std::floor(v + 0.5));
}

// Returns the preference itself, so a write through the reference changes the setting at once.
std::vector<int>& offsets() {
    auto& o = ClientPrefs::comboOffset;
    if (o.size() < 4) o.resize(4, 0); // a short saved list must not be read past its end
    return o;
}

std::string upper(std::string s) {
    // std::toupper is undefined for most negative values, which a plain char can hold, hence the
    // unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

using Values = std::vector<std::pair<std::string, double>>;

// The hitbox is refreshed after scaling because later centring and mouse tests read width and
// height.
void resize(FlxSprite& s, double factor) {
    s.setGraphicSize(int(s.width * factor));
    s.updateHitbox();
}
} // namespace

// All four edges count as inside: with x 10 and width 5, both 10 and 15 hit.
bool NoteOffsetState::within(const FlxPoint& p, double x, double y, double width, double height) {
    double dx = p.x - x, dy = p.y - y;
    return dx >= 0 && dx <= width && dy >= 0 && dy <= height;
}

void NoteOffsetState::create() {
    // The calibration loop has one tempo: a chart's tempo changes must not move its beats.
    Conductor::bpmChangeMap.clear();

    camGame = std::make_shared<FlxCamera>();
    camHUD = std::make_shared<FlxCamera>();
    camOther = std::make_shared<FlxCamera>();
    camHUD->bgColor = 0x00000000;
    camOther->bgColor = 0x00000000;
    // Later cameras draw over earlier ones, so the two overlays have a fully transparent
    // background to let the stage show.
    FlxG::cameras.reset(camGame);
    FlxG::cameras.add(camHUD);
    FlxG::cameras.add(camOther);
    CustomFadeTransition::nextCamera = camOther;
    camGame->scroll = {120, 130};
    persistentUpdate = true;

    for (const auto& layer : STAGE) {
        if (!layer.lowQualityToo && ClientPrefs::lowQuality) continue;
        auto sprite = std::make_shared<BGSprite>(layer.image, layer.x, layer.y, layer.scroll, layer.scroll);
        if (layer.widthFactor > 0) resize(*sprite, layer.widthFactor);
        sprite->flipX = layer.mirrored;
        add(sprite);
    }

    gf = std::make_shared<Character>(400, 130, "gf", false);
    gf->x += gf->positionArray[0];
    gf->y += gf->positionArray[1];
    gf->scrollFactor = {0.95, 0.95};
    boyfriend = std::make_shared<Character>(770, 100, "bf", true);
    boyfriend->x += boyfriend->positionArray[0];
    boyfriend->y += boyfriend->positionArray[1];
    add(gf);
    add(boyfriend);

    // Not added to the state here: only its x is used, as the anchor from which repositionCombo()
    // places the rating and the numbers.
    coolText = std::make_shared<FlxText>(0, 0, 0, "", 32);
    coolText->screenCenter();
    coolText->x = FlxG::width * 0.35;

    rating = std::make_shared<FlxSprite>();
    talvi::loadImage(*rating, "sick");
    rating->setCamera(camHUD);
    resize(*rating, 0.7);
    rating->antialiasing = ClientPrefs::globalAntialiasing;
    add(rating);

    comboNums = std::make_shared<FlxTypedSpriteGroup<FlxSprite>>();
    comboNums->setCamera(camHUD);
    add(comboNums);
    int digits[3];
    for (int& d : digits)
        d = FlxG::random.int_(0, 9);
    for (int k = 0; k < 3; ++k) {
        auto num = std::make_shared<FlxSprite>(43.0 * k);
        talvi::loadImage(*num, "num" + std::to_string(digits[k]));
        num->setCamera(camHUD);
        resize(*num, 0.5);
        num->antialiasing = ClientPrefs::globalAntialiasing;
        comboNums->add(num);
    }

    dumbTexts = std::make_shared<FlxTypedGroup<FlxText>>();
    dumbTexts->setCamera(camHUD);
    add(dumbTexts);
    createTexts();
    // Reads coolText and moves rating and comboNums, then fills the four texts, so all of them
    // must exist by now.
    repositionCombo();

    beatText = std::make_shared<Alphabet>(0, 0, "Beat Hit!", true, false, 0.05, 0.6);
    beatText->x += 260;
    beatText->alpha = 0;
    // Against the upward speed of 150 that beatHit() sets, this pull of 250 turns the text round
    // after 0.6 seconds, about 45 pixels above its start at 320.
    beatText->acceleration.y = 250;
    beatText->visible = false;
    add(beatText);

    timeTxt = std::make_shared<FlxText>(0, 600, FlxG::width, "", 32);
    menukit::textStyle(*timeTxt, 32, FlxTextAlign::CENTER);
    timeTxt->scrollFactor = {0, 0};
    timeTxt->setBorderSize(2);
    timeTxt->visible = false;
    timeTxt->setCamera(camHUD);

    // Has to come before updateNoteDelay(), which writes noteOffset back from barPercent and would
    // otherwise overwrite the saved delay. That call also needs timeTxt.
    barPercent = ClientPrefs::noteOffset;
    updateNoteDelay();

    // Placed from timeTxt: 600 + 8 puts the frame at 608 and the bar 4 lower at 612. The bar is 8
    // smaller in width and height, which leaves a rim of 4 on each side.
    timeBarBG = std::make_shared<FlxSprite>(0, timeTxt->y + 8);
    talvi::loadImage(*timeBarBG, "timeBar");
    resize(*timeBarBG, 1.2);
    timeBarBG->setCamera(camHUD);
    timeBarBG->screenCenter(FlxAxes::X);
    timeBarBG->visible = false;

    // The state holds the bar and the bar keeps this callback, so a shared pointer in it would
    // form a cycle and the state would not be freed. shared_from_this() needs the state to be
    // owned by a shared_ptr already.
    std::weak_ptr<NoteOffsetState> self = std::static_pointer_cast<NoteOffsetState>(shared_from_this());
    timeBar = std::make_shared<FlxBar>(
        0, timeBarBG->y + 4, FlxBarFillDirection::LEFT_TO_RIGHT, int(timeBarBG->width - 8),
        int(timeBarBG->height - 8),
        [self] {
            auto s = self.lock();
            return s ? s->barPercent : 0.0;
        },
        delayMin, delayMax);
    timeBar->scrollFactor = {0, 0};
    timeBar->screenCenter(FlxAxes::X);
    timeBar->createFilledBar(0xFF000000, 0xFFFFFFFF);
    timeBar->numDivisions = 800;
    timeBar->visible = false;
    timeBar->setCamera(camHUD);

    add(timeBarBG);
    add(timeBar);
    add(timeTxt);

    auto blackBox = std::make_shared<FlxSprite>();
    blackBox->makeGraphic(FlxG::width, 40, 0xFF000000);
    blackBox->scrollFactor = {0, 0};
    blackBox->alpha = 0.6;
    blackBox->setCamera(camHUD);
    add(blackBox);

    changeModeText = std::make_shared<FlxText>(0, 4, FlxG::width, "", 32);
    menukit::textStyle(*changeModeText, 32, FlxTextAlign::CENTER, FlxColor::WHITE, false);
    changeModeText->scrollFactor = {0, 0};
    changeModeText->setCamera(camHUD);
    add(changeModeText);
    // Touches elements of both modes, so it has to come after the last of them is made.
    updateMode();

    Conductor::changeBPM(128);
    FlxG::sound.playMusic(Paths::music("offsetSong"), 1, true);

    MusicBeatState::create();
}

void NoteOffsetState::createTexts() {
    for (int i = 0; i < 4; ++i) {
        auto text = std::make_shared<FlxText>(10, 48 + i * 30, 0, "", 24);
        menukit::textStyle(*text, 24);
        text->scrollFactor = {0, 0};
        text->setBorderSize(2);
        dumbTexts->add(text);
        text->setCamera(camHUD);
        // Splits the four lines into two pairs, with tops at 48, 78, 132 and 162.
        if (i > 1) text->y += 24;
    }
}

void NoteOffsetState::reloadTexts() {
    const auto& o = offsets();
    const std::string lines[4] = {
        "Rating Offset:",
        "[" + std::to_string(o[0]) + ", " + std::to_string(o[1]) + "]",
        "Numbers Offset:",
        "[" + std::to_string(o[2]) + ", " + std::to_string(o[3]) + "]",
    };
    for (int i = 0; i < dumbTexts->length() && i < 4; ++i)
        if (auto& t = dumbTexts->members[size_t(i)]) t->setText(lines[i]);
}

void NoteOffsetState::repositionCombo() {
    const auto& o = offsets();
    // Centring first wipes the last position, so offsets do not add up over repeated calls. With
    // rating offsets {10, 20} the rating sits 30 left of the anchor and 80 above its centred
    // place.
    rating->screenCenter();
    rating->x = coolText->x - 40 + o[0];
    rating->y -= 60 + o[1];

    comboNums->screenCenter();
    comboNums->x = coolText->x - 90 + o[2];
    comboNums->y += 80 - o[3];
    comboNums->sync();
    reloadTexts();
}

void NoteOffsetState::updateMode() {
    rating->visible = onComboMenu;
    comboNums->visible = onComboMenu;
    dumbTexts->visible = onComboMenu;
    timeBarBG->visible = !onComboMenu;
    timeBar->visible = !onComboMenu;
    timeTxt->visible = !onComboMenu;
    beatText->visible = !onComboMenu;
    changeModeText->setText(upper(onComboMenu ? "< Combo Offset (Press Accept to Switch) >"
                                              : "< Note/Beat Delay (Press Accept to Switch) >"));
    FlxG::mouse.setVisible(onComboMenu);
}

void NoteOffsetState::updateNoteDelay() {
    // barPercent keeps the fraction, which a held key builds on, while the preference gets the
    // nearest whole number: 12.6 is stored as 13.
    ClientPrefs::noteOffset = roundHalfUp(barPercent);
    timeTxt->setText("Current offset: " + std::to_string(int(std::floor(barPercent))) + " ms");
}

void NoteOffsetState::comboInput() {
    auto controls = get_controls();
    int step = FlxG::keys.pressed(FlxKey::SHIFT) ? 10 : 1;
    auto& o = offsets();
    bool moved = false;
    for (const auto& k : COMBO_KEYS)
        if (FlxG::keys.justPressed(k.key)) {
            o[size_t(k.index)] += k.sign * step;
            moved = true;
        }
    if (moved) repositionCombo();

    if (FlxG::mouse.justPressed()) {
        // Empty means nothing is held, true the numbers and false the rating. The numbers are
        // tested first, so they win where the two overlap.
        holdingObjectType.reset();
        startMousePos = FlxG::mouse.getScreenPosition(camHUD);
        comboNums->sync();
        if (within(startMousePos, comboNums->x, comboNums->y, comboNums->width, comboNums->height)) {
            holdingObjectType = true;
            startComboOffset = {double(o[2]), double(o[3])};
        } else if (within(startMousePos, rating->x, rating->y, rating->width, rating->height)) {
            holdingObjectType = false;
            startComboOffset = {double(o[0]), double(o[1])};
        }
    }
    if (FlxG::mouse.justReleased()) {
        holdingObjectType.reset();
    } else if (holdingObjectType && FlxG::mouse.justMoved()) {
        FlxPoint m = FlxG::mouse.getScreenPosition(camHUD);
        size_t b = *holdingObjectType ? 2 : 0;
        // Works from the values at the press, not from the last frame, so rounding errors do not
        // pile up. Screen y grows downwards and the offset upwards: from an offset of 20, moving
        // the mouse 5 up gives -(-5 - 20) = 25.
        o[b] = roundHalfUp(m.x - startMousePos.x + startComboOffset.x);
        o[b + 1] = -roundHalfUp(m.y - startMousePos.y - startComboOffset.y);
        repositionCombo();
    }

    if (controls && controls->RESET()) {
        for (auto& v : o)
            v = 0;
        repositionCombo();
    }
}

void NoteOffsetState::delayInput(double elapsed) {
    auto controls = get_controls();
    if (!controls) return;
    auto clamp = [this](double v) { return std::clamp(v, double(delayMin), double(delayMax)); };
    if (controls->UI_LEFT_P()) {
        // A tap steps from the stored whole number, so it drops a fraction left by an earlier
        // hold.
        barPercent = clamp(ClientPrefs::noteOffset - 1);
        updateNoteDelay();
    } else if (controls->UI_RIGHT_P()) {
        barPercent = clamp(ClientPrefs::noteOffset + 1);
        updateNoteDelay();
    }
    double direction = 1;
    if (controls->UI_LEFT() || controls->UI_RIGHT()) {
        holdTime += elapsed;
        if (controls->UI_LEFT()) direction = -1;
    }
    // Letting go of either key restarts the half-second wait, even if the other is still down.
    if (controls->UI_LEFT_R() || controls->UI_RIGHT_R()) {
        holdTime = 0;
    } else if (holdTime > 0.5) {
        // After half a second of holding, the value runs at 100 per second, about 1.67 a frame at
        // 60 frames a second. Left wins when both keys are down.
        barPercent = clamp(barPercent + 100 * elapsed * direction);
        updateNoteDelay();
    }
    if (controls->RESET()) {
        holdTime = 0;
        barPercent = 0;
        updateNoteDelay();
    }
}

// update() goes on after this returns, so nothing here may free a member it still uses. The mouse
// is hidden because combo mode may have shown it.
void NoteOffsetState::leave() {
    if (zoomTween) zoomTween->cancel();
    if (beatTween) beatTween->cancel();
    persistentUpdate = false;
    CustomFadeTransition::nextCamera = camOther;
    switchState(makeState<OptionsState>());
    FlxG::sound.playMusic(Paths::music("freakyMenu"), 1, true);
    FlxG::mouse.setVisible(false);
}

void NoteOffsetState::update(double elapsed) {
    // The mode's input is handled before the switch below, so an accept press changes what the
    // next frame reads, not this one.
    if (onComboMenu)
        comboInput();
    else
        delayInput(elapsed);
    if (auto controls = get_controls()) {
        if (controls->ACCEPT()) {
            onComboMenu = !onComboMenu;
            updateMode();
        }
        if (controls->BACK()) leave();
    }
    // Set before the base update, so that code called from there sees this frame's music time.
    if (FlxG::sound.music) Conductor::songPosition = FlxG::sound.music->getTime();
    MusicBeatState::update(elapsed);
}

void NoteOffsetState::beatHit() {
    MusicBeatState::beatHit();
    // A repeated call for the same beat stops here, so it cannot restart the dances and tweens.
    if (curBeat == lastBeatHit) return;
    if (curBeat % 2 == 0) {
        boyfriend->dance();
        gf->dance();
    }
    // True on beats 2, 6, 10 and so on. Four beats at 128 a minute take 1.875 seconds, so both
    // one-second tweens normally end before the next bump.
    if (curBeat % 4 == 2) {
        camGame->zoom = 1.15;
        if (zoomTween) zoomTween->cancel();
        std::weak_ptr<NoteOffsetState> self = std::static_pointer_cast<NoteOffsetState>(shared_from_this());
        TweenOptions zoomOptions;
        zoomOptions.ease = FlxEase::circOut;
        // Drops the finished tween so that a later cancel() is not sent to it; the weak pointer
        // covers a state that is already gone.
        zoomOptions.onComplete = [self](FlxTween&) {
            if (auto s = self.lock()) s->zoomTween.reset();
        };
        zoomTween = FlxTween::tween(camGame, Values{{"zoom", 1.0}}, 1.0, zoomOptions);

        beatText->alpha = 1;
        beatText->y = 320;
        beatText->velocity.y = -150;
        if (beatTween) beatTween->cancel();
        TweenOptions fadeOptions;
        fadeOptions.ease = FlxEase::sineIn;
        fadeOptions.onComplete = [self](FlxTween&) {
            if (auto s = self.lock()) s->beatTween.reset();
        };
        beatTween = FlxTween::tween(beatText, Values{{"alpha", 0.0}}, 1.0, fadeOptions);
    }
    lastBeatHit = curBeat;
}

void NoteOffsetState::registerType(talvi::TypeBuilder<NoteOffsetState>& type) {
    type.name("options.NoteOffsetState")
        .field("boyfriend", &NoteOffsetState::boyfriend)
        .field("gf", &NoteOffsetState::gf)
        .field("camHUD", &NoteOffsetState::camHUD)
        .field("camGame", &NoteOffsetState::camGame)
        .field("camOther", &NoteOffsetState::camOther)
        .field("coolText", &NoteOffsetState::coolText)
        .field("rating", &NoteOffsetState::rating)
        .field("comboNums", &NoteOffsetState::comboNums)
        .field("dumbTexts", &NoteOffsetState::dumbTexts)
        .field("barPercent", &NoteOffsetState::barPercent)
        .field("delayMin", &NoteOffsetState::delayMin)
        .field("delayMax", &NoteOffsetState::delayMax)
        .field("timeBarBG", &NoteOffsetState::timeBarBG)
        .field("timeBar", &NoteOffsetState::timeBar)
        .field("timeTxt", &NoteOffsetState::timeTxt)
        .field("beatText", &NoteOffsetState::beatText)
        .field("changeModeText", &NoteOffsetState::changeModeText)
        .field("holdTime", &NoteOffsetState::holdTime)
        .field("onComboMenu", &NoteOffsetState::onComboMenu)
        .field("lastBeatHit", &NoteOffsetState::lastBeatHit)
        .method("repositionCombo", &NoteOffsetState::repositionCombo)
        .method("updateMode", &NoteOffsetState::updateMode)
        .method("updateNoteDelay", &NoteOffsetState::updateNoteDelay);
}

} // namespace options
