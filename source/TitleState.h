#pragma once
#include "MusicBeatState.h"

#include <optional>
#include <string>
#include <vector>

// The title screen. So far it prepares the shared services; the screen itself comes with the menus.
class TitleState : public MusicBeatState {
    TALVI_REFLECT(TitleState, MusicBeatState)
  public:
    TitleState() = default;

    // The volume keys of the sound tray (set from the bindings by ClientPrefs::reloadControls).
    static std::vector<int> muteKeys;
    static std::vector<int> volumeDownKeys;
    static std::vector<int> volumeUpKeys;

    void create() override;

    // The start-up duties, in order: current mod from the mods list, player input holders, main save
    // slot, settings, scores, completed weeks.
    static void prepareServices();
    // The first folder flagged "1" in the mods list text; null when no line is flagged.
    static std::optional<std::string> modFromList(const std::string& text);
    // The main slot's "weekCompleted" as read at the last start.
    static talvi::Dynamic weekCompleted;
};
