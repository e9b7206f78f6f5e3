/*
 * Moves the settings between the ClientPrefs statics, the save slots and the by-name registry. The
 * settings() table drives saving, loading and registration alike; the type behind each entry's
 * place pointer picks the matching take overload or registerSetting branch. Key bindings travel
 * apart from the table, in a slot of their own. After they are loaded, reloadControls carries them
 * on to the first player's controls and to the volume keys, so code that changes keyBinds has to
 * call it too.
 */
#include "ClientPrefs.h"

#include "PlayerSettings.h"
#include "TitleState.h"
#include "engine/core/FlxG.h"
#include "engine/save/FlxSave.h"
#include "engine/sound/FlxSoundFrontEnd.h"
#include "engine/sys/Trace.h"

using talvi::Dynamic;

namespace {
// A failed write is only traced, so saveSettings still goes on to its second slot.
void flushOrTrace(FlxSave& save, const char* what) {
    if (!save.flush()) talvi::trace(std::string("could not write the ") + what + " save");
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
    // Neither the number of lanes nor the length of a lane is forced: the save decides both. Only
    // a lane that is no array is replaced, by {0, 0, 0}.
    for (const auto& lane : v.elements())
        lanes.push_back(ClientPrefs::intsFrom(lane, {0, 0, 0}));
    to = std::move(lanes);
}
// Stored modifiers are merged: the ones the save lacks keep their values.
void take(ClientPrefs::Modifiers& to, const Dynamic& v) {
    if (!v.isObject()) return;
    for (const auto& [name, value] : v.members())
        to[name] = value;
}
// The exact overloads above win over this template; it lets std::visit compile for the remaining
// kinds, such as the key maps.
template <class Other> void take(Other&, const Dynamic&) {} // not read from the main slot

// No value means "not a record", while an empty record gives an empty map. An action whose keys
// are no list gets an empty list here, whereas loadPrefs skips it.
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
    // With if constexpr only the branch for T is compiled, so each may use operations the other
    // kinds lack.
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
                // Unlike take, which merges, an assignment by name drops the modifiers that the
                // record lacks.
                place->clear();
                for (const auto& [k, x] : v.members())
                    (*place)[k] = x;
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
                // Null empties the snapshot again; any other value that is no record is ignored.
                if (v.isNull())
                    place->reset();
                else if (auto next = keyMapFrom(v))
                    *place = std::move(next);
            });
    } else if constexpr (std::is_same_v<T, std::map<std::string, bool>>) {
        // only other classes' fields have this kind
    } else {
        type.staticField(key, place);
    }
}
} // namespace

void ClientPrefs::saveSettings() {
    auto& data = FlxG::save.data;
    // Fields are set one by one in the live save data, so entries outside the table, such as the
    // volume, are not touched.
    for (const auto& s : settings())
        if (s.stored()) data.set(s.key, s.value());
    flushOrTrace(FlxG::save, "settings");

    // The slot has to be bound before its data is filled and flushed.
    FlxSave controls;
    controls.bind(CONTROLS_SLOT, SAVE_PATH);
    controls.data.set("customControls", keyMapValue(keyBinds));
    flushOrTrace(controls, "key binding");
}

void ClientPrefs::loadPrefs() {
    const auto& data = FlxG::save.data;
    // A missing or null field leaves the setting as it is.
    for (const auto& s : settings()) {
        // Saving asks only for stored(), so an entry that is not own() is written by saveSettings
        // but not read back here.
        if (!s.stored() || !s.own()) continue;
        const auto& v = data.get(s.key);
        if (v.isNull()) continue;
        std::visit([&](auto* p) { take(*p, v); }, s.place);
        // The hook runs after the new value is in place, and only when the save had one.
        if (s.loaded) s.loaded();
    }
    // A volume that is present but not a number becomes 0.
    if (const auto& v = data.get("volume"); !v.isNull()) FlxG::sound.volume = v.isNumber() ? v.asFloat() : 0;
    if (const auto& v = data.get("mute"); !v.isNull()) FlxG::sound.muted = toBool(v);

    FlxSave controls;
    controls.bind(CONTROLS_SLOT, SAVE_PATH);
    const auto& custom = controls.data.get("customControls");
    if (!custom.isNull()) {
        // Stored actions are laid over the current ones: an action the save lacks keeps its keys,
        // and one whose value is no list is skipped.
        if (custom.isObject())
            for (const auto& [action, keys] : custom.members())
                if (keys.isArray()) keyBinds[action] = intsFrom(keys, {});
        reloadControls();
    }
}

void ClientPrefs::reloadControls() {
    // Without a first player only the volume keys below are refreshed. The reset flag strips the
    // old keyboard inputs first; otherwise the former keys would go on working beside the new
    // ones.
    if (PlayerSettings::player1 && PlayerSettings::player1->controls)
        PlayerSettings::player1->controls->setKeyboardScheme(KeyboardScheme::Solo, true);
    auto binding = [](const char* name) {
        auto it = keyBinds.find(name);
        // An action without an entry gives an empty list, and copyKey removes the -1 slots.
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
    type.staticMethod("loadDefaultKeys",
                      [](Args) -> Dynamic {
                          loadDefaultKeys();
                          return {};
                      })
        .staticMethod("saveSettings",
                      [](Args) -> Dynamic {
                          saveSettings();
                          return {};
                      })
        .staticMethod("loadPrefs",
                      [](Args) -> Dynamic {
                          loadPrefs();
                          return {};
                      })
        .staticMethod("reloadControls",
                      [](Args) -> Dynamic {
                          reloadControls();
                          return {};
                      })
        .staticMethod("getGameplaySetting",
                      [](Args a) -> Dynamic {
                          // A missing name is looked up as an empty text, and a missing story
                          // value is null.
                          return getGameplaySetting(a.empty() ? std::string() : a[0].asString(),
                                                    a.size() > 1 ? a[1] : Dynamic());
                      })
        .staticMethod("copyKey", [](Args a) -> Dynamic {
            return intList(copyKey(a.empty() ? KeyList{} : intsFrom(a[0], {})));
        });
}
