// The five tab pages and their widget events. Until the pages are built their widgets stay absent:
// the editor then reads every check box as unchecked and every stepper at its default.
#include "editors/ChartingState.h"

void ChartingState::addSongUI() {}
void ChartingState::addSectionUI() {}
void ChartingState::addNoteUI() {}
void ChartingState::addEventsUI() {}
void ChartingState::addChartingUI() {}
void ChartingState::updateSectionUI() {}
void ChartingState::updateNoteUI() {}

void ChartingState::getEvent(const std::string&, const std::shared_ptr<FlxBasic>&, const talvi::Dynamic&,
                             const std::vector<talvi::Dynamic>&) {}
