#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <optional>
#include <string>

// Stage files (stages/<stage>.json) and the asset library the next switch makes current.
class StageData {
  public:
    // The stage file's "directory" of the chart loaded last; unset at start and after the loading
    // screen has taken it.
    static std::optional<std::string> forceNextDirectory;
    // The statics as at process start (tests start from here).
    static void resetToDefaults();

    // The parsed stage file (current mod folder, then mods/, then assets/), or null when there is
    // none. A file that is not JSON is traced and counts as none, so callers fall back to their
    // built-in record.
    static talvi::Dynamic getStageFile(const std::string& stage);
    // Names the chart's stage (its "stage", else the built-in song table, else "stage") and stores
    // its file's "directory" in forceNextDirectory ("" without a file).
    static void loadDirectory(const talvi::Dynamic& chart);

    // The stage of a formatted song name in the built-in song table; null for songs outside it.
    static std::optional<std::string> builtInStage(const std::string& formattedSong);
    // The stage name loadDirectory picks for a chart.
    static std::string stageOfChart(const talvi::Dynamic& chart);

    static void registerType(talvi::TypeBuilder<StageData>& type);
};
