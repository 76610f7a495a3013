#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "core/timecode.h"

namespace vorka {

// What a dragged edge is drawn to: the film's shot changes, the edges of its speech and the edges
// of the subtitles beside the one that moves.
struct SnapPoints {
    enum class SpeechEdges { Both, Starts, Ends };

    std::span<const std::int64_t> shotChangesMs;                       // in time order
    std::span<const std::pair<std::int64_t, std::int64_t>> speechMs;   // [start, end), in time order, apart
    std::span<const std::int64_t> edgesMs;                             // any order (a handful)
    // Which edges of speech count: a subtitle's start goes where speech starts, its end where
    // speech ends; a dragged edge goes to either.
    SpeechEdges speechEdges = SpeechEdges::Both;
};

// The point nearest to time within tolerance (either side, the bound included); on a tie the
// earlier one. Nothing when no point is that close. A look-up is a binary search in each sorted
// list, so it keeps up with a drag over a film's thousands of cuts.
std::optional<Milliseconds> nearestSnapPoint(Milliseconds time, Milliseconds tolerance, const SnapPoints &points);

} // namespace vorka
