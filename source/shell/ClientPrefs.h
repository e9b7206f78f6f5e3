#pragma once
#include "engine/dyn/Dynamic.h"
#include "engine/dyn/TypeInfo.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class FlxSave;

// Every player setting as a static with its default, the key bindings and the gameplay modifiers,
// saved in the main slot ("kovar") and the key-binding slot ("controls_v2").
// A setting is its declaration here plus one row of settings(); save, load, reset, registration and
// the option menus all walk the rows.
class ClientPrefs {
  public:
    static constexpr double DEFAULT_SAFE_FRAMES = 10;
    static constexpr const char* SAVE_PATH = "dravemoss";
    static constexpr const char* CONTROLS_SLOT = "controls_v2";

    using KeyList = std::vector<int>;
    using KeyMap = std::map<std::string, KeyList>;
    using Modifiers = std::map<std::string, talvi::Dynamic>;

    static inline bool downScroll{};
    static inline bool middleScroll{};
    static inline bool showFPS{};
    static inline bool flashing{};
    static inline bool globalAntialiasing{};
    static inline bool noteSplashes{};
    static inline bool lowQuality{};
    static inline int framerate{};
    static inline bool cursing{};  // never stored
    static inline bool violence{}; // never stored
    static inline bool camZooms{};
    static inline bool hideHud{};
    static inline int noteOffset{};
    static inline std::vector<std::vector<int>> arrowHSV;
    static inline bool imagesPersist{};
    static inline bool ghostTapping{};
    static inline std::string timeBarType;
    static inline bool scoreZoom{};
    static inline bool noReset{};
    static inline double healthBarAlpha{};
    static inline Modifiers gameplaySettings;
    static inline std::vector<int> comboOffset;
    static inline bool keSustains{}; // never stored
    static inline int ratingOffset{};
    static inline int sickWindow{};
    static inline int goodWindow{};
    static inline int badWindow{};
    static inline double safeFrames{};
    static inline KeyMap keyBinds;                   // stored in the key-binding slot
    static inline std::optional<KeyMap> defaultKeys; // empty until loadDefaultKeys

    // What a setting holds; a stored value converts by its kind.
    enum class Kind { Bool, Int, Float, Text, IntList, IntLists, Modifiers, KeyMap, OptionalKeyMap, BoolMap };
    using Place =
        std::variant<bool*, int*, double*, std::string*, std::vector<int>*, std::vector<std::vector<int>>*,
                     Modifiers*, KeyMap*, std::optional<KeyMap>*, std::map<std::string, bool>*>;
    using Value =
        std::variant<bool, int, double, std::string, std::vector<int>, std::vector<std::vector<int>>,
                     Modifiers, KeyMap, std::optional<KeyMap>, std::map<std::string, bool>>;
    enum Flags : unsigned {
        Stored = 1u << 0, // written to the main slot by saveSettings (and read back by loadPrefs when Own)
        Own = 1u << 1,    // a static of this class: reset, registered, read back
    };
    struct Setting {
        const char* key; // the save key and the field name
        Place place;
        Value defaultValue;
        unsigned flags;
        void (*loaded)() = nullptr; // applies a value loadPrefs took
        Kind kind() const { return static_cast<Kind>(place.index()); }
        bool stored() const { return flags & Stored; }
        bool own() const { return flags & Own; }
        // The current value and the default in their stored form.
        talvi::Dynamic value() const;
        talvi::Dynamic defaultDynamic() const;
    };
    // In save order: the stored layout of the main slot. Rows that are not Own are other classes'
    // fields this slot also carries.
    static std::span<const Setting> settings();
    static const Setting* setting(std::string_view key);

    // The built-in tables (what a fresh start holds).
    static KeyMap builtInKeyBinds();
    static Modifiers builtInGameplaySettings();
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
