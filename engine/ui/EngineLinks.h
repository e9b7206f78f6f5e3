#pragma once

namespace talvi {

// Connects modules that cannot see each other: the sound tray keys read by the keyboard, and the
// mouse's camera conversions done by the cameras. The game calls it once at start-up.
void connectEngineModules();

} // namespace talvi
