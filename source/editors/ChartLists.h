#pragma once
// The name lists of the chart editor's tabs, built from list files and folders. Folders are scanned
// in the engine's sorted listing order, so the numbering a list gives is the same on every machine.
#include <array>
#include <string>
#include <vector>

namespace talvi::chart {

// The character drop-downs: the lines of the list file (duplicates kept), then the ".json" files of
// mods/characters/, the current mod's characters/ and assets/characters/, without "-dead" ones or
// names listed already.
std::vector<std::string> characterList(std::vector<std::string> fileLines);
// The stage drop-down: the list file's lines once each, then the stage folders; "stage" when empty.
std::vector<std::string> stageList(const std::vector<std::string>& fileLines);
// The lines of a list file of the data folder ("characterList", "stageList").
std::vector<std::string> listFileLines(const std::string& name);
// [name, whole text] of every "<name>.txt" in mods/custom_events/ and the current mod's
// custom_events/, "readme.txt" excepted.
std::vector<std::array<std::string, 2>> customEvents();
// Names of the ".lua" files of the two custom note-type folders, not in `taken` and without repeats.
std::vector<std::string> customNoteTypes(const std::vector<std::string>& builtIn);

// The entries of a folder of one extension (case-sensitive), names without it, directories skipped.
std::vector<std::string> namesWithExtension(const std::string& folder, const std::string& ext);

} // namespace talvi::chart
