// What script names point at: tagged script sprites, fields of the target screen, cameras by name.
#include "engine/display/FlxCamera.h"
#include "engine/dyn/Reflect.h"
#include "play/PlayState.h"
#include "script/KovarLua.h"
#include "script/KovarLuaRows.h"
#include "script/ModchartSprite.h"

#include <algorithm>
#include <cctype>

namespace kovar {

std::shared_ptr<ModchartSprite> taggedSprite(const std::string& tag) {
    // The tags are always the gameplay screen's, also while the game-over screen is open.
    auto screen = PlayState::instance.lock();
    if (!screen) return nullptr;
    auto it = screen->modchartSprites.find(tag);
    return it != screen->modchartSprites.end() ? it->second : nullptr;
}

talvi::Dynamic targetScreen() {
    return talvi::Dynamic(KovarLua::getInstance());
}

std::shared_ptr<FlxSprite> findSprite(const std::string& name) {
    if (auto sprite = taggedSprite(name)) return sprite;
    return talvi::getField(targetScreen(), name).asObject<FlxSprite>();
}

std::shared_ptr<FlxObject> findObject(const std::string& name) {
    if (auto sprite = taggedSprite(name)) return sprite;
    return talvi::getField(targetScreen(), name).asObject<FlxObject>();
}

} // namespace kovar

std::shared_ptr<FlxCamera> KovarLua::cameraFromString(const std::string& cam) {
    std::string name = cam;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const char* field = "camGame";
    if (name == "camhud" || name == "hud")
        field = "camHUD";
    else if (name == "camother" || name == "other")
        field = "camOther";
    return talvi::getField(talvi::Dynamic(PlayState::instance.lock()), field).asObject<FlxCamera>();
}
