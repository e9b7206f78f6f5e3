// The chart's files and the autosave.
#include "editors/ChartingState.h"
#include "engine/core/FlxG.h"
#include "engine/save/FlxSave.h"

void ChartingState::autosaveSong() {
    FlxG::save.flush();
}
