#pragma once

#include <vector>

#include "core/document.h"
#include "core/expected.h"
#include "core/timecode.h"
#include "timing/outcome.h"
#include "timing/timemap.h"
#include "timing/subtitlerange.h"

namespace vorka {

// A point the user names: a subtitle (its row, from 1) and the time it should start at.
struct StartPoint {
    int subtitle;
    Milliseconds newStart;
};


// The map through the points, each from the current start of its subtitle to its new start.
// A refusal when the points make no map, a failure when a point names no subtitle of the list.
Expected<TimeMap, Outcome> pointMap(const SubtitleDocument &document, const std::vector<StartPoint> &points);

// Moves every start and end time of the range along the map through the points. The points
// may lie outside the range; only the range changes.
TimingResult SyncToPoints(const SubtitleDocument &document, SubtitleRange range, const std::vector<StartPoint> &points);

} // namespace vorka
