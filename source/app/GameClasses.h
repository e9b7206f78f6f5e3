#pragma once

// Registers every class of the game under its class path, before any static is used by name.
void registerGameClasses();
