#pragma once

namespace talvi {
// The sound module's class paths (flixel.sound.FlxSound) and FlxG.sound; registers the modules below first.
void registerSoundTypes();
} // namespace talvi
