#pragma once
#include "engine/tween/FlxTween.h"

#include <optional>
#include <string_view>

namespace talvi {

// Accessors of a numeric field of an engine object by name: the typed fields of the engine's
// classes first, then the reflection registry. The accessors hold a plain pointer: the caller keeps
// the object alive (tweens check their weak reference before each use).
std::optional<TweenProperty> findTweenProperty(Reflectable& object, std::string_view name);

} // namespace talvi
