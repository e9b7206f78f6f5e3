// Starting other scripts, debug prints, closing and the rich presence.
#include "engine/sys/Trace.h"
#include "engine/tween/FlxTimer.h"
#include "play/PlayState.h"
#include "script/KovarLuaRows.h"
#include "shell/DiscordClient.h"
#include "shell/Paths.h"

using talvi::Dynamic;

namespace kovar {
namespace {

using Args = std::span<const Dynamic>;

// The ".lua" is added here, so a script asks for "scripts/extra" and gets "scripts/extra.lua". A
// file in the mod folders wins over one of the same name under "assets".
void addLuaScript(KovarLua& host, Text script) {
    const std::string name = script.value + ".lua";
    std::string path;
    if (auto mod = Paths::existingFile(Paths::modFolders(name)))
        path = *mod;
    else if (auto asset = Paths::existingFile(Paths::contained("assets", name).value_or("")))
        path = *asset;
    if (path.empty()) {
        host.luaTrace("Script doesn't exist!");
        return;
    }
    // Building a host runs its file, so the screen is looked up first: without one there is no
    // list to hold the host.
    auto screen = PlayState::instance.lock();
    if (!screen) return;
    auto added = std::make_shared<KovarLua>(path);
    screen->luaArray.push_back(added);
}

Dynamic debugPrint(KovarLua& host, Args args) {
    std::string message;
    // Five slots match the most arguments a script function gets. Null ones are skipped and the
    // rest joined with nothing between: "a", nil, "b" prints "ab".
    for (size_t i = 0; i < 5; ++i)
        if (!arg(args, i).isNull()) message += arg(args, i).toString();
    host.luaTrace(message, true, false);
    return {};
}

void close(KovarLua& host, bool printMe) {
    if (host.gonnaClose) return;
    if (printMe) host.luaTrace("Stopping lua script in 100ms: " + host.scriptName);
    std::weak_ptr<talvi::Reflectable> weak = host.weak_from_this();
    auto timer = std::make_shared<FlxTimer>();
    // Called from inside the running script, so closing its Lua state here would free it under the
    // call; the timer does it later. The weak pointer makes the callback do nothing once the host
    // is gone.
    timer->start(0.1, [weak](FlxTimer&) {
        if (auto h = std::static_pointer_cast<KovarLua>(weak.lock())) h->stop();
    });
    // Further calls during the wait return at the top, so one timer is started per host.
    host.gonnaClose = true;
}

// A missing text is sent as none.
void changePresence(KovarLua&, std::string details, std::string state, std::string smallImageKey,
                    bool hasStartTimestamp, Number endTimestamp) {
    DiscordClient::changePresence(details, state, smallImageKey, hasStartTimestamp, endTimestamp.value);
}

} // namespace

void addControlRows(Rows& rows) {
    rows.insert({
        {"addLuaScript", typed<addLuaScript>},
        {"debugPrint", debugPrint},
        {"close", typed<close>},
        {"changePresence", typed<changePresence>},
    });
}

} // namespace kovar
