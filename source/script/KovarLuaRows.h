#pragma once
#include "script/KovarLua.h"

#include "engine/dyn/Dynamic.h"
#include "engine/dyn/Reflect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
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

// The parameter kinds of typed rows, read as the readers above read them. A plain bool reads as
// flag(); a std::string reads nil as the empty text.
struct Text {
    std::string value = "null";
};
// nil (or a missing value) reads as no text; another value as its text form.
struct MaybeText {
    std::optional<std::string> value;
};
struct Whole {
    int value = 0;
};
struct Number {
    double value = 0;
};
// nil (or a missing value) reads as the default.
template <int Default> struct WholeOr { int value = Default; };
// A whole default: a floating-point template argument is beyond some compilers we build with.
template <int Default> struct NumberOr { double value = Default; };
template <bool Default> struct FlagOr { bool value = Default; };

// A call's values as A..., each through DynConvert the way a call value reads its arguments: a
// missing value reads as A's default.
template <class... A, size_t... I>
std::tuple<A...> readArgs(std::span<const talvi::Dynamic> args, std::index_sequence<I...>) {
    auto one = [&]<class V>(size_t i, std::type_identity<V>) {
        V x{};
        if (i < args.size()) talvi::DynConvert<V>::from(args[i], x);
        return x;
    };
    return {one(I, std::type_identity<A>{})...};
}

// A row whose parameters are stated in its signature: Dynamic or R f(KovarLua&, P...), each P read
// through DynConvert; R converts back the same way, void gives nil.
template <auto F> talvi::Dynamic typed(KovarLua& host, std::span<const talvi::Dynamic> args) {
    return [&]<class R, class... P>(R (*)(KovarLua&, P...)) -> talvi::Dynamic {
        auto values = readArgs<std::decay_t<P>...>(args, std::index_sequence_for<P...>{});
        auto run = [&](auto&&... a) { return F(host, std::forward<decltype(a)>(a)...); };
        if constexpr (std::is_void_v<R>) {
            std::apply(run, std::move(values));
            return {};
        } else {
            return talvi::DynConvert<std::decay_t<R>>::to(std::apply(run, std::move(values)));
        }
    }(F);
}

// The same for a host's callable (a lambda whose parameters are kinds): a call-value function.
template <class F> auto typedCall(F f) {
    return [f](std::span<const talvi::Dynamic> args) -> talvi::Dynamic {
        return [&]<class R, class C, class... P>(R (C::*)(P...) const) -> talvi::Dynamic {
            auto values = readArgs<std::decay_t<P>...>(args, std::index_sequence_for<P...>{});
            if constexpr (std::is_void_v<R>) {
                std::apply(f, std::move(values));
                return {};
            } else {
                return talvi::DynConvert<std::decay_t<R>>::to(std::apply(f, std::move(values)));
            }
        }(&F::operator());
    };
}

} // namespace kovar

namespace talvi {
template <> struct DynConvert<kovar::Text> {
    static Dynamic to(const kovar::Text& v) { return v.value; }
    static bool from(const Dynamic& v, kovar::Text& out) {
        out.value = v.toString();
        return true;
    }
};
template <> struct DynConvert<kovar::MaybeText> {
    static Dynamic to(const kovar::MaybeText& v) { return v.value ? Dynamic(*v.value) : Dynamic(); }
    static bool from(const Dynamic& v, kovar::MaybeText& out) {
        out.value = v.isNull() ? std::nullopt : std::optional<std::string>(v.toString());
        return true;
    }
};
template <> struct DynConvert<kovar::Whole> {
    static Dynamic to(kovar::Whole v) { return v.value; }
    static bool from(const Dynamic& v, kovar::Whole& out) {
        out.value = v.asInt();
        return true;
    }
};
template <> struct DynConvert<kovar::Number> {
    static Dynamic to(kovar::Number v) { return v.value; }
    static bool from(const Dynamic& v, kovar::Number& out) {
        out.value = v.asFloat();
        return true;
    }
};
template <int D> struct DynConvert<kovar::WholeOr<D>> {
    static Dynamic to(kovar::WholeOr<D> v) { return v.value; }
    static bool from(const Dynamic& v, kovar::WholeOr<D>& out) {
        out.value = v.isNull() ? D : v.asInt();
        return true;
    }
};
template <int D> struct DynConvert<kovar::NumberOr<D>> {
    static Dynamic to(kovar::NumberOr<D> v) { return v.value; }
    static bool from(const Dynamic& v, kovar::NumberOr<D>& out) {
        out.value = v.isNull() ? D : v.asFloat();
        return true;
    }
};
template <bool D> struct DynConvert<kovar::FlagOr<D>> {
    static Dynamic to(kovar::FlagOr<D> v) { return v.value; }
    static bool from(const Dynamic& v, kovar::FlagOr<D>& out) {
        out.value = v.isNull() ? D : v.asBool();
        return true;
    }
};
} // namespace talvi
