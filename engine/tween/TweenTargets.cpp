#include "engine/tween/TweenTargets.h"

#include "engine/core/FlxObject.h"

#include <array>

namespace talvi {

namespace {

template <class T>
struct Member {
    std::string_view name;
    double T::* field;
};

template <class T>
TweenProperty fieldOf(T& obj, std::string_view name, double T::* field) {
    T* p = &obj;
    return {std::string(name), [p, field] { return p->*field; }, [p, field](double v) { p->*field = v; }, 0};
}

constexpr std::array<Member<FlxObject>, 6> OBJECT_FIELDS{{
    {"x", &FlxObject::x},
    {"y", &FlxObject::y},
    {"width", &FlxObject::width},
    {"height", &FlxObject::height},
    {"angle", &FlxObject::angle},
    {"angularVelocity", &FlxObject::angularVelocity},
}};

std::optional<TweenProperty> objectField(FlxObject& o, std::string_view name) {
    for (const auto& m : OBJECT_FIELDS)
        if (m.name == name) return fieldOf(o, name, m.field);
    auto point = [&](std::string_view prefix, FlxPoint& pt) -> std::optional<TweenProperty> {
        if (name.size() != prefix.size() + 2 || name.substr(0, prefix.size()) != prefix || name[prefix.size()] != '.')
            return std::nullopt;
        char axis = name.back();
        if (axis == 'x') return fieldOf(pt, name, &FlxPoint::x);
        if (axis == 'y') return fieldOf(pt, name, &FlxPoint::y);
        return std::nullopt;
    };
    for (auto [prefix, pt] : {std::pair<std::string_view, FlxPoint*>{"velocity", &o.velocity},
                              {"acceleration", &o.acceleration},
                              {"scrollFactor", &o.scrollFactor}})
        if (auto p = point(prefix, *pt)) return p;
    return std::nullopt;
}

} // namespace

std::optional<TweenProperty> findTweenProperty(Reflectable& object, std::string_view name) {
    if (auto* o = dynamic_cast<FlxObject*>(&object))
        if (auto p = objectField(*o, name)) return p;
    return std::nullopt;
}

} // namespace talvi
