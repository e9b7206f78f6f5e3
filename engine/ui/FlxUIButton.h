#pragma once
#include "engine/ui/FlxButton.h"

#include <array>
#include <optional>
#include <string>

// A button drawn from one 9-slice image per state, resizable, with a name for the screens.
class FlxUIButton : public FlxButton {
    TALVI_REFLECT(FlxUIButton, FlxButton)
  public:
    FlxUIButton(double x = 0, double y = 0, const std::string& label = "",
                std::function<void()> onClick = nullptr, bool loadDefault = true);

    std::string name;
    bool broadcastToFlxUI = true;
    // Label colours per state; unset keeps the label's colour.
    std::array<std::optional<uint32_t>, 3> labelColors{};

    // Normal, hover and pressed images, each with its slice grid, at w × h.
    void loadGraphicSlice9(const std::array<std::string, 3>& images, int w, int h,
                           const std::array<std::array<int, 4>, 3>& slices);
    void resize(double w, double h);
    void autoCenterLabel();

  protected:
    void statusChanged() override;

  private:
    std::array<std::string, 3> images_;
    std::array<std::array<int, 4>, 3> slices_{};
};
