#include "controls/PlayerSettings.h"

#include "controls/InputMapByName.h"
#include "engine/core/FlxG.h"
#include "engine/dyn/Reflect.h"
#include "engine/input/FlxGamepadManager.h"

#include <algorithm>

int PlayerSettings::numPlayers = 0;
int PlayerSettings::numAvatars = 0;
std::shared_ptr<PlayerSettings> PlayerSettings::player1;
std::shared_ptr<PlayerSettings> PlayerSettings::player2;
FlxTypedSignal<std::shared_ptr<PlayerSettings>> PlayerSettings::onAvatarAdd;
FlxTypedSignal<std::shared_ptr<PlayerSettings>> PlayerSettings::onAvatarRemove;

PlayerSettings::PlayerSettings(int id, KeyboardScheme scheme)
    : id(id), controls(std::make_shared<Controls>("player" + std::to_string(id), scheme)) {}

namespace {

bool padPresent(int padID) {
    return FlxG::gamepads.getByID(padID) != nullptr;
}

// A gamepad whose buttons this holder already has is not bound again, so repeated title entries
// do not pile up equal inputs. The inputs decide, not gamepadsAdded: removing every pad's buttons
// keeps that list, and the pad must still come back on the next entry.
void bindPad(PlayerSettings& player, int padID) {
    for (auto& action : player.controls->digitalActions)
        for (auto& input : action->inputs)
            if (Controls::isGamepad(*input, padID)) return;
    player.controls->addDefaultGamepad(padID);
}

} // namespace

// Gamepad 0 belongs to player1 and gamepad 1 to player2. An empty slot (a pad unplugged, or
// pads numbered with a gap) is skipped instead of stopping the game.
void PlayerSettings::init() {
    if (!player1) {
        player1 = std::make_shared<PlayerSettings>(0, KeyboardScheme::Solo);
        ++numPlayers;
    }
    if (FlxG::gamepads.numActiveGamepads() < 1) return;
    if (padPresent(0)) bindPad(*player1, 0);
    if (padPresent(1)) {
        if (!player2) {
            player2 = std::make_shared<PlayerSettings>(1, KeyboardScheme::None);
            ++numPlayers;
        }
        bindPad(*player2, 1);
    }
}

void PlayerSettings::reset() {
    player1 = nullptr;
    player2 = nullptr;
    numPlayers = 0;
}

void PlayerSettings::resetToDefaults() {
    reset();
    numAvatars = 0;
    onAvatarAdd.removeAll();
    onAvatarRemove.removeAll();
}

void PlayerSettings::setKeyboardScheme(KeyboardScheme scheme) {
    controls->setKeyboardScheme(scheme, true);
}

namespace {

using talvi::Dynamic;
using Args = std::span<const Dynamic>;

// A signal as seen by name: add a listener, dispatch, drop every listener.
Dynamic signalValue(FlxTypedSignal<std::shared_ptr<PlayerSettings>>& signal) {
    auto* s = &signal;
    return Dynamic::object({
        {"add", Dynamic::function([s](Args a) -> Dynamic {
             Dynamic f = a.empty() ? Dynamic() : a[0];
             if (!f.isFunction()) return {};
             return static_cast<int>(
                 s->add([f](std::shared_ptr<PlayerSettings> p) { f.call({Dynamic(p)}); }));
         })},
        {"dispatch", Dynamic::function([s](Args a) -> Dynamic {
             s->dispatch(a.empty() ? nullptr : a[0].asObject<PlayerSettings>());
             return {};
         })},
        {"removeAll", Dynamic::function([s](Args) -> Dynamic {
             s->removeAll();
             return {};
         })},
    });
}

} // namespace

void PlayerSettings::registerType(talvi::TypeBuilder<PlayerSettings>& type) {
    type.name("PlayerSettings")
        .field("id", &PlayerSettings::id)
        .field("controls", &PlayerSettings::controls)
        // What is no scheme reads as None.
        .method("setKeyboardScheme", &PlayerSettings::setKeyboardScheme)
        .staticField("numPlayers", &numPlayers)
        .staticField("numAvatars", &numAvatars)
        .staticField("player1", &player1)
        .staticField("player2", &player2)
        .staticProperty("onAvatarAdd", [] { return signalValue(onAvatarAdd); })
        .staticProperty("onAvatarRemove", [] { return signalValue(onAvatarRemove); })
        .staticMethod("init", &PlayerSettings::init)
        .staticMethod("reset", &PlayerSettings::reset)
        .staticMethod("new", [](Args a) -> Dynamic {
            KeyboardScheme scheme = KeyboardScheme::None;
            if (a.size() > 1) talvi::DynConvert<KeyboardScheme>::from(a[1], scheme);
            return talvi::inputmap::keepCreated(
                std::make_shared<PlayerSettings>(a.empty() ? 0 : a[0].asInt(), scheme));
        });
}
