// The gameplay screen's side of the scripts: the hosts in load order, broadcasts and message lines.
#include "play/PlayState.h"
#include "script/DebugLuaText.h"
#include "script/KovarLua.h"
#include "shell/Paths.h"

#include <algorithm>

talvi::Dynamic PlayState::callOnLuas(const std::string& event, const std::vector<talvi::Dynamic>& args) {
    return callOnLuas(event, std::span<const talvi::Dynamic>(args));
}

talvi::Dynamic PlayState::callOnLuas(const std::string& event, std::initializer_list<talvi::Dynamic> args) {
    return callOnLuas(event, std::span<const talvi::Dynamic>(args.begin(), args.size()));
}

talvi::Dynamic PlayState::callOnLuas(const std::string& event, std::span<const talvi::Dynamic> args) {
    talvi::Dynamic result = KovarLua::continueValue;
    // Hosts added meanwhile wait for the next broadcast; removed ones are skipped.
    const size_t count = luaArray.size();
    for (size_t i = 0; i < count; ++i) {
        if (i >= luaArray.size()) continue;
        auto host = luaArray[i]; // alive through its own call, also if it leaves the list
        talvi::Dynamic r = host->callWith(event, args);
        // No answer (or a failed callback) lets the step go on: it never cancels another script's stop.
        if (r.isNull() || KovarLua::isContinue(r)) continue;
        result = r;
    }
    return result;
}

void PlayState::setOnLuas(const std::string& variable, const talvi::Dynamic& value) {
    const size_t count = luaArray.size();
    for (size_t i = 0; i < count; ++i) {
        if (i >= luaArray.size()) continue;
        auto host = luaArray[i];
        host->set(variable, value);
    }
}

void PlayState::removeLua(KovarLua* lua) {
    if (preventLuaRemove) return;
    auto it = std::find_if(luaArray.begin(), luaArray.end(), [lua](const auto& h) { return h.get() == lua; });
    if (it != luaArray.end()) luaArray.erase(it);
}

void PlayState::addTextToDebug(const std::string& text) {
    if (!luaDebugGroup) return;
    luaDebugGroup->forEachAlive([](const std::shared_ptr<DebugLuaText>& line) { line->y += 20; });
    luaDebugGroup->add(std::make_shared<DebugLuaText>(text, luaDebugGroup));
}

void PlayState::startCharacterLua(const std::string& name) {
    const std::string path = "characters/" + name + ".lua";
    std::string file;
    if (auto mod = Paths::existingFile(Paths::modFolders(path))) {
        file = *mod;
    } else if (auto asset = Paths::existingFile(Paths::contained("assets", path).value_or(""))) {
        file = *asset;
    } else {
        return;
    }
    for (const auto& host : luaArray)
        if (host->scriptName == file) return;
    luaArray.push_back(std::make_shared<KovarLua>(file));
}
