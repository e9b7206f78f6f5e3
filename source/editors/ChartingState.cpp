#include "editors/ChartingState.h"

std::vector<std::string> ChartingState::noteTypeList = {
    "", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation", "Shoot Note", "Dodge Note"};

void ChartingState::registerType(talvi::TypeBuilder<ChartingState>& type) {
    type.name("ChartingState").staticField("noteTypeList", &noteTypeList).staticProperty("GRID_SIZE", [] {
        return GRID_SIZE;
    });
}
