#include "shell/ClientPrefs.h"

#include "controls/PlayerSettings.h"
#include "engine/core/FlxG.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"
#include "menus/TitleState.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

using talvi::Dynamic;

namespace {
void flushOrTrace(FlxSave& save, const char* what) {
    if (!save.flush()) talvi::trace(std::string("could not write the ") + what + " save");
}

// What the option pages and the modifiers menu allow; writes by name (scripts) keep to it too.
struct Limits {
    double min, max;
};
const Limits* limitsOf(std::string_view key) {
    static const std::map<std::string_view, Limits> limits = {
        {"framerate", {60, 240}},     {"ratingOffset", {-30, 30}}, {"sickWindow", {15, 45}},
        {"goodWindow", {15, 90}},     {"badWindow", {15, 135}},    {"safeFrames", {2, 10}},
        {"healthBarAlpha", {0.2, 1}}, {"scrollspeed", {0.5, 3}},   {"healthgain", {0, 5}},
        {"healthloss", {0.5, 5}},
    };
    auto it = limits.find(key);
    return it == limits.end() ? nullptr : &it->second;
}
const std::vector<std::string> kTimeBarChoices = {"Time Left", "Time Elapsed", "Song Name", "Disabled"};

[[noreturn]] void refuse(std::string_view key, const Dynamic& v) {
    throw talvi::ReflectError("cannot store " + v.toString() + " in field " + std::string(key));
}

// A number in the setting's range: out of range is clamped with a trace; no number is refused.
double limited(std::string_view key, const Dynamic& v, const Limits& lim) {
    if (!v.isNumber()) refuse(key, v);
    double d = v.asFloat();
    double c = std::isnan(d) ? lim.min : std::clamp(d, lim.min, lim.max);
    if (c != d)
        talvi::trace(std::string(key) + " " + v.toString() + " is out of range, set to " +
                     Dynamic(c).toString());
    return c;
}

// A modifier keeps the kind of its built-in value and its range.
void setModifier(ClientPrefs::Modifiers& map, const std::string& k, const Dynamic& x) {
    auto builtIn = ClientPrefs::builtInGameplaySettings();
    auto it = builtIn.find(k);
    if (it == builtIn.end()) {
        map[k] = x;
        return;
    }
    const Dynamic& kind = it->second;
    if (kind.isBool() ? !x.isBool() : kind.isNumber() ? !x.isNumber() : kind.isString() && !x.isString()) {
        if (map[k] != x) talvi::trace("gameplaySettings." + k + " cannot hold " + x.toString());
        return;
    }
    const Limits* lim = limitsOf(k);
    map[k] = lim ? Dynamic(limited(k, x, *lim)) : x;
}

// A stored value into a setting, converted by the setting's kind; a value of the wrong kind for a
// list or map keeps what the setting holds.
void take(bool& to, const Dynamic& v) {
    to = ClientPrefs::toBool(v);
}
void take(int& to, const Dynamic& v) {
    to = ClientPrefs::toInt(v);
}
void take(double& to, const Dynamic& v) {
    to = ClientPrefs::toFloat(v);
}
void take(std::string& to, const Dynamic& v) {
    to = ClientPrefs::toText(v);
}
void take(std::vector<int>& to, const Dynamic& v) {
    if (v.isArray()) to = ClientPrefs::intsFrom(v, to);
}
void take(std::vector<std::vector<int>>& to, const Dynamic& v) {
    if (!v.isArray()) return;
    std::vector<std::vector<int>> lanes;
    for (const auto& lane : v.elements())
        lanes.push_back(ClientPrefs::intsFrom(lane, {0, 0, 0}));
    to = std::move(lanes);
}
// Stored modifiers are merged: the ones the save lacks keep their values. Each keeps to the kind
// and range of its built-in value, as a write by name does.
void take(ClientPrefs::Modifiers& to, const Dynamic& v) {
    if (!v.isObject()) return;
    for (const auto& [name, value] : v.members())
        setModifier(to, name, value);
}
template <class Other> void take(Other&, const Dynamic&) {} // not read from the main slot

// Numbers and Booleans stand for each other; a text, list or record stands for neither.
bool storableAs(ClientPrefs::Kind kind, const Dynamic& v) {
    using K = ClientPrefs::Kind;
    if (kind == K::Bool || kind == K::Int || kind == K::Float) return v.isBool() || v.isNumber();
    return true;
}

// A stored number kept to the range a write by name keeps to (clamped, traced), before it is
// converted: a huge number must not wrap into the range.
Dynamic inRange(const ClientPrefs::Setting& s, const Dynamic& v) {
    const Limits* lim = limitsOf(s.key);
    if (!lim || !(s.kind() == ClientPrefs::Kind::Int || s.kind() == ClientPrefs::Kind::Float)) return v;
    Dynamic number = v.isBool() ? Dynamic(ClientPrefs::toFloat(v)) : v;
    double d = number.asFloat();
    if (d >= lim->min && d <= lim->max) return v;
    return Dynamic(limited(s.key, number, *lim));
}

std::optional<ClientPrefs::KeyMap> keyMapFrom(const Dynamic& v) {
    if (!v.isObject()) return std::nullopt;
    ClientPrefs::KeyMap next;
    for (const auto& [k, keys] : v.members())
        next[k] = ClientPrefs::intsFrom(keys, {});
    return next;
}

// By name, a setting reads as its stored form; plain fields are reached in place, maps through
// a property that replaces the whole map (a value that is no map is ignored).
template <class T> void registerSetting(talvi::TypeBuilder<ClientPrefs>& type, const char* key, T* place) {
    if constexpr (std::is_same_v<T, ClientPrefs::Modifiers>) {
        type.staticProperty(
            key,
            [place] {
                auto out = Dynamic::object();
                for (const auto& [k, x] : *place)
                    out.set(k, x);
                return out;
            },
            [place](const Dynamic& v) {
                if (!v.isObject()) return;
                ClientPrefs::Modifiers next = *place;
                for (const auto& [k, x] : v.members())
                    setModifier(next, k, x);
                *place = std::move(next);
            });
    } else if constexpr (std::is_same_v<T, ClientPrefs::KeyMap>) {
        type.staticProperty(
            key, [place] { return ClientPrefs::keyMapValue(*place); },
            [place](const Dynamic& v) {
                if (auto next = keyMapFrom(v)) *place = std::move(*next);
            });
    } else if constexpr (std::is_same_v<T, std::optional<ClientPrefs::KeyMap>>) {
        type.staticProperty(
            key, [place] { return *place ? ClientPrefs::keyMapValue(**place) : Dynamic(); },
            [place](const Dynamic& v) {
                if (v.isNull())
                    place->reset();
                else if (auto next = keyMapFrom(v))
                    *place = std::move(next);
            });
    } else if constexpr (std::is_same_v<T, std::map<std::string, bool>>) {
        // only other classes' fields have this kind
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double>) {
        const Limits* lim = limitsOf(key);
        if (!lim) {
            type.staticField(key, place);
            return;
        }
        type.staticProperty(
            key, [place] { return Dynamic(*place); },
            [place, key, lim](const Dynamic& v) {
                double d = limited(key, v, *lim);
                if constexpr (std::is_same_v<T, int>)
                    *place = talvi::toInt32(d);
                else
                    *place = d;
            });
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (std::string_view(key) != "timeBarType") {
            type.staticField(key, place);
            return;
        }
        type.staticProperty(
            key, [place] { return Dynamic(*place); },
            [place, key](const Dynamic& v) {
                if (!v.isString()) refuse(key, v);
                if (std::find(kTimeBarChoices.begin(), kTimeBarChoices.end(), v.asString()) ==
                    kTimeBarChoices.end()) {
                    talvi::trace(std::string(key) + " has no choice " + v.asString());
                    return;
                }
                *place = v.asString();
            });
    } else {
        type.staticField(key, place);
    }
}
} // namespace

void ClientPrefs::saveSettings() {
    auto& data = FlxG::save.data;
    for (const auto& s : settings())
        if (s.stored()) data.set(s.key, s.value());
    flushOrTrace(FlxG::save, "settings");

    FlxSave controls;
    controls.bind(CONTROLS_SLOT, SAVE_PATH);
    controls.data.set("customControls", keyMapValue(keyBinds));
    flushOrTrace(controls, "key binding");
}

void ClientPrefs::loadPrefs() {
    const auto& data = FlxG::save.data;
    // A missing or null field leaves the setting as it is.
    for (const auto& s : settings()) {
        if (!s.stored() || !s.own()) continue;
        const auto& v = data.get(s.key);
        if (v.isNull()) continue;
        if (!storableAs(s.kind(), v)) {
            // A damaged or hand-edited save: the setting is not left at a value no menu allows.
            talvi::trace(std::string("setting ") + s.key + ": the stored " + v.toString() +
                         " is of the wrong kind; it takes its default");
            std::visit([&](auto* p) { *p = std::get<std::remove_pointer_t<decltype(p)>>(s.defaultValue); },
                       s.place);
        } else {
            std::visit([&, v = inRange(s, v)](auto* p) { take(*p, v); }, s.place);
        }
        if (s.loaded) s.loaded();
    }
    if (const auto& v = data.get("volume"); !v.isNull()) FlxG::sound.volume = v.isNumber() ? v.asFloat() : 0;
    if (const auto& v = data.get("mute"); !v.isNull()) FlxG::sound.muted = toBool(v);

    FlxSave controls;
    controls.bind(CONTROLS_SLOT, SAVE_PATH);
    const auto& custom = controls.data.get("customControls");
    if (!custom.isNull()) {
        if (custom.isObject())
            for (const auto& [action, keys] : custom.members())
                if (keys.isArray()) keyBinds[action] = intsFrom(keys, {});
        reloadControls();
    }
}

void ClientPrefs::reloadControls() {
    if (PlayerSettings::player1 && PlayerSettings::player1->controls)
        PlayerSettings::player1->controls->setKeyboardScheme(KeyboardScheme::Solo, true);
    auto binding = [](const char* name) {
        auto it = keyBinds.find(name);
        return it == keyBinds.end() ? KeyList{} : copyKey(it->second);
    };
    TitleState::muteKeys = binding("volume_mute");
    TitleState::volumeDownKeys = binding("volume_down");
    TitleState::volumeUpKeys = binding("volume_up");
    FlxG::sound.muteKeys = TitleState::muteKeys;
    FlxG::sound.volumeDownKeys = TitleState::volumeDownKeys;
    FlxG::sound.volumeUpKeys = TitleState::volumeUpKeys;
}

void ClientPrefs::registerType(talvi::TypeBuilder<ClientPrefs>& type) {
    using Args = std::span<const Dynamic>;
    type.name("ClientPrefs");
    for (const auto& s : settings())
        if (s.own()) std::visit([&](auto* p) { registerSetting(type, s.key, p); }, s.place);
    type.staticMethod("loadDefaultKeys", &loadDefaultKeys)
        .staticMethod("saveSettings", &saveSettings)
        .staticMethod("loadPrefs", &loadPrefs)
        .staticMethod("reloadControls", &reloadControls)
        .staticMethod("getGameplaySetting", &getGameplaySetting, talvi::args("name", "defaultValue"))
        .staticMethod("copyKey", [](Args a) -> Dynamic {
            return intList(copyKey(a.empty() ? KeyList{} : intsFrom(a[0], {})));
        });
}
