/*
 * Builds a gameplay screen on a chosen stage and turns its member list into strings a test can
 * compare. onStage writes the static preference and the song before it starts the fixture, so the
 * screen is created with them already in place. displayList then walks the members in order,
 * matching known objects by pointer first, then by type, and using the image name for other
 * sprites.
 */
#include "StageSupport.h"

#include "content/BGSprite.h"
#include "content/BackgroundDancer.h"
#include "content/BackgroundGirls.h"
#include "script/DebugLuaText.h"
#include "script/ModchartSprite.h"
#include "shell/ClientPrefs.h"

#include "engine/display/FlxGraphic.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/display/FlxTrail.h"

namespace playtest {

std::shared_ptr<PlayState> onStage(PlayFixture& f, const std::string& stage, bool lowQuality) {
    ClientPrefs::lowQuality = lowQuality;
    PlayState::SONG = chart({{true, {}}});
    PlayState::SONG.set("stage", stage);
    PlayState::SONG.set("player3", "");
    return f.start();
}

namespace {
std::string imageName(const FlxSprite& s) {
    auto g = s.graphic();
    if (!g) return "(no image)";
    // The asset key wins over the graphic's own key. "shared/images/stage/back.png" loses
    // everything through "images/" and then its extension, which leaves "stage/back".
    std::string key = g->assetsKey.empty() ? g->key : g->assetsKey;
    if (auto at = key.find("images/"); at != std::string::npos) key = key.substr(at + 7);
    if (auto dot = key.rfind('.'); dot != std::string::npos) key = key.substr(0, dot);
    return key;
}
} // namespace

std::vector<std::string> displayList(const PlayState& play) {
    std::vector<std::string> names;
    for (const auto& m : play.members) {
        // Empty slots must go before the pointer tests below, because a group pointer that is null
        // would compare equal to an empty slot.
        if (!m) continue;
        if (m == play.luaDebugGroup) break;
        if (m == play.gfGroup)
            names.push_back("gf");
        else if (m == play.dadGroup)
            names.push_back("dad");
        else if (m == play.boyfriendGroup)
            names.push_back("bf");
        else if (m == play.phillyCityLights)
            names.push_back("phillyCityLights");
        else if (m == play.phillyCityLightsEvent)
            names.push_back("phillyCityLightsEvent");
        else if (m == play.grpLimoDancers)
            names.push_back("grpLimoDancers");
        else if (m == play.grpLimoParticles)
            names.push_back("grpLimoParticles");
        else if (m == play.bgGirls)
            names.push_back("bgGirls");
        else if (m == play.strobeLightsBlack)
            names.push_back("black");
        else if (std::dynamic_pointer_cast<FlxTrail>(m))
            names.push_back("trail");
        else if (auto s = std::dynamic_pointer_cast<FlxSprite>(m))
            names.push_back(imageName(*s));
        else
            names.push_back("(other)");
    }
    return names;
}

} // namespace playtest
