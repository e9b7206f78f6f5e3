#pragma once
#include "controls/Controls.h"
#include "engine/core/FlxSignal.h"
#include "engine/dyn/Reflectable.h"
#include "engine/dyn/TypeInfo.h"

#include <memory>

// The input of one player: a player number and the player's action set.
class PlayerSettings : public talvi::Reflectable {
  public:
    PlayerSettings(int id, KeyboardScheme scheme);
    TALVI_REFLECT(PlayerSettings)

    int id = 0;
    std::shared_ptr<Controls> controls;

    static int numPlayers;
    static int numAvatars;
    static std::shared_ptr<PlayerSettings> player1;
    static std::shared_ptr<PlayerSettings> player2;
    static FlxTypedSignal<std::shared_ptr<PlayerSettings>> onAvatarAdd;
    static FlxTypedSignal<std::shared_ptr<PlayerSettings>> onAvatarRemove;

    // Creates the missing holders and binds the default layout of each connected gamepad (0 to
    // player1, 1 to player2) that the holder does not have yet. Safe to call on every title entry.
    static void init();
    static void reset();
    // reset(), and the avatar signals lose their listeners (tests start from here).
    static void resetToDefaults();

    // Applies the scheme to this player's keyboard, clearing the old keys first.
    void setKeyboardScheme(KeyboardScheme scheme);
};
