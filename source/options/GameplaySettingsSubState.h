#pragma once
#include "options/BaseOptionsMenu.h"

namespace options {

// Scroll direction, input leniency and the hit windows.
class GameplaySettingsSubState : public BaseOptionsMenu {
    TALVI_REFLECT(GameplaySettingsSubState, BaseOptionsMenu)
  public:
    GameplaySettingsSubState();
};

} // namespace options
