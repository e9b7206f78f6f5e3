#pragma once

namespace talvi {
// The widget module's class paths (flixel.addons.ui.*); registers the modules below first.
void registerUiTypes();
} // namespace talvi
