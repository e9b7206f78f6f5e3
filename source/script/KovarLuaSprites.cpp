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

// The result is never empty, because the loop pushes a piece before it looks for the end: a blank
// text gives {0}, and "3,,5" gives {3, 0, 5}.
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
        // strtol would skip these blanks itself, but the hex test below looks at the first two
        // characters and needs the digits in front.
        while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i])))
            ++i;
        const char* p = piece.c_str() + i;
        const bool hex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
        // The base is chosen explicitly instead of left to strtol, so a leading zero doesn't mean
        // octal: "010" reads 10, while "0x10" reads 16.
        out.push_back(int(std::strtol(p, nullptr, hex ? 16 : 10)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

namespace {

// Paths are split at dots, so a tag holding one could never be reached as the first piece of a
// path. A sprite made as "my.bg" is stored as "mybg", and since taggedSprite() looks tags up
// exactly as given, later calls must use "mybg".
std::string withoutDots(const std::string& tag) {
    std::string out;
    for (char c : tag)
        if (c != '.') out += c;
    return out;
}

// Out of the display list it was placed in (else the screens it may be on).
void unshow(ModchartSprite& sprite) {
    auto self = sprite.self<FlxBasic>();
    // addedTo remembers the list that really took the sprite, which need not be the screen open
    // now. It is held weakly, so it may have expired; then both candidate screens are tried.
    if (auto list = sprite.addedTo.lock()) {
        list->remove(self, true);
    } else {
        if (auto screen = KovarLua::getInstance()) screen->remove(self, true);
        if (auto play = PlayState::instance.lock()) play->remove(self, true);
    }
    sprite.addedTo.reset();
}

// The sprite is only created and stored under its tag; addLuaSprite puts it on screen. The image
// is a std::string, not a Text, so a missing one reads as empty rather than "null" and the plain
// variant loads nothing.
template <bool Animated> void makeSprite(KovarLua&, Text tagText, std::string image, Number x, Number y) {
    auto s = PlayState::instance.lock();
    if (!s) return;
    const std::string tag = withoutDots(tagText.value);
    // This must come before the new sprite is stored. Overwriting the map entry alone would leave
    // an old sprite of the same tag in the display list with no tag left to remove it by.
    KovarLua::resetSpriteTag(tag);
    auto sprite = std::make_shared<ModchartSprite>(x.value, y.value);
    if (Animated)
        sprite->setFrames(Paths::getSparrowAtlas(image));
    else if (!image.empty())
        sprite->loadGraphic(Paths::image(image));
    sprite->antialiasing = ClientPrefs::globalAntialiasing;
    s->modchartSprites[tag] = sprite;
}

// What a row does to the sprite its first argument names; the rest are its own arguments.
void makeGraphicOn(FlxSprite& sprite, Whole width, Whole height, Text color) {
    sprite.makeGraphic(width.value, height.value, colorFromText(color.value));
}

void addByPrefixOn(FlxSprite& sprite, Text animText, Text prefix, WholeOr<24> fps, FlagOr<true> loop) {
    const std::string& anim = animText.value;
    sprite.animation.addByPrefix(anim, prefix.value, fps.value, loop.value);
    // The first animation added starts at once, so the sprite shows something without an explicit
    // play call. Later additions only register, because curAnim is then set.
    if (!sprite.animation.curAnim) sprite.animation.play(anim, true);
}

void addByIndicesOn(FlxSprite& sprite, Text animText, Text prefix, Text indices, WholeOr<24> fps) {
    const std::string& anim = animText.value;
    // The final false means that animations made from indices don't loop; unlike addByPrefixOn,
    // there is no argument to change that.
    sprite.animation.addByIndices(anim, prefix.value, indicesFromText(indices.value), "", fps.value, false);
    if (!sprite.animation.curAnim) sprite.animation.play(anim, true);
}

// forced is a plain bool, so leaving it out reads as false.
void playOn(FlxSprite& sprite, Text anim, bool forced) {
    sprite.animation.play(anim.value, forced, false, 0);
}

void scaleOn(FlxSprite& sprite, Number x, Number y) {
    sprite.scale.set(x.value, y.value);
    // The hitbox doesn't follow the scale by itself; without this call it would keep the size from
    // before.
    sprite.updateHitbox();
}

void scrollOn(FlxSprite& sprite, Number x, Number y) {
    sprite.scrollFactor.set(x.value, y.value);
}

// The common shape of the newer rows: the first argument names a tagged sprite or a field of the
// target screen, and the rest go to Apply. A name that finds nothing is ignored without a trace.
template <auto Apply, class... P> void onFoundRow(KovarLua&, Text name, P... rest) {
    if (auto sprite = findSprite(name.value)) Apply(*sprite, rest...);
}
// Passing Apply to the lambda lets the compiler deduce P... from its signature, and the result is
// a pointer to the matching onFoundRow. For makeGraphicOn that row takes Text, Whole, Whole, Text,
// which typed() then reads from the call. Adding a parameter to an ...On function therefore
// changes the script arguments too.
template <auto Apply>
constexpr auto onFound =
    []<class... P>(void (*)(FlxSprite&, P...)) { return &onFoundRow<Apply, P...>; }(Apply);

// The older names: a deprecation warning first, then tag sprites only.
template <const char* Warning, auto Apply, class... P>
void deprecatedRow(KovarLua& host, Text tag, P... rest) {
    // The warning is traced before the lookup, so it appears even when the tag is unknown. A
    // screen field such as "boyfriend" isn't found here, because only tags are searched.
    host.luaTrace(Warning, false, true);
    if (auto sprite = taggedSprite(tag.value)) Apply(*sprite, rest...);
}
// The same deduction as onFound, with the warning text as a further template argument.
template <const char* Warning, auto Apply>
constexpr auto deprecated =
    []<class... P>(void (*)(FlxSprite&, P...)) { return &deprecatedRow<Warning, Apply, P...>; }(Apply);

// This looks for a FlxObject, so it also reaches screen fields that are not sprites. That is why
// it isn't built from scrollOn, which needs a FlxSprite.
void setScrollFactor(KovarLua&, Text name, Number x, Number y) {
    if (auto object = findObject(name.value)) object->scrollFactor.set(x.value, y.value);
}

void addLuaSprite(KovarLua&, Text tag, bool front) {
    auto sprite = taggedSprite(tag.value);
    // wasAdded keeps a second call from placing the same sprite twice; removeLuaSprite clears it
    // so that the sprite can be added again.
    if (!sprite || sprite->wasAdded) return;
    auto play = PlayState::instance.lock();
    // The target screen can differ from the gameplay screen while the game-over screen is open.
    // The tags stay with the gameplay screen, so both are needed.
    auto screen = KovarLua::getInstance();
    if (!play || !screen) return;
    if (front) {
        screen->add(sprite);
    } else if (play->isDead) {
        // After death the sprite goes directly beneath the boyfriend of the target screen, not
        // among the gameplay groups.
        auto boyfriend = talvi::getField(Dynamic(screen), "boyfriend").asObject<FlxBasic>();
        screen->insert(screen->indexOf(boyfriend), sprite);
    } else {
        // Inserting at a group's index puts the sprite just behind that group. With gf at 5,
        // boyfriend at 7 and dad at 3, the position drops from 5 to 3 and the sprite lies behind
        // all three.
        int position = play->indexOf(play->gfGroup);
        if (play->indexOf(play->boyfriendGroup) < position)
            position = play->indexOf(play->boyfriendGroup);
        else if (play->indexOf(play->dadGroup) < position)
            position = play->indexOf(play->dadGroup);
        play->insert(position, sprite);
        // The sprite went into the gameplay screen's list, so that is what addedTo has to record;
        // unshow() takes the sprite out of the list stored there.
        screen = play;
    }
    sprite->addedTo = screen;
    sprite->wasAdded = true;
}

// Unlike the rows built with onFound, this one reports a name it can't find. The hitbox is
// refreshed after the resize so that it matches the new size.
void setGraphicSize(KovarLua& host, Text nameText, Whole width, Whole height) {
    const std::string& name = nameText.value;
    auto sprite = findSprite(name);
    if (!sprite) {
        host.luaTrace("Couldnt find object: " + name);
        return;
    }
    sprite->setGraphicSize(width.value, height.value);
    sprite->updateHitbox();
}

void scaleObject(KovarLua& host, Text nameText, Number x, Number y) {
    const std::string& name = nameText.value;
    auto sprite = findSprite(name);
    if (!sprite) {
        host.luaTrace("Couldnt find object: " + name);
        return;
    }
    // The work is shared with the older scaleLuaSprite row, so a change to scaleOn affects both.
    scaleOn(*sprite, x, y);
}

void updateHitbox(KovarLua& host, Text nameText) {
    const std::string& name = nameText.value;
    auto sprite = findSprite(name);
    if (!sprite) {
        host.luaTrace("Couldnt find object: " + name);
        return;
    }
    sprite->updateHitbox();
}

// With destroy false the sprite is only taken off screen: it stays under its tag, and addLuaSprite
// can show it again. Leaving the argument out destroys it.
void removeLuaSprite(KovarLua&, Text tagText, FlagOr<true> destroyArg) {
    const std::string& tag = tagText.value;
    auto sprite = taggedSprite(tag);
    if (!sprite) return;
    const bool destroy = destroyArg.value;
    if (destroy) sprite->kill();
    if (sprite->wasAdded) {
        // Removal from the display list comes before destroy(), so the list never holds a
        // destroyed sprite. The local shared pointer keeps the object alive through both steps and
        // the erase.
        unshow(*sprite);
        sprite->wasAdded = false;
    }
    if (destroy) {
        sprite->destroy();
        if (auto s = PlayState::instance.lock()) s->modchartSprites.erase(tag);
    }
}

// The result tells the script whether the object was found. The camera is a std::string, so a
// missing name is empty and selects camGame.
Dynamic setObjectCamera(KovarLua& host, Text nameText, std::string camera) {
    const std::string& name = nameText.value;
    auto object = findObject(name);
    if (!object) {
        host.luaTrace("Object " + name + " doesn't exist!");
        return false;
    }
    // The whole camera list is replaced, so the object is drawn by this one camera only.
    object->cameras = {KovarLua::cameraFromString(camera)};
    return true;
}

Dynamic setBlendMode(KovarLua& host, Text nameText, std::string blend) {
    const std::string& name = nameText.value;
    auto sprite = findSprite(name);
    if (!sprite) {
        host.luaTrace("Object " + name + " doesn't exist!");
        return false;
    }
    sprite->blend = KovarLua::blendModeFromString(blend);
    return true;
}

// These texts are named arrays because a const char* template argument can't point at a string
// literal.
constexpr char kMakeGraphic[] = "luaSpriteMakeGraphic is deprecated! Use makeGraphic instead";
constexpr char kByPrefix[] = "luaSpriteAddAnimationByPrefix is deprecated! Use addAnimationByPrefix instead";
constexpr char kByIndices[] =
    "luaSpriteAddAnimationByIndices is deprecated! Use addAnimationByIndices instead";
constexpr char kPlay[] = "luaSpritePlayAnimation is deprecated! Use objectPlayAnimation instead";
constexpr char kScroll[] = "setLuaSpriteScrollFactor is deprecated! Use setScrollFactor instead";
constexpr char kScale[] = "scaleLuaSprite is deprecated! Use scaleObject instead";

// Written out rather than built with deprecated<>, because it returns a result and traces an
// unknown tag; deprecatedRow gives nil and stays silent.
Dynamic setLuaSpriteCamera(KovarLua& host, Text tagText, std::string camera) {
    host.luaTrace("setLuaSpriteCamera is deprecated! Use setObjectCamera instead", false, true);
    const std::string& tag = tagText.value;
    auto sprite = taggedSprite(tag);
    if (!sprite) {
        host.luaTrace("Lua sprite with tag: " + tag + " doesn't exist!");
        return false;
    }
    sprite->cameras = {KovarLua::cameraFromString(camera)};
    return true;
}

Dynamic getPropertyLuaSprite(KovarLua& host, Text tag, Text field) {
    host.luaTrace("getPropertyLuaSprite is deprecated! Use getProperty instead", false, true);
    auto sprite = taggedSprite(tag.value);
    // An unknown tag reads as nil, with no trace beyond the deprecation warning.
    if (!sprite) return {};
    return KovarLua::getGroupStuff(Dynamic(sprite), field.value);
}

// The value stays a Dynamic, so the script can pass whatever type the field takes.
void setPropertyLuaSprite(KovarLua& host, Text tagText, Text field, Dynamic value) {
    host.luaTrace("setPropertyLuaSprite is deprecated! Use setProperty instead", false, true);
    const std::string& tag = tagText.value;
    auto sprite = taggedSprite(tag);
    if (!sprite) {
        host.luaTrace("Lua sprite with tag: " + tag + " doesn't exist!");
        return;
    }
    KovarLua::setGroupStuff(Dynamic(sprite), field.value, value);
}

} // namespace

void addSpriteRows(Rows& rows) {
    // Several new and old names share one ...On function, as makeGraphic and luaSpriteMakeGraphic
    // do. They differ only in the lookup and the warning, so changing the function changes both
    // names.
    rows.insert({
        {"makeLuaSprite", typed<makeSprite<false>>},
        {"makeAnimatedLuaSprite", typed<makeSprite<true>>},
        {"makeGraphic", typed<onFound<makeGraphicOn>>},
        {"addAnimationByPrefix", typed<onFound<addByPrefixOn>>},
        {"addAnimationByIndices", typed<onFound<addByIndicesOn>>},
        {"objectPlayAnimation", typed<onFound<playOn>>},
        {"setScrollFactor", typed<setScrollFactor>},
        {"addLuaSprite", typed<addLuaSprite>},
        {"setGraphicSize", typed<setGraphicSize>},
        {"scaleObject", typed<scaleObject>},
        {"updateHitbox", typed<updateHitbox>},
        {"removeLuaSprite", typed<removeLuaSprite>},
        {"setObjectCamera", typed<setObjectCamera>},
        {"setBlendMode", typed<setBlendMode>},
        {"luaSpriteMakeGraphic", typed<deprecated<kMakeGraphic, makeGraphicOn>>},
        {"luaSpriteAddAnimationByPrefix", typed<deprecated<kByPrefix, addByPrefixOn>>},
        {"luaSpriteAddAnimationByIndices", typed<deprecated<kByIndices, addByIndicesOn>>},
        {"luaSpritePlayAnimation", typed<deprecated<kPlay, playOn>>},
        {"setLuaSpriteCamera", typed<setLuaSpriteCamera>},
        {"setLuaSpriteScrollFactor", typed<deprecated<kScroll, scrollOn>>},
        {"scaleLuaSprite", typed<deprecated<kScale, scaleOn>>},
        {"getPropertyLuaSprite", typed<getPropertyLuaSprite>},
        {"setPropertyLuaSprite", typed<setPropertyLuaSprite>},
    });
}

} // namespace kovar

// Frees a tag for reuse. makeSprite passes the tag with its dots already removed, the form in
// which the map stores it.
void KovarLua::resetSpriteTag(const std::string& tag) {
    auto s = PlayState::instance.lock();
    if (!s) return;
    auto it = s->modchartSprites.find(tag);
    if (it == s->modchartSprites.end()) return;
    // This copy keeps the sprite alive after the erase, which may drop the last other reference,
    // so that the steps below still have an object to work on.
    auto sprite = it->second;
    s->modchartSprites.erase(it);
    if (!sprite) return;
    sprite->kill();
    if (sprite->wasAdded) {
        // The flag is checked first because a sprite that was made but never added is in no
        // display list.
        kovar::unshow(*sprite);
        sprite->wasAdded = false;
    }
    sprite->destroy();
}

talvi::BlendMode KovarLua::blendModeFromString(const std::string& blend) {
    return talvi::blendModeFromName(blend);
}
