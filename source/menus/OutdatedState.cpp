/*
 * Shows a full-screen notice and waits for ACCEPT or BACK. Either key hands the release page to
 * the browser and fades the text, and the end of that fade switches to the main menu. The static
 * leftState marks that the player has answered.
 */
#include "menus/OutdatedState.h"

#include "controls/Controls.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxTween.h"
#include "menus/MainMenuState.h"
#include "menus/TitleState.h"
#include "shell/CoolUtil.h"
#include "shell/Paths.h"

bool OutdatedState::leftState = false;
const std::string OutdatedState::RELEASE_PAGE = "https://example.org/talvi/releases";

std::string OutdatedState::noticeText() {
    return "Sup bro, looks like you're running an   \n\n\t\t\toutdated version of Talvi Engine (" +
           MainMenuState::talviEngineVersion + "),\n\n\t\t\tplease update to " + TitleState::updateVersion +
           "!\n\n\t\t\t\n\n\t\t\tThank you for using the Engine!";
}

void OutdatedState::create() {
    MusicBeatState::create();
    auto bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    add(bg);
    warnText = std::make_shared<FlxText>(0, 0, FlxG::width, noticeText(), 32);
    // The text field is as wide as the screen, so the alignment centres it horizontally and
    // screenCenter is needed for Y alone.
    warnText->setFormat("VCR OSD Mono", 32, 0xFFFFFFFF, FlxTextAlign::CENTER);
    warnText->screenCenter(FlxAxes::Y);
    add(warnText);
}

void OutdatedState::update(double elapsed) {
    auto controls = get_controls();
    // leftState closes this branch after the first press, so pressing again during the fade opens
    // no second page and starts no second tween.
    if (!leftState && controls && (controls->ACCEPT() || controls->BACK())) {
        leftState = true;
        CoolUtil::browserLoad(RELEASE_PAGE);
        FlxG::sound.play(Paths::sound("cancelMenu"));
        TweenOptions options;
        // The switch waits for the one-second fade; the base update below keeps running meanwhile.
        options.onComplete = [](FlxTween&) { switchState(makeState<MainMenuState>()); };
        FlxTween::tween(warnText, {{"alpha", 0.0}}, 1, options);
    }
    MusicBeatState::update(elapsed);
}

// leftState is static and outlives the screen, so a fresh start has to clear it here.
void OutdatedState::resetToDefaults() {
    leftState = false;
}

void OutdatedState::registerType(talvi::TypeBuilder<OutdatedState>& type) {
    type.name("OutdatedState").staticField("leftState", &leftState);
}
