#pragma once

#include "core/document.h"
#include "timing/outcome.h"
#include "timing/timemap.h"
#include "timing/subtitlerange.h"

namespace vorka {

// Moves every start and end time of the range through the map, each to the nearest millisecond
// as the map rounds it, all or nothing. A map that leaves every time where it is changes
// nothing. When a new time would fall below zero or past the largest subtitle time the whole
// range is refused, naming the first subtitle (in order, its start before its end) that would.
TimingResult remapRange(TimingCommand command, const SubtitleDocument &document, SubtitleRange range, const TimeMap &map);

} // namespace vorka
