/*
 * Shows a centred notice built from the title and goes back to the main menu on BACK. The title is
 * read once, in create, so changing it later through reflection does not alter the label.
 */
#include "PlaceholderState.h"

#include "Controls.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxText.h"
#include "engine/sound/FlxSoundFrontEnd.h"

PlaceholderState::PlaceholderState(std::string title_) : title(std::move(title_)) {}

void PlaceholderState::create() {
    // The field spans the full screen width, so centre alignment handles the horizontal and only Y
    // needs centring.
    label = std::make_shared<FlxText>(0, 0, FlxG::width,
                                      title + "\nis not here yet.\n\nPress BACK to return.", 32);
    label->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, FlxTextAlign::CENTER);
    label->screenCenter(FlxAxes::Y);
    add(label);
    MusicBeatState::create();
}

void PlaceholderState::update(double elapsed) {
    auto controls = get_controls();
    if (controls && controls->BACK()) {
        FlxG::sound.play(Paths::sound("cancelMenu"));
        switchState(makeState<MainMenuState>());
    }
    MusicBeatState::update(elapsed);
}

void PlaceholderState::registerType(talvi::TypeBuilder<PlaceholderState>& type) {
    type.name("PlaceholderState").field("title", &PlaceholderState::title);
}
