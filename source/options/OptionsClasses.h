#pragma once

// Registers the classes of the options menus under their class paths ("options.OptionsState", ...).
void registerOptionsClasses();
