#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class FlxSave;

// Every player setting as a static with its default, the key bindings and the gameplay modifiers,
// saved in the main slot ("kovar") and the key-binding slot ("controls_v2").
class ClientPrefs {
  public:
    static constexpr double DEFAULT_SAFE_FRAMES = 10;
    static constexpr const char* SAVE_PATH = "dravemoss";
    static constexpr const char* CONTROLS_SLOT = "controls_v2";

    using KeyList = std::vector<int>;
    using KeyMap = std::map<std::string, KeyList>;

    static bool downScroll;
    static bool middleScroll;
    static bool showFPS;
    static bool flashing;
    static bool globalAntialiasing;
    static bool noteSplashes;
    static bool lowQuality;
    static int framerate;
    static bool cursing;  // never stored
    static bool violence; // never stored
    static bool camZooms;
    static bool hideHud;
    static int noteOffset;
    static std::vector<std::vector<int>> arrowHSV;
    static bool imagesPersist;
    static bool ghostTapping;
    static std::string timeBarType;
    static bool scoreZoom;
    static bool noReset;
    static double healthBarAlpha;
    static std::map<std::string, talvi::Dynamic> gameplaySettings;
    static std::vector<int> comboOffset;
    static bool keSustains; // never stored
    static int ratingOffset;
    static int sickWindow;
    static int goodWindow;
    static int badWindow;
    static double safeFrames;
    static KeyMap keyBinds;
    static std::optional<KeyMap> defaultKeys; // empty until loadDefaultKeys

    // The built-in tables (what a fresh start holds).
    static KeyMap builtInKeyBinds();
    static std::map<std::string, talvi::Dynamic> builtInGameplaySettings();
    // Puts every static back to its start value (tests and a fresh start).
    static void resetToDefaults();

    static void loadDefaultKeys();
    static void saveSettings();
    static void loadPrefs();
    // In story mode the story value; else the modifier, or null when there is none.
    static talvi::Dynamic getGameplaySetting(const std::string& name, const talvi::Dynamic& storyValue);
    static void reloadControls();
    static KeyList copyKey(const KeyList& keys);

    // The stored-value conversions of loadPrefs.
    static int toInt(const talvi::Dynamic& v);
    static double toFloat(const talvi::Dynamic& v);
    static bool toBool(const talvi::Dynamic& v);
    static std::string toText(const talvi::Dynamic& v);
    // Stored forms of the lists and maps.
    static talvi::Dynamic intList(const std::vector<int>& list);
    static std::vector<int> intsFrom(const talvi::Dynamic& v, const std::vector<int>& fallback);
    static talvi::Dynamic keyMapValue(const KeyMap& keys);
    static talvi::Dynamic settingsValue();

    static void registerType(talvi::TypeBuilder<ClientPrefs>& type);
};
