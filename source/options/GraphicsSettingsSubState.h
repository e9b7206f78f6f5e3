#pragma once
#include "options/BaseOptionsMenu.h"

namespace options {

// Detail, smoothing, frame rate and image caching; the last three apply at once.
class GraphicsSettingsSubState : public BaseOptionsMenu {
    TALVI_REFLECT(GraphicsSettingsSubState, BaseOptionsMenu)
  public:
    GraphicsSettingsSubState();

    void onChangeAntiAliasing();
    void onChangeFramerate();
    void onChangePersistentData();
};

} // namespace options
