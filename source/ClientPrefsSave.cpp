#include "ClientPrefs.h"

#include "Achievements.h"
#include "Main.h"
#include "TitleState.h"
#include "engine/core/FlxG.h"
#include "engine/display/FlxGraphic.h"
#include "engine/save/FlxSave.h"
#include "engine/sys/Trace.h"

#include "PlayerSettings.h"
#include "engine/display/FPS.h"
#include "engine/sound/FlxSoundFrontEnd.h"

using talvi::Dynamic;

namespace {
Dynamic hsvList() {
    auto out = Dynamic::array();
    for (const auto& lane : ClientPrefs::arrowHSV)
        out.push(ClientPrefs::intList(lane));
    return out;
}

void flushOrTrace(FlxSave& save, const char* what) {
    if (!save.flush()) talvi::trace(std::string("could not write the ") + what + " save");
}

void applyFramerate(int rate) {
    if (rate <= 0) return;
    if (rate > FlxG::getDrawFramerate()) {
        FlxG::setUpdateFramerate(rate);
        FlxG::setDrawFramerate(rate);
    } else {
        FlxG::setDrawFramerate(rate);
        FlxG::setUpdateFramerate(rate);
    }
}
} // namespace

void ClientPrefs::saveSettings() {
    auto& data = FlxG::save.data;
    data.set("downScroll", downScroll);
    data.set("middleScroll", middleScroll);
    data.set("showFPS", showFPS);
    data.set("flashing", flashing);
    data.set("globalAntialiasing", globalAntialiasing);
    data.set("noteSplashes", noteSplashes);
    data.set("lowQuality", lowQuality);
    data.set("framerate", framerate);
    data.set("camZooms", camZooms);
    data.set("noteOffset", noteOffset);
    data.set("hideHud", hideHud);
    data.set("arrowHSV", hsvList());
    data.set("imagesPersist", imagesPersist);
    data.set("ghostTapping", ghostTapping);
    data.set("timeBarType", timeBarType);
    data.set("scoreZoom", scoreZoom);
    data.set("noReset", noReset);
    data.set("healthBarAlpha", healthBarAlpha);
    data.set("comboOffset", intList(comboOffset));
    auto achievements = Dynamic::object();
    for (const auto& [name, unlocked] : Achievements::achievementsMap)
        achievements.set(name, unlocked);
    data.set("achievementsMap", achievements);
    data.set("henchmenDeath", Achievements::henchmenDeath);
    data.set("ratingOffset", ratingOffset);
    data.set("sickWindow", sickWindow);
    data.set("goodWindow", goodWindow);
    data.set("badWindow", badWindow);
    data.set("safeFrames", safeFrames);
    data.set("gameplaySettings", settingsValue());
    flushOrTrace(FlxG::save, "settings");

    FlxSave controls;
    controls.bind(CONTROLS_SLOT, SAVE_PATH);
    controls.data.set("customControls", keyMapValue(keyBinds));
    flushOrTrace(controls, "key binding");
}

void ClientPrefs::loadPrefs() {
    const auto& data = FlxG::save.data;
    auto stored = [&](const char* name) -> const Dynamic* {
        const auto& v = data.get(name);
        return v.isNull() ? nullptr : &v;
    };
    auto loadBool = [&](const char* name, bool& to) {
        if (auto* v = stored(name)) to = toBool(*v);
        return stored(name) != nullptr;
    };
    auto loadInt = [&](const char* name, int& to) {
        if (auto* v = stored(name)) to = toInt(*v);
        return stored(name) != nullptr;
    };
    auto loadFloat = [&](const char* name, double& to) {
        if (auto* v = stored(name)) to = toFloat(*v);
    };

    loadBool("downScroll", downScroll);
    loadBool("middleScroll", middleScroll);
    if (loadBool("showFPS", showFPS)) {
        if (Main::fpsVar) Main::fpsVar->visible = showFPS;
    }
    loadBool("flashing", flashing);
    loadBool("globalAntialiasing", globalAntialiasing);
    loadBool("noteSplashes", noteSplashes);
    loadBool("lowQuality", lowQuality);
    if (loadInt("framerate", framerate)) applyFramerate(framerate);
    loadBool("camZooms", camZooms);
    loadBool("hideHud", hideHud);
    loadInt("noteOffset", noteOffset);
    if (auto* v = stored("arrowHSV"); v && v->isArray()) {
        std::vector<std::vector<int>> lanes;
        for (const auto& lane : v->elements())
            lanes.push_back(intsFrom(lane, {0, 0, 0}));
        arrowHSV = std::move(lanes);
    }
    if (loadBool("imagesPersist", imagesPersist)) FlxGraphic::defaultPersist = imagesPersist;
    loadBool("ghostTapping", ghostTapping);
    if (auto* v = stored("timeBarType")) timeBarType = toText(*v);
    loadBool("scoreZoom", scoreZoom);
    loadBool("noReset", noReset);
    loadFloat("healthBarAlpha", healthBarAlpha);
    if (auto* v = stored("comboOffset"); v && v->isArray()) comboOffset = intsFrom(*v, comboOffset);
    loadInt("ratingOffset", ratingOffset);
    loadInt("sickWindow", sickWindow);
    loadInt("goodWindow", goodWindow);
    loadInt("badWindow", badWindow);
    loadFloat("safeFrames", safeFrames);
    if (auto* v = stored("gameplaySettings"); v && v->isObject())
        for (const auto& [name, value] : v->members())
            gameplaySettings[name] = value;
    if (auto* v = stored("volume")) FlxG::sound.volume = v->isNumber() ? v->asFloat() : 0;
    if (auto* v = stored("mute")) FlxG::sound.muted = toBool(*v);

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
    type.name("ClientPrefs")
        .staticField("downScroll", &downScroll)
        .staticField("middleScroll", &middleScroll)
        .staticField("showFPS", &showFPS)
        .staticField("flashing", &flashing)
        .staticField("globalAntialiasing", &globalAntialiasing)
        .staticField("noteSplashes", &noteSplashes)
        .staticField("lowQuality", &lowQuality)
        .staticField("framerate", &framerate)
        .staticField("cursing", &cursing)
        .staticField("violence", &violence)
        .staticField("camZooms", &camZooms)
        .staticField("hideHud", &hideHud)
        .staticField("noteOffset", &noteOffset)
        .staticField("arrowHSV", &arrowHSV)
        .staticField("imagesPersist", &imagesPersist)
        .staticField("ghostTapping", &ghostTapping)
        .staticField("timeBarType", &timeBarType)
        .staticField("scoreZoom", &scoreZoom)
        .staticField("noReset", &noReset)
        .staticField("healthBarAlpha", &healthBarAlpha)
        .staticProperty(
            "gameplaySettings", [] { return settingsValue(); },
            [](const Dynamic& v) {
                if (!v.isObject()) return;
                gameplaySettings.clear();
                for (const auto& [k, x] : v.members())
                    gameplaySettings[k] = x;
            })
        .staticField("comboOffset", &comboOffset)
        .staticField("keSustains", &keSustains)
        .staticField("ratingOffset", &ratingOffset)
        .staticField("sickWindow", &sickWindow)
        .staticField("goodWindow", &goodWindow)
        .staticField("badWindow", &badWindow)
        .staticField("safeFrames", &safeFrames)
        .staticProperty(
            "keyBinds", [] { return keyMapValue(keyBinds); },
            [](const Dynamic& v) {
                if (!v.isObject()) return;
                KeyMap next;
                for (const auto& [k, keys] : v.members())
                    next[k] = intsFrom(keys, {});
                keyBinds = std::move(next);
            })
        .staticProperty(
            "defaultKeys", [] { return defaultKeys ? keyMapValue(*defaultKeys) : Dynamic(); },
            [](const Dynamic& v) {
                if (v.isNull()) {
                    defaultKeys.reset();
                    return;
                }
                if (!v.isObject()) return;
                KeyMap next;
                for (const auto& [k, keys] : v.members())
                    next[k] = intsFrom(keys, {});
                defaultKeys = std::move(next);
            })
        .staticMethod("loadDefaultKeys", &loadDefaultKeys)
        .staticMethod("saveSettings", &saveSettings)
        .staticMethod("loadPrefs", &loadPrefs)
        .staticMethod("reloadControls", &reloadControls)
        .staticMethod("getGameplaySetting", &getGameplaySetting, talvi::args("name", "defaultValue"))
        .staticMethod("copyKey", [](Args a) -> Dynamic {
            return intList(copyKey(a.empty() ? KeyList{} : intsFrom(a[0], {})));
        });
}
