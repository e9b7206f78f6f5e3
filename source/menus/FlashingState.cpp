/*
 * Shows the warning about flashing lights and moves on to TitleState after one answer. create
 * stacks a black backdrop, the picture and the text; update waits for ACCEPT or BACK, and each
 * answer starts its own fade that ends in the state switch. leftState is static and blocks further
 * answers, also in a later instance, until resetToDefaults clears it.
 */
#include "menus/FlashingState.h"

#include "controls/Controls.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/tween/FlxFlicker.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"
#include "menus/MenuImage.h"
#include "menus/TitleState.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

bool FlashingState::leftState = false;

const std::string FlashingState::WARNING_TEXT =
    "Hey, watch out!\n\n\t\t\tThis Mod contains flashing lights and "
    "colorful colors\n\n\t\t\tpress ENTER to continue.";

void FlashingState::create() {
    MusicBeatState::create();
    auto bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    add(bg);
    blackScreen = std::make_shared<FlxSprite>();
    talvi::loadImage(*blackScreen, "flashbg0");
    add(blackScreen);
    warnText = std::make_shared<FlxText>(0, 0, FlxG::width, WARNING_TEXT, 32);
    warnText->setFormat("VCR OSD Mono", 32, 0xFFFFFFFF, FlxTextAlign::CENTER);
    warnText->screenCenter(FlxAxes::Y);
    add(warnText);
}

void FlashingState::update(double elapsed) {
    auto controls = get_controls();
    // The fade runs for a second or more while update goes on; without this check another press
    // would start a second fade and a second switch.
    if (!leftState && controls) {
        // BACK is looked at first, so pressing both at once counts as BACK and saves nothing.
        bool back = controls->BACK();
        if (back || controls->ACCEPT()) {
            leftState = true;
            skipNextTransIn = skipNextTransOut = true;
            TweenOptions fade;
            fade.ease = FlxEase::sineIn;
            if (!back) {
                ClientPrefs::flashing = true;
                ClientPrefs::saveSettings();
                FlxG::sound.play(Paths::sound("confirmMenu"));
                FlxTween::tween(blackScreen, {{"alpha", 0.0}}, 1, fade);
                // The text flickers for 1 second and a timer adds 0.5, so ACCEPT leaves after
                // about 1.5 seconds, when the picture has already faded.
                FlxFlicker::flicker(warnText, 1, 0.1, false, true, [](FlxFlicker&) {
                    std::make_shared<FlxTimer>()->start(
                        0.5, [](FlxTimer&) { switchState(makeState<TitleState>()); });
                });
            } else {
                // BACK has no flicker to wait for, so the switch hangs on the end of the 1 second
                // fade.
                fade.onComplete = [](FlxTween&) { switchState(makeState<TitleState>()); };
                FlxTween::tween(blackScreen, {{"alpha", 0.0}}, 1, fade);
            }
        }
    }
    MusicBeatState::update(elapsed);
}

void FlashingState::resetToDefaults() {
    leftState = false;
}

void FlashingState::registerType(talvi::TypeBuilder<FlashingState>& type) {
    type.name("FlashingState").staticField("leftState", &leftState);
}
