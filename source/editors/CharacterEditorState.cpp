#include "editors/CharacterEditorState.h"

#include "Character.h"
#include "PlayState.h"
#include "editors/EditorFiles.h"
#include "engine/core/FlxG.h"
#include "engine/input/FlxKey.h"
#include "engine/input/FlxKeyboard.h"
#include "engine/input/FlxMouse.h"
#include "engine/sys/Clipboard.h"

#include <algorithm>

CharacterEditorState::CharacterEditorState(std::string name, bool toPlay)
    : daAnim(std::move(name)), goToPlayState(toPlay) {}

std::string CharacterEditorState::ClipboardAdd(const std::string& prefix) {
    // The inputs never type the "v" of CTRL+V, so the text before the paste is kept whole.
    std::string pasted = talvi::ClipboardService::current().getText().value_or("");
    pasted.erase(std::remove(pasted.begin(), pasted.end(), '\n'), pasted.end());
    return prefix + pasted;
}

void CharacterEditorState::create() {
    FlxG::mouse.setVisible(true);
    bool player = daAnim.rfind("bf", 0) == 0;
    char_ = std::make_shared<Character>(0, 0, daAnim, player);
    char_->debugMode = true;
    char_->screenCenter();
    add(char_);
    MusicBeatState::create();
}

void CharacterEditorState::update(double elapsed) {
    if (FlxG::keys.justPressed(FlxKey::ESCAPE)) {
        if (goToPlayState) {
            FlxG::mouse.setVisible(false);
            switchState(makeState<PlayState>());
        } else {
            editors::leaveToEditorMenu();
        }
        return;
    }
    MusicBeatState::update(elapsed);
}

void CharacterEditorState::registerType(talvi::TypeBuilder<CharacterEditorState>& type) {
    type.name("CharacterEditorState")
        .constructor<std::string, bool>(talvi::args("daAnim", "goToPlayState"), talvi::defaults("spooky", true))
        .field("char", &CharacterEditorState::char_)
        .field("daAnim", &CharacterEditorState::daAnim)
        .field("goToPlayState", &CharacterEditorState::goToPlayState)
        .staticMethod("ClipboardAdd", [](std::span<const talvi::Dynamic> args) {
            std::string prefix = args.empty() ? "" : args[0].toString();
            return talvi::Dynamic(ClipboardAdd(prefix));
        });
}
