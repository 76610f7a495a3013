#pragma once

#include <atomic>
#include <vector>

#include "sync/speechtrack.h"
#include "sync/syncresult.h"

namespace vorka::sync {

struct BreakOptions {
    Milliseconds searchRadius{60000}; // offsets tried on either side of the global fit
    // What a break costs, in subtitles' worth of evidence: a change of offset is only taken
    // where it lets at least this many perfectly placed subtitle starts more fall on speech.
    double breakCostSubtitles = 2.0;
};

// Lets the offset change between neighbouring subtitles where the evidence pays for the
// change, never so that a subtitle starts more than a second before the one ahead of it: a
// dynamic program over the subtitles in order and every offset within the radius of centre at
// 10 ms steps, O(subtitles x offsets). Returns the runs of subtitles that share an
// offset, all at the given rate, confidence not yet filled in, and the total evidence less the
// cost of the breaks taken.
struct BreakFit {
    std::vector<SyncSegment> segments;
    std::int64_t objective = 0;
};
// Once cancel is true it stops at the next subtitle and returns nothing.
BreakFit fitWithBreaks(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate,
                       Milliseconds centre, const BreakOptions &options, const std::atomic<bool> *cancel = nullptr);

} // namespace vorka::sync
