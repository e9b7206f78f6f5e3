#pragma once

namespace talvi {
// The display module's class paths (flixel.FlxSprite, flixel.FlxCamera, ...) and FlxG.camera; registers
// the core's first.
void registerDisplayTypes();
} // namespace talvi
