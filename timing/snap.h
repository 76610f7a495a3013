#pragma once

#include <optional>
#include <span>
#include <utility>

#include "core/timecode.h"

namespace vorka {

// What a dragged edge is drawn to: the film's shot changes, the edges of its speech and the edges
// of the subtitles beside the one that moves.
struct SnapPoints {
    std::span<const Milliseconds> shotChanges;                       // in time order
    std::span<const std::pair<Milliseconds, Milliseconds>> speech;   // [start, end), in time order, apart
    std::span<const Milliseconds> edges;                             // any order (a handful)
};

// The point nearest to time within tolerance (either side, the bound included); on a tie the
// earlier one. Nothing when no point is that close. A look-up is a binary search in each sorted
// list, so it keeps up with a drag over a film's thousands of cuts.
std::optional<Milliseconds> nearestSnapPoint(Milliseconds time, Milliseconds tolerance, const SnapPoints &points);

} // namespace vorka
