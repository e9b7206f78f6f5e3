/*
 * Defines the shared camera-list pointer, which starts null: no group override.
 */
#include "engine/core/FlxGroup.h"

namespace talvi {
const std::vector<std::shared_ptr<FlxCamera>>* DrawCameras::inherited = nullptr;
} // namespace talvi
