#pragma once
#include "ScriptFixture.h"
#include "engine/dyn/Reflect.h"
#include "engine/script/LuaState.h"
#include "engine/tween/FlxTimer.h"
#include "engine/tween/FlxTween.h"
#include "engine/tween/FlxTweenManager.h"
#include "script/ModchartSprite.h"

#include <string>
#include <vector>

namespace scripttest {

// The script host's function table on an uncreated gameplay screen: tweens and timers advanced by
// hand, message lines readable.
struct FunctionTest : ScriptTest {
    void TearDown() override {
        FlxTween::globalManager.clear();
        FlxTimer::globalManager.clear();
        ScriptTest::TearDown();
    }
    // Tweens and timers one step on.
    static void step(double seconds) {
        FlxTween::globalManager.update(seconds);
        FlxTimer::globalManager.update(seconds);
    }
    static void steps(int n, double seconds) {
        for (int i = 0; i < n; ++i)
            step(seconds);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& l : screen->luaDebugGroup->members)
            if (l && l->exists) out.push_back(l->text());
        return out;
    }
    std::shared_ptr<ModchartSprite> sprite(const std::string& tag) const {
        auto it = screen->modchartSprites.find(tag);
        return it != screen->modchartSprites.end() ? it->second : nullptr;
    }
    // A script whose onCreate turns on its messages and runs `code`.
    std::shared_ptr<KovarLua> run(const std::string& name, const std::string& code,
                                  const std::string& more = "") {
        return script(name, "function onCreate()\nluaDebugMode = true\n" + code + "\nend\n" + more);
    }
    static talvi::Dynamic global(KovarLua& host, const std::string& name) {
        return host.lua->getGlobal(name);
    }
};

} // namespace scripttest
