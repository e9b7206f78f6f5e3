// Script sprites: creation, animations, placement, size, camera and blend, and the older names.
#include "engine/core/FlxState.h"
#include "engine/display/BlendModes.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSpriteGroup.h"
#include "engine/dyn/Reflect.h"
#include "play/PlayState.h"
#include "script/KovarLuaRows.h"
#include "script/ModchartSprite.h"
#include "shell/ClientPrefs.h"
#include "shell/Paths.h"

#include <cctype>
#include <cstdlib>

using talvi::Dynamic;

namespace kovar {

std::vector<int> indicesFromText(const std::string& indices) {
    size_t first = 0, last = indices.size();
    while (first < last && std::isspace(static_cast<unsigned char>(indices[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(indices[last - 1])))
        --last;
    const std::string trimmed = indices.substr(first, last - first);
    std::vector<int> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = trimmed.find(',', start);
        std::string piece =
            trimmed.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t i = 0;
        while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i])))
            ++i;
        const char* p = piece.c_str() + i;
        const bool hex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
        out.push_back(int(std::strtol(p, nullptr, hex ? 16 : 10)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

namespace {

using Args = std::span<const Dynamic>;

std::string withoutDots(const std::string& tag) {
    std::string out;
    for (char c : tag)
        if (c != '.') out += c;
    return out;
}

// Out of the display list it was placed in (else the screens it may be on).
void unshow(ModchartSprite& sprite) {
    auto self = sprite.self<FlxBasic>();
    if (auto list = sprite.addedTo.lock()) {
        list->remove(self, true);
    } else {
        if (auto screen = KovarLua::getInstance()) screen->remove(self, true);
        if (auto play = PlayState::instance.lock()) play->remove(self, true);
    }
    sprite.addedTo.reset();
}

template <bool Animated> Dynamic makeSprite(KovarLua&, Args args) {
    auto s = PlayState::instance.lock();
    if (!s) return {};
    const std::string tag = withoutDots(text(args, 0));
    const std::string image = arg(args, 1).isNull() ? std::string() : text(args, 1);
    KovarLua::resetSpriteTag(tag);
    auto sprite = std::make_shared<ModchartSprite>(number(args, 2), number(args, 3));
    if (Animated)
        sprite->setFrames(Paths::getSparrowAtlas(image));
    else if (!image.empty())
        sprite->loadGraphic(Paths::image(image));
    sprite->antialiasing = ClientPrefs::globalAntialiasing;
    s->modchartSprites[tag] = sprite;
    return {};
}

void makeGraphicOn(FlxSprite& sprite, Args args) {
    sprite.makeGraphic(whole(args, 1), whole(args, 2), colorFromText(text(args, 3)));
}

void addByPrefixOn(FlxSprite& sprite, Args args) {
    const std::string anim = text(args, 1);
    const double fps = arg(args, 3).isNull() ? 24 : whole(args, 3);
    const bool loop = arg(args, 4).isNull() ? true : flag(args, 4);
    sprite.animation.addByPrefix(anim, text(args, 2), fps, loop);
    if (!sprite.animation.curAnim) sprite.animation.play(anim, true);
}

void addByIndicesOn(FlxSprite& sprite, Args args) {
    const std::string anim = text(args, 1);
    const double fps = arg(args, 4).isNull() ? 24 : whole(args, 4);
    sprite.animation.addByIndices(anim, text(args, 2), indicesFromText(text(args, 3)), "", fps, false);
    if (!sprite.animation.curAnim) sprite.animation.play(anim, true);
}

void playOn(FlxSprite& sprite, Args args) {
    sprite.animation.play(text(args, 1), flag(args, 2), false, 0);
}

void scaleOn(FlxSprite& sprite, Args args) {
    sprite.scale.set(number(args, 1), number(args, 2));
    sprite.updateHitbox();
}

template <void (*Apply)(FlxSprite&, Args)> Dynamic onFound(KovarLua&, Args args) {
    if (auto sprite = findSprite(text(args, 0))) Apply(*sprite, args);
    return {};
}

Dynamic setScrollFactor(KovarLua&, Args args) {
    if (auto object = findObject(text(args, 0))) object->scrollFactor.set(number(args, 1), number(args, 2));
    return {};
}

Dynamic addLuaSprite(KovarLua&, Args args) {
    auto sprite = taggedSprite(text(args, 0));
    if (!sprite || sprite->wasAdded) return {};
    auto play = PlayState::instance.lock();
    auto screen = KovarLua::getInstance();
    if (!play || !screen) return {};
    if (flag(args, 1)) {
        screen->add(sprite);
    } else if (play->isDead) {
        auto boyfriend = talvi::getField(Dynamic(screen), "boyfriend").asObject<FlxBasic>();
        screen->insert(screen->indexOf(boyfriend), sprite);
    } else {
        int position = play->indexOf(play->gfGroup);
        if (play->indexOf(play->boyfriendGroup) < position)
            position = play->indexOf(play->boyfriendGroup);
        else if (play->indexOf(play->dadGroup) < position)
            position = play->indexOf(play->dadGroup);
        play->insert(position, sprite);
        screen = play;
    }
    sprite->addedTo = screen;
    sprite->wasAdded = true;
    return {};
}

Dynamic setGraphicSize(KovarLua& host, Args args) {
    const std::string name = text(args, 0);
    auto sprite = findSprite(name);
    if (!sprite) {
        host.luaTrace("Couldnt find object: " + name);
        return {};
    }
    sprite->setGraphicSize(whole(args, 1), whole(args, 2));
    sprite->updateHitbox();
    return {};
}

Dynamic scaleObject(KovarLua& host, Args args) {
    const std::string name = text(args, 0);
    auto sprite = findSprite(name);
    if (!sprite) {
        host.luaTrace("Couldnt find object: " + name);
        return {};
    }
    scaleOn(*sprite, args);
    return {};
}

Dynamic updateHitbox(KovarLua& host, Args args) {
    const std::string name = text(args, 0);
    auto sprite = findSprite(name);
    if (!sprite) {
        host.luaTrace("Couldnt find object: " + name);
        return {};
    }
    sprite->updateHitbox();
    return {};
}

Dynamic removeLuaSprite(KovarLua&, Args args) {
    const std::string tag = text(args, 0);
    auto sprite = taggedSprite(tag);
    if (!sprite) return {};
    const bool destroy = arg(args, 1).isNull() ? true : flag(args, 1);
    if (destroy) sprite->kill();
    if (sprite->wasAdded) {
        unshow(*sprite);
        sprite->wasAdded = false;
    }
    if (destroy) {
        sprite->destroy();
        if (auto s = PlayState::instance.lock()) s->modchartSprites.erase(tag);
    }
    return {};
}

Dynamic setObjectCamera(KovarLua& host, Args args) {
    const std::string name = text(args, 0);
    auto object = findObject(name);
    if (!object) {
        host.luaTrace("Object " + name + " doesn't exist!");
        return false;
    }
    object->cameras = {KovarLua::cameraFromString(arg(args, 1).isNull() ? std::string() : text(args, 1))};
    return true;
}

Dynamic setBlendMode(KovarLua& host, Args args) {
    const std::string name = text(args, 0);
    auto sprite = findSprite(name);
    if (!sprite) {
        host.luaTrace("Object " + name + " doesn't exist!");
        return false;
    }
    sprite->blend = KovarLua::blendModeFromString(arg(args, 1).isNull() ? std::string() : text(args, 1));
    return true;
}

// The older names: a deprecation warning first, then tag sprites only.
template <const char* Warning, void (*Apply)(FlxSprite&, Args)>
Dynamic deprecated(KovarLua& host, Args args) {
    host.luaTrace(Warning, false, true);
    if (auto sprite = taggedSprite(text(args, 0))) Apply(*sprite, args);
    return {};
}

void scrollOn(FlxSprite& sprite, Args args) {
    sprite.scrollFactor.set(number(args, 1), number(args, 2));
}

constexpr char kMakeGraphic[] = "luaSpriteMakeGraphic is deprecated! Use makeGraphic instead";
constexpr char kByPrefix[] = "luaSpriteAddAnimationByPrefix is deprecated! Use addAnimationByPrefix instead";
constexpr char kByIndices[] =
    "luaSpriteAddAnimationByIndices is deprecated! Use addAnimationByIndices instead";
constexpr char kPlay[] = "luaSpritePlayAnimation is deprecated! Use objectPlayAnimation instead";
constexpr char kScroll[] = "setLuaSpriteScrollFactor is deprecated! Use setScrollFactor instead";
constexpr char kScale[] = "scaleLuaSprite is deprecated! Use scaleObject instead";

Dynamic setLuaSpriteCamera(KovarLua& host, Args args) {
    host.luaTrace("setLuaSpriteCamera is deprecated! Use setObjectCamera instead", false, true);
    const std::string tag = text(args, 0);
    auto sprite = taggedSprite(tag);
    if (!sprite) {
        host.luaTrace("Lua sprite with tag: " + tag + " doesn't exist!");
        return false;
    }
    sprite->cameras = {KovarLua::cameraFromString(arg(args, 1).isNull() ? std::string() : text(args, 1))};
    return true;
}

Dynamic getPropertyLuaSprite(KovarLua& host, Args args) {
    host.luaTrace("getPropertyLuaSprite is deprecated! Use getProperty instead", false, true);
    auto sprite = taggedSprite(text(args, 0));
    if (!sprite) return {};
    return KovarLua::getGroupStuff(Dynamic(sprite), text(args, 1));
}

Dynamic setPropertyLuaSprite(KovarLua& host, Args args) {
    host.luaTrace("setPropertyLuaSprite is deprecated! Use setProperty instead", false, true);
    const std::string tag = text(args, 0);
    auto sprite = taggedSprite(tag);
    if (!sprite) {
        host.luaTrace("Lua sprite with tag: " + tag + " doesn't exist!");
        return {};
    }
    KovarLua::setGroupStuff(Dynamic(sprite), text(args, 1), arg(args, 2));
    return {};
}

} // namespace

void addSpriteRows(Rows& rows) {
    rows.insert({
        {"makeLuaSprite", makeSprite<false>},
        {"makeAnimatedLuaSprite", makeSprite<true>},
        {"makeGraphic", onFound<makeGraphicOn>},
        {"addAnimationByPrefix", onFound<addByPrefixOn>},
        {"addAnimationByIndices", onFound<addByIndicesOn>},
        {"objectPlayAnimation", onFound<playOn>},
        {"setScrollFactor", setScrollFactor},
        {"addLuaSprite", addLuaSprite},
        {"setGraphicSize", setGraphicSize},
        {"scaleObject", scaleObject},
        {"updateHitbox", updateHitbox},
        {"removeLuaSprite", removeLuaSprite},
        {"setObjectCamera", setObjectCamera},
        {"setBlendMode", setBlendMode},
        {"luaSpriteMakeGraphic", deprecated<kMakeGraphic, makeGraphicOn>},
        {"luaSpriteAddAnimationByPrefix", deprecated<kByPrefix, addByPrefixOn>},
        {"luaSpriteAddAnimationByIndices", deprecated<kByIndices, addByIndicesOn>},
        {"luaSpritePlayAnimation", deprecated<kPlay, playOn>},
        {"setLuaSpriteCamera", setLuaSpriteCamera},
        {"setLuaSpriteScrollFactor", deprecated<kScroll, scrollOn>},
        {"scaleLuaSprite", deprecated<kScale, scaleOn>},
        {"getPropertyLuaSprite", getPropertyLuaSprite},
        {"setPropertyLuaSprite", setPropertyLuaSprite},
    });
}

} // namespace kovar

void KovarLua::resetSpriteTag(const std::string& tag) {
    auto s = PlayState::instance.lock();
    if (!s) return;
    auto it = s->modchartSprites.find(tag);
    if (it == s->modchartSprites.end()) return;
    auto sprite = it->second;
    s->modchartSprites.erase(it);
    if (!sprite) return;
    sprite->kill();
    if (sprite->wasAdded) {
        kovar::unshow(*sprite);
        sprite->wasAdded = false;
    }
    sprite->destroy();
}

talvi::BlendMode KovarLua::blendModeFromString(const std::string& blend) {
    return talvi::blendModeFromName(blend);
}
