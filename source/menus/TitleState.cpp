/*
 * Runs the start-up duties, then plays a title scene whose intro is driven by the beat of the
 * music. create() picks the mod folder, loads the save and either diverts to FlashingState or
 * starts a one-second timer that calls startIntro() and then the music. From there update() feeds
 * the music's time to Conductor, and beatHit() looks up the current beat in a table of text and
 * picture steps. ENTER goes to skipIntro() first and to startLeaving() on a later press. The
 * statics initialized and closedState outlive the state object, so a return to the title goes
 * straight to the finished scene.
 */
#include "menus/TitleState.h"

#include "content/ColorSwap.h"
#include "controls/Controls.h"
#include "controls/PlayerSettings.h"
#include "engine/core/Application.h"
#include "engine/core/FlxG.h"
#include "engine/core/FlxGame.h"
#include "engine/display/FlxBackdrop.h"
#include "engine/display/FlxCamera.h"
#include "engine/input/FlxGamepad.h"
#include "engine/input/FlxGamepadInputID.h"
#include "engine/input/FlxGamepadManager.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Files.h"
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"
#include "menus/FlashingState.h"
#include "menus/MainMenuState.h"
#include "menus/MenuImage.h"
#include "menus/OutdatedState.h"
#include "menus/StoryMenuState.h"
#include "shell/Alphabet.h"
#include "shell/ClientPrefs.h"
#include "shell/Conductor.h"
#include "shell/CoolUtil.h"
#include "shell/DiscordClient.h"
#include "shell/Highscore.h"
#include "shell/Paths.h"

// Set at the end of the first startIntro(); later title states find it true and skip the intro at
// once.
bool TitleState::initialized = false;
// Set when the leaving timer fires. From then on beatHit() runs no intro steps, in later title
// states too.
bool TitleState::closedState = false;
std::vector<int> TitleState::muteKeys = {48};
std::vector<int> TitleState::volumeDownKeys = {109, 189};
std::vector<int> TitleState::volumeUpKeys = {107, 187};
std::string TitleState::updateVersion;

namespace {
// The exit handler that shuts the presence client down is added once per process.
bool exitHandlerAdded = false;

// Show places its line at the top slot whatever is already there, while Add places it below the
// lines counted in textGroup. The On and Off pairs only switch the visibility of a picture that
// startIntro() has already made.
enum class Act { Clear, Show, Add, OrbOn, OrbOff, BfOn, BfOff, Wacky, Skip };
struct IntroAct {
    Act act;
    std::string text; // Show/Add: the line; Wacky: unused
    int part = 0;     // Wacky: which part of the chosen entry
};
// One beat's work. The acts run in the listed order, so a Clear has to stand before the Show or
// Add that replaces the old lines. The offset shifts every line added on that beat.
struct IntroStep {
    double offset;
    std::vector<IntroAct> acts;
};

// Beat -> what the intro does on it. Beats 2 to 12 credit the makers of this build.
const std::map<int, IntroStep>& introSteps() {
    using A = Act;
    // Built once, on the first call. An empty Add still takes up a slot: on beat 16 one line is
    // already up, the empty one becomes the second and "orbwell" the third, at 2 * 60 + 200 - 40 =
    // 280. Beat 32 ends the intro by the same skipIntro() that ENTER uses.
    static const std::map<int, IntroStep> steps{
        {1, {15, {{A::Show, "Mod by"}}}},
        {2, {15, {{A::Clear, ""}, {A::Show, "Mod by Brisko"}}}},
        {3, {15, {{A::Add, "Lumi Aalto"}}}},
        {4, {15, {{A::Add, "Oskari Vehkala"}}}},
        {5, {15, {{A::Add, "Venla Korpi"}}}},
        {6, {15, {{A::Clear, ""}, {A::Add, "Kaarlo Niemi"}}}},
        {7, {15, {{A::Add, "Iiris Mantere"}}}},
        {8, {15, {{A::Add, "Tuomas Leino"}}}},
        {9, {15, {{A::Clear, ""}, {A::Show, "Talvi Engine by"}}}},
        {10, {15, {{A::Add, "Quendel"}}}},
        {11, {15, {{A::Add, "Marja Halla"}}}},
        {12, {15, {{A::Add, "Eero Routa"}}}},
        {13, {-40, {{A::Clear, ""}, {A::Show, "NOT"}}}},
        {14, {-40, {{A::Clear, ""}, {A::Show, "Not ASSOCIATED"}}}},
        {15, {-40, {{A::Clear, ""}, {A::Show, "Not associated WITH"}}}},
        {16, {-40, {{A::Add, ""}, {A::Add, "orbwell"}, {A::OrbOn, ""}}}},
        {17, {15, {{A::Clear, ""}, {A::OrbOff, ""}, {A::Show, "another"}}}},
        {18, {15, {{A::Clear, ""}, {A::Show, "another \"remix\""}}}},
        {19, {15, {{A::Clear, ""}, {A::Show, "another \"remix\" mod"}}}},
        {20, {15, {{A::Add, "yaay"}}}},
        {21, {15, {{A::Clear, ""}, {A::Show, "i dont know"}}}},
        {22, {15, {{A::Clear, ""}, {A::Show, "i dont know what to"}}}},
        {23,
         {15, {{A::Clear, ""}, {A::Show, "i dont know what to"}, {A::Add, "write here"}, {A::Add, "LOL"}}}},
        {24, {15, {{A::Clear, ""}, {A::Add, "look at this little dude"}}}},
        {25, {0, {{A::BfOn, ""}}}},
        {26, {0, {{A::Clear, ""}, {A::BfOff, ""}, {A::Wacky, "", 0}}}},
        {27, {0, {{A::Wacky, "", 1}}}},
        {28, {-40, {{A::Clear, ""}, {A::Show, "dvl"}}}},
        {29, {-40, {{A::Add, "bris"}}}},
        {30, {-40, {{A::Add, "ko"}}}},
        {31, {-40, {{A::Clear, ""}, {A::Add, ""}, {A::Add, "LESGOOOOOOOO"}}}},
        {32, {0, {{A::Clear, ""}, {A::Skip, ""}}}},
    };
    return steps;
}

// What the intro shows when the pack's intro file gives nothing.
const std::vector<std::string> BUILT_IN_INTRO{"cold hands", "warm beats"};

// Treats a null pointer and a destroyed object alike. The raw pointer owns nothing, so it is good
// only while the caller's shared_ptr keeps the object alive.
template <class T> T* live(const std::shared_ptr<T>& p) {
    return p && !p->isDestroyed() ? p.get() : nullptr;
}
} // namespace

// The first line flagged "1" wins and later ones are not looked at. With "a|0" followed by
// "b|1|x", the first flag is "0" and is passed over; the second is cut from "1|x" to "1", so the
// result is "b".
std::optional<std::string> TitleState::modFromList(const std::string& text) {
    for (const auto& line : CoolUtil::listFromString(text)) {
        auto bar = line.find('|');
        // A line without a flag is passed over rather than read past its end.
        if (bar == std::string::npos) continue;
        std::string flag = line.substr(bar + 1);
        if (auto next = flag.find('|'); next != std::string::npos) flag = flag.substr(0, next);
        if (flag == "1") return line.substr(0, bar);
    }
    return std::nullopt;
}

// "a--b" on one line and "c" on the next give {{"a", "b"}, {"c"}}. Both loops push before they
// test for the end, so even an empty text gives one entry with one empty part. The result is
// therefore never empty, which the random pick in create() depends on.
std::vector<std::vector<std::string>> TitleState::introEntries(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<std::string> parts;
        size_t p = 0;
        while (true) {
            size_t q = line.find("--", p);
            parts.push_back(line.substr(p, q == std::string::npos ? std::string::npos : q - p));
            if (q == std::string::npos) break;
            // Steps over both characters of the separator; two separators in a row give an empty
            // part between them.
            p = q + 2;
        }
        out.push_back(std::move(parts));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// An unreadable file and an empty one both fall back to a single built-in entry. It has two parts,
// matching the two Wacky acts on beats 26 and 27.
std::vector<std::vector<std::string>> TitleState::getIntroTextShit() {
    auto text = talvi::files::readFile(Paths::getPath("data/introText.txt", "TEXT"));
    if (!text || text->empty()) {
        talvi::trace("no intro text in data/introText.txt; using the built-in line");
        return {BUILT_IN_INTRO};
    }
    return introEntries(*text);
}

void TitleState::create() {
    talvi::files::invalidate(); // the mods list is read afresh
    if (talvi::files::exists("modsList.txt")) {
        auto text = talvi::files::readFile("modsList.txt");
        if (!text)
            talvi::trace("could not read modsList.txt");
        else if (auto mod = modFromList(*text))
            Paths::currentModDirectory = *mod; // with no enabled line the current folder stays
    }
    if (FlxG::game) FlxG::game->focusLostFramerate = 60;
    FlxG::sound.muteKeys = muteKeys;
    FlxG::sound.volumeDownKeys = volumeDownKeys;
    FlxG::sound.volumeUpKeys = volumeUpKeys;
    FlxG::keys.preventDefaultKeys = {FlxKey::TAB};
    PlayerSettings::init();
    auto entries = getIntroTextShit();
    // The upper bound of the draw is inclusive, hence the size minus one; with only the built-in
    // entry the range is 0 to 0.
    curWacky = entries[size_t(FlxG::random.int_(0, int(entries.size()) - 1))];
    swagShader = std::make_shared<ColorSwap>();
    MusicBeatState::create();

    // The save has to be bound before anything below reads FlxG::save.data.
    FlxG::save.bind("kovar", ClientPrefs::SAVE_PATH);
    ClientPrefs::loadPrefs();
    Highscore::load();
    if (FlxG::save.data.has("weekCompleted")) {
        auto stored = FlxG::save.data.get("weekCompleted");
        if (stored.isObject()) {
            // Cleared first so that weeks absent from the save do not linger from an earlier
            // visit. A value that is not a bool counts as not completed.
            StoryMenuState::weekCompleted.clear();
            for (const auto& [week, done] : stored.members())
                StoryMenuState::weekCompleted[week] = done.isBool() && done.asBool();
        } else {
            talvi::trace("weekCompleted in the save is not a map; ignored");
        }
    }
    FlxG::mouse.setVisible(false);

    // Without a stored "flashing" choice, and with the warning not yet left, the warning screen
    // takes over. The early return means this state starts neither the presence client nor the
    // intro timer. The transition flags are set before the switch so that they apply to it.
    if (!FlxG::save.data.has("flashing") && !FlashingState::leftState) {
        skipNextTransIn = skipNextTransOut = true;
        switchState(makeState<FlashingState>());
        return;
    }
    DiscordClient::initialize();
    // create() runs on every visit to the title, so without this flag each visit would add another
    // shutdown handler.
    if (!exitHandlerAdded) {
        exitHandlerAdded = true;
        talvi::Application::onExit.add([] { DiscordClient::shutdown(); });
    }
    // The timer can outlive this state. Holding only a weak pointer keeps it from prolonging the
    // state's life, and the check drops the callback if the state is gone or destroyed.
    std::weak_ptr<TitleState> weakSelf = self<TitleState>();
    std::make_shared<FlxTimer>()->start(1, [weakSelf](FlxTimer&) {
        auto s = weakSelf.lock();
        if (!s || s->isDestroyed()) return;
        // The scene and the tempo are set up before the music starts, so the first beats already
        // find their sprites and groups.
        s->startIntro();
        FlxG::sound.playMusic(Paths::music("freakyMenu"), 0.8, true);
    });
}

void TitleState::startIntro() {
    // At 148 beats per minute a beat lasts about 0.405 s, which puts the closing step on beat 32
    // roughly 13 s into the music.
    Conductor::changeBPM(148);
    persistentUpdate = true;
    const double W = FlxG::width, H = FlxG::height;

    // Sprites draw in the order they are added, so this runs from back to front: black,
    // background, scrolling strip, overlay, dancer, logo, prompt, and then the intro layer that
    // covers them all.
    auto black = std::make_shared<FlxSprite>();
    black->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    add(black);

    // setGraphicSize() changes the scale only. updateHitbox() has to follow it so that
    // screenCenter() works with the enlarged size.
    auto backgroundOf = [](const std::string& key) {
        auto s = std::make_shared<FlxSprite>();
        talvi::loadImage(*s, key);
        s->setGraphicSize(int(s->width * 1.175));
        s->updateHitbox();
        s->screenCenter();
        s->antialiasing = ClientPrefs::globalAntialiasing;
        return s;
    };
    add(backgroundOf("titlebg1"));

    // Repeats along X and drifts 20 pixels a second; the zero scroll factor keeps camera scrolling
    // from moving it.
    chess = std::make_shared<FlxBackdrop>(Paths::image("mebg"), FlxAxes::X);
    chess->scrollFactor = {0, 0};
    chess->y = -80;
    chess->velocity.x = 20;
    add(chess);

    add(backgroundOf("menuBGoverlay"));

    // Has to be made before gfDance takes its shader below. update() changes the hue through this
    // same object, which is how the left and right keys recolour the dancer.
    swagShader = std::make_shared<ColorSwap>();
    gfDance = std::make_shared<FlxSprite>(W * 0.4 - 570, H * 0.07 - 35);
    gfDance->setFrames(Paths::getSparrowAtlas("gfDanceTitle"));
    // The left swing begins on frame 30 and goes on with 0 to 14; the right one takes 15 to 29.
    // Neither loops, as beatHit() switches between them.
    std::vector<int> left{30};
    for (int i = 0; i <= 14; ++i)
        left.push_back(i);
    std::vector<int> right;
    for (int i = 15; i <= 29; ++i)
        right.push_back(i);
    gfDance->animation.addByIndices("danceLeft", "gfDance", left, "", 24, false);
    gfDance->animation.addByIndices("danceRight", "gfDance", right, "", 24, false);
    gfDance->antialiasing = ClientPrefs::globalAntialiasing;
    gfDance->shader = swagShader->shader;
    add(gfDance);

    // update() takes a non-null logoBl as the sign that the scene is built, and startLeaving()
    // then uses gfDance unchecked. Keep the dancer's creation ahead of the logo's.
    logoBl = std::make_shared<FlxSprite>(-150, 4000);
    logoBl->setFrames(Paths::getSparrowAtlas("logoBumpin"));
    logoBl->antialiasing = ClientPrefs::globalAntialiasing;
    logoBl->animation.addByPrefix("bump", "logo bumpin", 24, false);
    logoBl->animation.play("bump");
    logoBl->updateHitbox();
    add(logoBl);

    titleText = std::make_shared<FlxSprite>(100, 5000);
    titleText->setFrames(Paths::getSparrowAtlas("titleEnter"));
    titleText->animation.addByPrefix("idle", "Press Enter to Begin", 24);
    titleText->animation.addByPrefix("press", "ENTER PRESSED", 24);
    titleText->antialiasing = ClientPrefs::globalAntialiasing;
    titleText->animation.play("idle");
    titleText->updateHitbox();
    add(titleText);

    // blackScreen is the first member of credGroup, so the text lines added later draw over it,
    // and removing the group uncovers the whole scene. deleteCoolText() leaves it alone because it
    // is not in textGroup.
    credGroup = std::make_shared<FlxGroup>();
    add(credGroup);
    textGroup = std::make_shared<FlxGroup>();
    blackScreen = std::make_shared<FlxSprite>();
    talvi::loadImage(*blackScreen, "titlebg0");
    credGroup->add(blackScreen);

    // These pictures start hidden and wait for their On act. They are added after credGroup, so
    // they show above its black screen, and skipIntro() has to remove them separately.
    auto picture = [H](const std::string& key) {
        auto s = std::make_shared<FlxSprite>(0, H * 0.52);
        talvi::loadImage(*s, key);
        s->visible = false;
        s->setGraphicSize(int(s->width * 0.8));
        s->updateHitbox();
        s->screenCenter(FlxAxes::X);
        s->antialiasing = true;
        return s;
    };
    orbSpr = picture("orbwell_logo");
    add(orbSpr);
    bfSpr = picture("bufren");
    add(bfSpr);

    // Stays last, because skipIntro() removes the group and pictures made above.
    if (initialized)
        skipIntro();
    else
        initialized = true;
}

// Slots count from 0 without regard to lines already shown, so the table clears the old text
// before a Show. With an offset of 15 the first line is moved down by 215 and a second by 275.
void TitleState::createCoolText(const std::vector<std::string>& textArray, double offset) {
    if (!credGroup || !textGroup) return;
    for (size_t i = 0; i < textArray.size(); ++i) {
        auto line = std::make_shared<Alphabet>(0, 0, textArray[i], true, false);
        line->screenCenter(FlxAxes::X);
        line->y += double(i) * 60 + 200 + offset;
        credGroup->add(line);
        textGroup->add(line);
    }
}

// The slot is the number of lines so far, read before the new one joins. With one line up and an
// offset of 15, the next is moved down by 60 + 200 + 15 = 275.
void TitleState::addMoreText(const std::string& text, double offset) {
    if (!credGroup || !textGroup) return;
    auto line = std::make_shared<Alphabet>(0, 0, text, true, false);
    line->screenCenter(FlxAxes::X);
    line->y += double(textGroup->length()) * 60 + 200 + offset;
    credGroup->add(line);
    textGroup->add(line);
}

// The true argument splices the slot out. Without it the group would keep an empty slot, its
// length would not fall and the loop would not end.
void TitleState::deleteCoolText() {
    if (!credGroup || !textGroup) return;
    while (textGroup->length() > 0) {
        auto first = textGroup->members.front();
        credGroup->remove(first, true);
        textGroup->remove(first, true);
    }
}

// The song position is refreshed before the base update at the end, so whatever reads it there
// sees this frame's time.
void TitleState::update(double elapsed) {
    if (FlxG::sound.music) Conductor::songPosition = FlxG::sound.music->getTime();
    if (FlxG::keys.justPressed(FlxKey::F)) FlxG::setFullscreen(!FlxG::fullscreen());

    bool pressedEnter = FlxG::keys.justPressed(FlxKey::ENTER);
    if (auto pad = FlxG::gamepads.lastActive(); pad && pad->justPressed(FlxGamepadInputID::START))
        pressedEnter = true;
    // Before the scene is built there is nothing to skip or leave.
    if (pressedEnter && logoBl) {
        // One press does one thing: it skips a running intro or, once that is skipped, starts
        // leaving. transitioning makes further presses do nothing during the way out.
        if (!transitioning && skippedIntro)
            startLeaving();
        else if (!skippedIntro)
            skipIntro();
    }

    // Scaled by elapsed, so holding a key shifts the hue by 0.1 a second at any frame rate; half a
    // second gives 0.05.
    if (auto controls = get_controls(); controls && swagShader) {
        if (controls->UI_LEFT()) swagShader->set_hue(swagShader->hue() - elapsed * 0.1);
        if (controls->UI_RIGHT()) swagShader->set_hue(swagShader->hue() + elapsed * 0.1);
    }
    MusicBeatState::update(elapsed);
}

// The timer switches state after one second, while the tweens of 3.4 and 3.8 seconds are still
// under way.
void TitleState::startLeaving() {
    TweenOptions inOut;
    inOut.ease = FlxEase::expoInOut;
    if (FlxG::camera) FlxTween::tween(FlxG::camera, {{"x", 2000.0}}, 3.4, inOut);
    FlxTween::tween(gfDance, {{"y", 2000.0}}, 3.4, inOut);
    FlxTween::tween(gfDance, {{"angle", 180.0}}, 3.8, inOut);
    if (live(titleText)) titleText->animation.play("press");
    if (FlxG::camera) FlxG::camera->flash(0xFFFFFFFF, 1);
    FlxG::sound.play(Paths::sound("confirmMenu"), 0.7);
    transitioning = true;
    std::weak_ptr<TitleState> weakSelf = self<TitleState>();
    std::make_shared<FlxTimer>()->start(1, [weakSelf](FlxTimer&) {
        auto s = weakSelf.lock();
        if (!s || s->isDestroyed()) return;
        if (s->mustUpdate)
            switchState(makeState<OutdatedState>());
        else
            switchState(makeState<MainMenuState>());
        closedState = true;
    });
}

void TitleState::beatHit() {
    MusicBeatState::beatHit();
    if (live(logoBl)) logoBl->animation.play("bump");
    // Flipped before it is read, so the first beat makes it true and plays "danceRight".
    danceLeft = !danceLeft;
    if (live(gfDance)) gfDance->animation.play(danceLeft ? "danceRight" : "danceLeft");
    if (!closedState) runIntroStep(curBeat);
}

// Beats without a row do nothing. After an early skip the steps still run until closedState is
// set, but their lines go into a credGroup that is no longer in the scene, so nothing shows. Beat
// 32 then meets the guard in skipIntro().
void TitleState::runIntroStep(int beat) {
    const auto& steps = introSteps();
    auto it = steps.find(beat);
    if (it == steps.end()) return;
    const double offset = it->second.offset;
    for (const auto& a : it->second.acts) {
        switch (a.act) {
        case Act::Clear:
            deleteCoolText();
            break;
        case Act::Show:
            createCoolText({a.text}, offset);
            break;
        case Act::Add:
            addMoreText(a.text, offset);
            break;
        case Act::OrbOn:
        case Act::OrbOff:
            if (orbSpr) orbSpr->visible = a.act == Act::OrbOn;
            break;
        case Act::BfOn:
        case Act::BfOff:
            if (bfSpr) bfSpr->visible = a.act == Act::BfOn;
            break;
        case Act::Wacky:
            // An entry with too few parts gives an empty line instead of an index past its end.
            addMoreText(size_t(a.part) < curWacky.size() ? curWacky[size_t(a.part)] : "", offset);
            break;
        case Act::Skip:
            skipIntro();
            break;
        }
    }
}

// Reached from ENTER, from beat 32 and from startIntro() on a later visit. The guard lets the
// flash and zoom happen once per state.
void TitleState::skipIntro() {
    if (skippedIntro) return;
    if (orbSpr) remove(orbSpr);
    if (bfSpr) remove(bfSpr);
    if (FlxG::camera) {
        FlxG::camera->flash(0xFFFFFFFF, 1);
        FlxG::camera->zoom = 1.4;
        TweenOptions out;
        out.ease = FlxEase::expoOut;
        FlxTween::tween(FlxG::camera, {{"zoom", 1.0}}, 3.5, out);
    }
    // Taken out of the scene, but the pointer stays set, so later text steps still have a valid
    // group to work on.
    if (credGroup) remove(credGroup);
    skippedIntro = true;
}

// The key codes repeat the definitions at the top of the file; change both together.
void TitleState::resetToDefaults() {
    initialized = false;
    closedState = false;
    muteKeys = {48};
    volumeDownKeys = {109, 189};
    volumeUpKeys = {107, 187};
    updateVersion.clear();
    exitHandlerAdded = false;
}

void TitleState::registerType(talvi::TypeBuilder<TitleState>& type) {
    type.name("TitleState")
        .field("mustUpdate", &TitleState::mustUpdate)
        .field("danceLeft", &TitleState::danceLeft)
        .field("transitioning", &TitleState::transitioning)
        .field("skippedIntro", &TitleState::skippedIntro)
        .field("curWacky", &TitleState::curWacky)
        .staticField("initialized", &initialized)
        .staticField("closedState", &closedState)
        .staticField("muteKeys", &muteKeys)
        .staticField("volumeDownKeys", &volumeDownKeys)
        .staticField("volumeUpKeys", &volumeUpKeys)
        .staticField("updateVersion", &updateVersion);
}
