#pragma once
#include "engine/core/FlxState.h"

// The first screen.
class TitleState : public FlxState {
public:
    TitleState() = default;
    void create() override;
};
