#pragma once
#include "engine/display/FlxSprite.h"
#include "engine/dyn/TypeInfo.h"

// Registers the sprite's own names under a game sprite class: FlxSprite's once the engine registers
// them, else those of FlxObject.
template <class T> void inheritSpriteNames(talvi::TypeBuilder<T>& type) {
    if constexpr (talvi::detail::HasMemberRegistration<FlxSprite> ||
                  talvi::detail::HasTraitRegistration<FlxSprite>)
        type.template parent<FlxSprite>();
    else
        type.template parent<FlxObject>();
}
