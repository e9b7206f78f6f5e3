#pragma once
#include "options/BaseOptionsMenu.h"

namespace options {

// Looks of the notes and the HUD.
class VisualsUISubState : public BaseOptionsMenu {
    TALVI_REFLECT(VisualsUISubState, BaseOptionsMenu)
  public:
    VisualsUISubState();

    void onChangeFPSCounter();
};

} // namespace options
