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

Dynamic addLuaScript(KovarLua& host, Args args) {
    const std::string name = text(args, 0) + ".lua";
    std::string path;
    if (auto mod = Paths::existingFile(Paths::modFolders(name)))
        path = *mod;
    else if (auto asset = Paths::existingFile(Paths::contained("assets", name).value_or("")))
        path = *asset;
    if (path.empty()) {
        host.luaTrace("Script doesn't exist!");
        return {};
    }
    auto screen = PlayState::instance.lock();
    if (!screen) return {};
    auto added = std::make_shared<KovarLua>(path);
    screen->luaArray.push_back(added);
    return {};
}

Dynamic debugPrint(KovarLua& host, Args args) {
    std::string message;
    for (size_t i = 0; i < 5; ++i)
        if (!arg(args, i).isNull()) message += arg(args, i).toString();
    host.luaTrace(message, true, false);
    return {};
}

Dynamic close(KovarLua& host, Args args) {
    if (host.gonnaClose) return {};
    if (flag(args, 0)) host.luaTrace("Stopping lua script in 100ms: " + host.scriptName);
    std::weak_ptr<talvi::Reflectable> weak = host.weak_from_this();
    auto timer = std::make_shared<FlxTimer>();
    timer->start(0.1, [weak](FlxTimer&) {
        if (auto h = std::static_pointer_cast<KovarLua>(weak.lock())) h->stop();
    });
    host.gonnaClose = true;
    return {};
}

// A missing text is sent as none.
std::string presenceText(Args args, size_t i) {
    return arg(args, i).isNull() ? std::string() : text(args, i);
}

Dynamic changePresence(KovarLua&, Args args) {
    DiscordClient::changePresence(presenceText(args, 0), presenceText(args, 1), presenceText(args, 2),
                                  flag(args, 3), number(args, 4));
    return {};
}

} // namespace

void addControlRows(Rows& rows) {
    rows.insert({
        {"addLuaScript", addLuaScript},
        {"debugPrint", debugPrint},
        {"close", close},
        {"changePresence", changePresence},
    });
}

} // namespace kovar
