/*
 * Holds the player's settings as process-wide statics, with their start values, built-in tables
 * and the conversions to and from Dynamic. The scalar conversions answer a value of the wrong kind
 * with a fallback instead of failing, so a damaged save cannot stop a load halfway through them.
 * Key lists keep -1 as an empty slot until copyKey strips it.
 */
#include "ClientPrefs.h"

#include "PlayState.h"

#include <cmath>

using talvi::Dynamic;

// These start values are written out again in resetToDefaults; change both places together.
bool ClientPrefs::downScroll = false;
bool ClientPrefs::middleScroll = false;
bool ClientPrefs::showFPS = true;
bool ClientPrefs::flashing = true;
bool ClientPrefs::globalAntialiasing = true;
bool ClientPrefs::noteSplashes = true;
bool ClientPrefs::lowQuality = false;
int ClientPrefs::framerate = 60;
bool ClientPrefs::cursing = true;
bool ClientPrefs::violence = true;
bool ClientPrefs::camZooms = true;
bool ClientPrefs::hideHud = false;
int ClientPrefs::noteOffset = 0;
std::vector<std::vector<int>> ClientPrefs::arrowHSV = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
bool ClientPrefs::imagesPersist = false;
bool ClientPrefs::ghostTapping = true;
std::string ClientPrefs::timeBarType = "Time Left";
bool ClientPrefs::scoreZoom = true;
bool ClientPrefs::noReset = false;
double ClientPrefs::healthBarAlpha = 1;
std::map<std::string, Dynamic> ClientPrefs::gameplaySettings = ClientPrefs::builtInGameplaySettings();
std::vector<int> ClientPrefs::comboOffset = {0, 0, 0, 0};
bool ClientPrefs::keSustains = false;
int ClientPrefs::ratingOffset = 0;
int ClientPrefs::sickWindow = 45;
int ClientPrefs::goodWindow = 90;
int ClientPrefs::badWindow = 135;
double ClientPrefs::safeFrames = DEFAULT_SAFE_FRAMES;
ClientPrefs::KeyMap ClientPrefs::keyBinds = ClientPrefs::builtInKeyBinds();
std::optional<ClientPrefs::KeyMap> ClientPrefs::defaultKeys;

// Each action has two slots of key codes, with -1 for an unused one: "reset" holds {82, -1}, a
// single key.
ClientPrefs::KeyMap ClientPrefs::builtInKeyBinds() {
    return {
        {"note_left", {65, 37}},   {"note_down", {83, 40}},   {"note_up", {87, 38}},
        {"note_right", {68, 39}},  {"ui_left", {65, 37}},     {"ui_down", {83, 40}},
        {"ui_up", {87, 38}},       {"ui_right", {68, 39}},    {"accept", {32, 13}},
        {"back", {8, 27}},         {"pause", {13, 27}},       {"reset", {82, -1}},
        {"volume_mute", {48, -1}}, {"volume_up", {107, 187}}, {"volume_down", {109, 189}},
        {"debug_1", {55, -1}},     {"debug_2", {56, -1}},
    };
}

// The four factors are written 1.0 so that Dynamic receives a double and not an int; the switches
// are bools.
std::map<std::string, Dynamic> ClientPrefs::builtInGameplaySettings() {
    return {
        {"scrollspeed", 1.0}, {"songspeed", 1.0},  {"healthgain", 1.0}, {"healthloss", 1.0},
        {"instakill", false}, {"practice", false}, {"botplay", false},  {"opponentplay", false},
    };
}

void ClientPrefs::resetToDefaults() {
    downScroll = false;
    middleScroll = false;
    showFPS = true;
    flashing = true;
    globalAntialiasing = true;
    noteSplashes = true;
    lowQuality = false;
    framerate = 60;
    cursing = true;
    violence = true;
    camZooms = true;
    hideHud = false;
    noteOffset = 0;
    arrowHSV = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    imagesPersist = false;
    ghostTapping = true;
    timeBarType = "Time Left";
    scoreZoom = true;
    noReset = false;
    healthBarAlpha = 1;
    gameplaySettings = builtInGameplaySettings();
    comboOffset = {0, 0, 0, 0};
    keSustains = false;
    ratingOffset = 0;
    sickWindow = 45;
    goodWindow = 90;
    badWindow = 135;
    safeFrames = DEFAULT_SAFE_FRAMES;
    keyBinds = builtInKeyBinds();
    defaultKeys.reset();
}

// Snapshots whatever keyBinds holds at the moment of the call. Call it before loadPrefs if the
// snapshot is to hold the built-in keys, since loadPrefs writes the stored ones into keyBinds.
void ClientPrefs::loadDefaultKeys() {
    defaultKeys = keyBinds;
}

talvi::Dynamic ClientPrefs::intList(const std::vector<int>& list) {
    auto out = Dynamic::array();
    for (int k : list)
        out.push(k);
    return out;
}

// The fallback serves only a value that is no array. An empty array gives an empty list, and an
// element toInt cannot convert becomes 0: [65, "x"] gives {65, 0}.
std::vector<int> ClientPrefs::intsFrom(const Dynamic& v, const std::vector<int>& fallback) {
    if (!v.isArray()) return fallback;
    std::vector<int> out;
    for (const auto& e : v.elements())
        out.push_back(toInt(e));
    return out;
}

talvi::Dynamic ClientPrefs::keyMapValue(const KeyMap& keys) {
    auto out = Dynamic::object();
    for (const auto& [name, list] : keys)
        out.set(name, intList(list));
    return out;
}

talvi::Dynamic ClientPrefs::settingsValue() {
    auto out = Dynamic::object();
    for (const auto& [name, value] : gameplaySettings)
        out.set(name, value);
    return out;
}

// ---- conversions of stored values ------------------------------------------------------------------

int ClientPrefs::toInt(const Dynamic& v) {
    if (v.isBool()) return v.asBool() ? 1 : 0;
    if (v.isInt()) return v.asInt();
    if (v.isFloat()) {
        double d = v.asFloat();
        // NaN and the infinities have no int value, so they become 0 before asInt is asked.
        if (!std::isfinite(d)) return 0;
        return v.asInt();
    }
    return 0;
}

double ClientPrefs::toFloat(const Dynamic& v) {
    if (v.isBool()) return v.asBool() ? 1 : 0;
    if (v.isNumber()) return v.asFloat();
    return 0;
}

bool ClientPrefs::toBool(const Dynamic& v) {
    if (v.isBool()) return v.asBool();
    // Judged after toInt, so NaN, which becomes 0 there, counts as false.
    if (v.isNumber()) return toInt(v) != 0;
    return false;
}

std::string ClientPrefs::toText(const Dynamic& v) {
    // A value of another kind gives its printed form, not an empty text.
    return v.isString() ? v.asString() : v.toString();
}

Dynamic ClientPrefs::getGameplaySetting(const std::string& name, const Dynamic& storyValue) {
    // storyValue is no fallback for the lookup below: outside story mode an unknown name gives
    // null even when storyValue holds something.
    if (PlayState::isStoryMode) return storyValue;
    auto it = gameplaySettings.find(name);
    return it == gameplaySettings.end() ? Dynamic() : it->second;
}

// Keeps the order and drops the empty slots: {82, -1} becomes {82}, and {-1, -1} an empty list.
ClientPrefs::KeyList ClientPrefs::copyKey(const KeyList& keys) {
    KeyList out;
    for (int k : keys)
        if (k != -1) out.push_back(k);
    return out;
}
