/*
 * Ties each setting's name to its static, default value, flags and optional hook in one table, and
 * converts values to and from the dynamic form used for saving. Walks over the table use
 * std::visit on a row's pointer or default, which picks the storedForm overload by type. The
 * statics start zero or empty, and resetToDefaults fills them from the table during static
 * initialisation. The to... functions go the other way and turn unusable input into a plain value
 * instead of failing.
 */
#include "shell/ClientPrefs.h"

#include "app/Main.h"
#include "engine/core/FlxG.h"
#include "engine/display/FPS.h"
#include "engine/display/FlxGraphic.h"
#include "menus/Achievements.h"
#include "play/PlayState.h"

#include <cmath>

using talvi::Dynamic;
using CP = ClientPrefs;

namespace {

void showCounter() {
    if (Main::fpsVar) Main::fpsVar->visible = CP::showFPS;
}

// Raising the rate sets the update rate first, lowering it the draw rate first.
void applyFramerate() {
    int rate = CP::framerate;
    // A rate of zero or less leaves both engine rates as they are.
    if (rate <= 0) return;
    // This order keeps the draw rate from passing the update rate in between: from 60 to 120 the
    // update rate moves first, from 120 to 60 the draw rate does.
    if (rate > FlxG::getDrawFramerate()) {
        FlxG::setUpdateFramerate(rate);
        FlxG::setDrawFramerate(rate);
    } else {
        FlxG::setDrawFramerate(rate);
        FlxG::setUpdateFramerate(rate);
    }
}

void persistImages() {
    FlxGraphic::defaultPersist = CP::imagesPersist;
}

constexpr unsigned SETTING = CP::Stored | CP::Own;
constexpr unsigned UNSTORED = CP::Own;
constexpr unsigned CARRIED = CP::Stored; // another class's field in the main slot

using Lanes = std::vector<std::vector<int>>;

// In the main slot's field order.
const std::vector<CP::Setting>& table() {
    // Built on the first call, so the reset during static initialisation already finds it
    // complete. A default must have exactly the type its pointer points to: healthBarAlpha needs
    // 1.0, since a plain 1 would be held as an int.
    static const std::vector<CP::Setting> rows = {
        {"downScroll", &CP::downScroll, false, SETTING},
        {"middleScroll", &CP::middleScroll, false, SETTING},
        {"showFPS", &CP::showFPS, true, SETTING, showCounter},
        {"flashing", &CP::flashing, true, SETTING},
        {"globalAntialiasing", &CP::globalAntialiasing, true, SETTING},
        {"noteSplashes", &CP::noteSplashes, true, SETTING},
        {"lowQuality", &CP::lowQuality, false, SETTING},
        {"framerate", &CP::framerate, 60, SETTING, applyFramerate},
        {"cursing", &CP::cursing, true, UNSTORED},
        {"violence", &CP::violence, true, UNSTORED},
        {"camZooms", &CP::camZooms, true, SETTING},
        {"noteOffset", &CP::noteOffset, 0, SETTING},
        {"hideHud", &CP::hideHud, false, SETTING},
        {"arrowHSV", &CP::arrowHSV, Lanes{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, SETTING},
        {"imagesPersist", &CP::imagesPersist, false, SETTING, persistImages},
        {"ghostTapping", &CP::ghostTapping, true, SETTING},
        {"timeBarType", &CP::timeBarType, std::string("Time Left"), SETTING},
        {"scoreZoom", &CP::scoreZoom, true, SETTING},
        {"noReset", &CP::noReset, false, SETTING},
        {"healthBarAlpha", &CP::healthBarAlpha, 1.0, SETTING},
        {"comboOffset", &CP::comboOffset, std::vector<int>{0, 0, 0, 0}, SETTING},
        {"achievementsMap", &Achievements::achievementsMap, std::map<std::string, bool>{}, CARRIED},
        {"henchmenDeath", &Achievements::henchmenDeath, 0, CARRIED},
        {"keSustains", &CP::keSustains, false, UNSTORED},
        {"ratingOffset", &CP::ratingOffset, 0, SETTING},
        {"sickWindow", &CP::sickWindow, 45, SETTING},
        {"goodWindow", &CP::goodWindow, 90, SETTING},
        {"badWindow", &CP::badWindow, 135, SETTING},
        {"safeFrames", &CP::safeFrames, CP::DEFAULT_SAFE_FRAMES, SETTING},
        {"gameplaySettings", &CP::gameplaySettings, CP::builtInGameplaySettings(), SETTING},
        {"keyBinds", &CP::keyBinds, CP::builtInKeyBinds(), UNSTORED}, // the key-binding slot's own
        {"defaultKeys", &CP::defaultKeys, std::optional<CP::KeyMap>{}, UNSTORED},
    };
    return rows;
}

// std::visit needs an overload here for each type a row can hold. Without this one a bool would be
// promoted to int and saved as a number.
Dynamic storedForm(bool v) {
    return v;
}
Dynamic storedForm(int v) {
    return v;
}
Dynamic storedForm(double v) {
    return v;
}
Dynamic storedForm(const std::string& v) {
    return v;
}
Dynamic storedForm(const std::vector<int>& v) {
    return CP::intList(v);
}
Dynamic storedForm(const Lanes& lanes) {
    auto out = Dynamic::array();
    for (const auto& lane : lanes)
        out.push(CP::intList(lane));
    return out;
}
Dynamic storedForm(const CP::Modifiers& mods) {
    auto out = Dynamic::object();
    for (const auto& [name, value] : mods)
        out.set(name, value);
    return out;
}
Dynamic storedForm(const CP::KeyMap& keys) {
    return CP::keyMapValue(keys);
}
// Unset keys become null, which stays distinct from a set but empty map.
Dynamic storedForm(const std::optional<CP::KeyMap>& keys) {
    return keys ? CP::keyMapValue(*keys) : Dynamic();
}
Dynamic storedForm(const std::map<std::string, bool>& flags) {
    auto out = Dynamic::object();
    for (const auto& [name, on] : flags)
        out.set(name, on);
    return out;
}

// The start values, once the inline statics exist (they are initialised before this in this file).
[[maybe_unused]] const bool startValues = (CP::resetToDefaults(), true);

} // namespace

Dynamic ClientPrefs::Setting::value() const {
    // The row holds a pointer, so this reads the static as it is now, not as it was when the table
    // was built.
    return std::visit([](auto* p) { return storedForm(*p); }, place);
}

Dynamic ClientPrefs::Setting::defaultDynamic() const {
    return std::visit([](const auto& v) { return storedForm(v); }, defaultValue);
}

std::span<const ClientPrefs::Setting> ClientPrefs::settings() {
    return table();
}

// The result points into the static table, so it stays valid while the program runs; an unknown
// key gives null.
const ClientPrefs::Setting* ClientPrefs::setting(std::string_view key) {
    for (const auto& s : table())
        if (key == s.key) return &s;
    return nullptr;
}

ClientPrefs::KeyMap ClientPrefs::builtInKeyBinds() {
    // Each action has two key slots, and -1 marks an unused one, which copyKey later drops.
    return {
        {"note_left", {65, 37}},   {"note_down", {83, 40}},   {"note_up", {87, 38}},
        {"note_right", {68, 39}},  {"ui_left", {65, 37}},     {"ui_down", {83, 40}},
        {"ui_up", {87, 38}},       {"ui_right", {68, 39}},    {"accept", {32, 13}},
        {"back", {8, 27}},         {"pause", {13, 27}},       {"reset", {82, -1}},
        {"volume_mute", {48, -1}}, {"volume_up", {107, 187}}, {"volume_down", {109, 189}},
        {"debug_1", {55, -1}},     {"debug_2", {56, -1}},
    };
}

ClientPrefs::Modifiers ClientPrefs::builtInGameplaySettings() {
    // The kinds matter as well as the values: setModifier checks new values against them, so
    // "practice" takes only a Boolean and "songspeed" only a number.
    return {
        {"scrollspeed", 1.0}, {"songspeed", 1.0},  {"healthgain", 1.0}, {"healthloss", 1.0},
        {"instakill", false}, {"practice", false}, {"botplay", false},  {"opponentplay", false},
    };
}

void ClientPrefs::resetToDefaults() {
    for (const auto& s : settings()) {
        if (!s.own()) continue;
        // std::get throws if a default's type differs from its static's. The rows' loaded hooks
        // are not run, so a reset changes framerate, for example, without touching the engine's
        // rates.
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                *p = std::get<T>(s.defaultValue);
            },
            s.place);
    }
}

void ClientPrefs::loadDefaultKeys() {
    // Copies the bindings as they are at this moment; later edits to keyBinds do not reach the
    // copy. Called after loadPrefs, it would therefore include the player's stored keys.
    defaultKeys = keyBinds;
}

talvi::Dynamic ClientPrefs::intList(const std::vector<int>& list) {
    auto out = Dynamic::array();
    for (int k : list)
        out.push(k);
    return out;
}

std::vector<int> ClientPrefs::intsFrom(const Dynamic& v, const std::vector<int>& fallback) {
    // The fallback covers only a value that is no array. An empty array gives an empty list, and
    // an element that is neither number nor Boolean becomes 0, so [65, "x"] gives {65, 0}.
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
    return storedForm(gameplaySettings);
}

// ---- conversions of stored values ------------------------------------------------------------------

int ClientPrefs::toInt(const Dynamic& v) {
    if (v.isBool()) return v.asBool() ? 1 : 0;
    if (v.isInt()) return v.asInt();
    if (v.isFloat()) {
        double d = v.asFloat();
        // NaN and the infinities have no integer counterpart.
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
    if (v.isNumber()) return toInt(v) != 0;
    return false;
}

std::string ClientPrefs::toText(const Dynamic& v) {
    return v.isString() ? v.asString() : v.toString();
}

Dynamic ClientPrefs::getGameplaySetting(const std::string& name, const Dynamic& storyValue) {
    if (PlayState::isStoryMode) return storyValue;
    auto it = gameplaySettings.find(name);
    // Outside story mode storyValue is not a fallback: a missing modifier comes back as null, so
    // callers must be ready for it.
    return it == gameplaySettings.end() ? Dynamic() : it->second;
}

// Leaves out the unused slots, so {82, -1} becomes {82}; a list with no key set comes out empty.
ClientPrefs::KeyList ClientPrefs::copyKey(const KeyList& keys) {
    KeyList out;
    for (int k : keys)
        if (k != -1) out.push_back(k);
    return out;
}
