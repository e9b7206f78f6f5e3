#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/ui/FlxUIGroup.h"

#include <memory>
#include <string>
#include <vector>

class FlxUIState;

// A page of widgets (positions relative to the page, drawn in add order), and the way widgets
// reach their screen.
class FlxUI : public FlxUIGroup {
    TALVI_REFLECT(FlxUI, FlxUIGroup)
  public:
    explicit FlxUI(double x = 0, double y = 0) : FlxUIGroup(x, y) {}

    // The innermost open screen that is a UI screen (the top overlay first), or null.
    static FlxUIState* uiState();
    // Raises a widget event on that screen, synchronously.
    static void event(const std::string& name, const std::shared_ptr<FlxBasic>& sender,
                      const talvi::Dynamic& data, const std::vector<talvi::Dynamic>& params = {});
    // While on, only `widget` and what belongs to it take the mouse.
    static void forceFocus(bool on, const std::shared_ptr<FlxBasic>& widget);
    static std::shared_ptr<FlxBasic> focused();
    // Whether a widget owned by `owner` (null: by nobody) may take the mouse now.
    static bool mouseAllowed(const FlxBasic* owner);
};
