#pragma once
#include "script/KovarLua.h"

#include "engine/dyn/Dynamic.h"
#include "engine/dyn/Reflect.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class FlxObject;
class FlxSprite;
class ModchartSprite;

// The function rows of each family (KovarLua<Family>.cpp) and the parameter kinds rows read their
// arguments in. A missing argument reads like nil.
namespace kovar {

using Rows = std::unordered_map<std::string, KovarLua::Function>;
void addControlRows(Rows& rows);  // KovarLuaControl.cpp
void addPropertyRows(Rows& rows); // KovarLuaProperties.cpp
void addTweenRows(Rows& rows);    // KovarLuaTweens.cpp
void addScoreRows(Rows& rows);    // KovarLuaScore.cpp
void addGameplayRows(Rows& rows); // KovarLuaGameplay.cpp
void addSpriteRows(Rows& rows);   // KovarLuaSprites.cpp
void addMediaRows(Rows& rows);    // KovarLuaMedia.cpp

// Colour texts (KovarLuaScore.cpp): "0x" and the hexadecimal ARGB number; any other text is read
// with "0xff" put in front. Reading stops at the first non-hex digit; past 32 bits reads 0xFFFFFFFF.
uint32_t colorFromText(const std::string& color);
// Frame index lists (KovarLuaSprites.cpp): "0, 1, 0x2" -> 0, 1, 2; a piece that is no number reads 0.
std::vector<int> indicesFromText(const std::string& indices);

// Targets (KovarLuaTargets.cpp). The sprite under a tag, exactly as given.
std::shared_ptr<ModchartSprite> taggedSprite(const std::string& tag);
// The screen names without a tag are read on: KovarLua::getInstance().
talvi::Dynamic targetScreen();
// A tag first, else a field of the target screen of that kind.
std::shared_ptr<FlxSprite> findSprite(const std::string& name);
std::shared_ptr<FlxObject> findObject(const std::string& name);

using talvi::arg;
// The text form; nil reads "null".
inline std::string text(std::span<const talvi::Dynamic> args, size_t i) {
    return arg(args, i).toString();
}
// Truncated toward zero; nil reads 0.
inline int whole(std::span<const talvi::Dynamic> args, size_t i) {
    return arg(args, i).asInt();
}
inline double number(std::span<const talvi::Dynamic> args, size_t i) {
    return arg(args, i).asFloat();
}
// True for true and for a number whose whole part is not 0.
inline bool flag(std::span<const talvi::Dynamic> args, size_t i) {
    return arg(args, i).asBool();
}

} // namespace kovar
