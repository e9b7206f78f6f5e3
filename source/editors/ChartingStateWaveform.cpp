// The waveform canvas behind the grid; nothing is drawn on it yet.
#include "editors/ChartingState.h"

void ChartingState::loadAudioBuffer() {}
void ChartingState::updateWaveform() {}
