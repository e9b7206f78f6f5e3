/*
 * Turns a field name into a getter and setter pair that a tween can drive. The name is tried first
 * against typed tables and point members, picked by the object's dynamic type, and then against
 * the reflection registry; the first match wins. Typed accessors capture raw addresses inside the
 * object, while the registry ones look their path up again on each call. The target value `to` is
 * left at 0 in either case.
 */
#include "engine/tween/TweenTargets.h"

#include "engine/core/FlxObject.h"
#include "engine/display/FlxCamera.h"
#include "engine/display/FlxSprite.h"
#include "engine/dyn/Reflect.h"
#include "engine/sys/Trace.h"

#include <array>

namespace talvi {

namespace {

template <class T> TweenProperty fieldOf(T& obj, std::string_view name, double T::*field) {
    T* p = &obj;
    return {std::string(name), [p, field] { return p->*field; }, [p, field](double v) { p->*field = v; }, 0};
}

// The member pointer type admits plain double members only, so a field of another type cannot be
// listed in the tables below and needs accessors of its own.
template <class T> struct Member {
    std::string_view name;
    double T::*field;
};

template <class T, size_t N>
std::optional<TweenProperty> memberOf(T& obj, std::string_view name, const std::array<Member<T>, N>& table) {
    for (const auto& m : table)
        if (m.name == name) return fieldOf(obj, name, m.field);
    return std::nullopt;
}

// "prefix.x" / "prefix.y" of a point member.
std::optional<TweenProperty> pointOf(std::string_view name, std::string_view prefix, FlxPoint& pt) {
    // The length test has to come first, as it keeps name[prefix.size()] in range. "scale.x"
    // passes with 7 characters, 5 for the prefix and 2 for ".x"; "scale" and "scale.xy" are turned
    // away here.
    if (name.size() != prefix.size() + 2 || name.substr(0, prefix.size()) != prefix ||
        name[prefix.size()] != '.')
        return std::nullopt;
    if (name.back() == 'x') return fieldOf(pt, name, &FlxPoint::x);
    if (name.back() == 'y') return fieldOf(pt, name, &FlxPoint::y);
    return std::nullopt;
}

constexpr std::array<Member<FlxObject>, 6> OBJECT_FIELDS{{
    {"x", &FlxObject::x},
    {"y", &FlxObject::y},
    {"width", &FlxObject::width},
    {"height", &FlxObject::height},
    {"angle", &FlxObject::angle},
    {"angularVelocity", &FlxObject::angularVelocity},
}};

constexpr std::array<Member<FlxCamera>, 5> CAMERA_FIELDS{{
    {"x", &FlxCamera::x},
    {"y", &FlxCamera::y},
    {"zoom", &FlxCamera::zoom},
    {"angle", &FlxCamera::angle},
    {"alpha", &FlxCamera::alpha},
}};

std::optional<TweenProperty> spriteField(FlxSprite& s, std::string_view name) {
    // alpha is read through get(), so it is not a plain double and cannot go through fieldOf();
    // assigning to it uses the member's own operator.
    if (name == "alpha") {
        FlxSprite* p = &s;
        return TweenProperty{"alpha", [p] { return p->alpha.get(); }, [p](double v) { p->alpha = v; }, 0};
    }
    // "offset.y" fails on the scale prefix, matches offset and ends up bound to the y of s.offset.
    for (auto [prefix, pt] : {std::pair<std::string_view, FlxPoint*>{"scale", &s.scale},
                              {"offset", &s.offset},
                              {"origin", &s.origin}})
        if (auto p = pointOf(name, prefix, *pt)) return p;
    return std::nullopt;
}

std::optional<TweenProperty> objectField(FlxObject& o, std::string_view name) {
    if (auto p = memberOf(o, name, OBJECT_FIELDS)) return p;
    for (auto [prefix, pt] : {std::pair<std::string_view, FlxPoint*>{"velocity", &o.velocity},
                              {"acceleration", &o.acceleration},
                              {"scrollFactor", &o.scrollFactor}})
        if (auto p = pointOf(name, prefix, *pt)) return p;
    return std::nullopt;
}

// Any registered numeric field or property, through the reflection registry (a property's setter runs).
std::optional<TweenProperty> registeredField(Reflectable& obj, std::string_view name) {
    if (!obj.typeInfo()) return std::nullopt;
    Dynamic ref(obj.shared_from_this()); // a weak reference: it does not keep the object alive
    // A trial read: a path that does not give a number now is refused before any accessor is
    // built.
    if (!getPath(ref, name).isNumber()) return std::nullopt;
    std::string path(name);
    // Shared through a pointer because copying a std::function copies its captures: all copies of
    // the setter then see one flag, and a field that cannot be written is traced once instead of
    // on each step.
    auto failed = std::make_shared<bool>(false);
    return TweenProperty{path, [ref, path] { return getPath(ref, path).asFloat(); },
                         [ref, path, failed](double v) {
                             try {
                                 setPath(ref, path, v);
                             } catch (const ReflectError& e) {
                                 if (!*failed) trace("FlxTween: cannot write \"" + path + "\": " + e.what());
                                 *failed = true;
                             }
                         },
                         0};
}

} // namespace

std::optional<TweenProperty> findTweenProperty(Reflectable& object, std::string_view name) {
    // These tests are not exclusive. An object that passes a cast but lacks the name there goes on
    // to the next test, and at last to the registry.
    if (auto* s = dynamic_cast<FlxSprite*>(&object))
        if (auto p = spriteField(*s, name)) return p;
    if (auto* o = dynamic_cast<FlxObject*>(&object))
        if (auto p = objectField(*o, name)) return p;
    if (auto* c = dynamic_cast<FlxCamera*>(&object))
        if (auto p = memberOf(*c, name, CAMERA_FIELDS)) return p;
    return registeredField(object, name);
}

} // namespace talvi
