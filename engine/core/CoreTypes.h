#pragma once

namespace talvi {
// The core's class paths (flixel.FlxG, flixel.FlxBasic, ...); called by registerEngineTypes().
void registerCoreTypes();
} // namespace talvi
