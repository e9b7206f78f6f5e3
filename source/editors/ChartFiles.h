#pragma once
// What the chart editor writes: the names and records of its chart and events files.
#include "engine/dyn/Dynamic.h"

#include <string>

namespace talvi::chart {

// "<song in lower case, blanks as '-'>.json".
std::string chartFileName(const Dynamic& song);
// {"song": song}: the chart record itself, shared, every member in its own order.
Dynamic chartFile(const Dynamic& song);
// {"song": {...}} of the events file: the song values and, per section that is a record, its event
// entries under fixed section values. `skipped` counts sections and entries that were not readable.
Dynamic eventsFile(const Dynamic& song, int* skipped = nullptr);

} // namespace talvi::chart
