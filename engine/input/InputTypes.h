#pragma once

namespace talvi {
// The input module's class paths (flixel.input.actions.*) and FlxG.keys, FlxG.mouse, FlxG.gamepads;
// registers the core's first.
void registerInputTypes();
} // namespace talvi
