#include "TitleState.h"

void TitleState::create() { FlxState::create(); }
