#pragma once

#include <atomic>
#include <vector>

#include "sync/speechtrack.h"
#include "sync/syncresult.h"

namespace vorka::sync {

// A run of neighbouring subtitles fitted over the whole film on its own: where a break moved
// them, however far, shows here as their own best placement.
struct BlockFit {
    int first = 0;
    int last = 0;
    std::vector<std::int64_t> offsetFrames; // its best placements, best first, refined to 10 ms
    std::vector<std::int64_t> evidence;     // placedEvidence of its subtitles at each
};

// The subtitles cut into about forty runs (at least a dozen subtitles each), each correlated
// with the whole film at rate; peaks per run at most, at least 1 s apart. Once cancel is true
// it stops and returns what it has.
std::vector<BlockFit> fitBlocks(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate, std::size_t peaks,
                                const std::atomic<bool> *cancel = nullptr);

// Sum of placedEvidence of subtitles first..last at rate and offset (frames).
std::int64_t placedEvidence(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, int first, int last, const Ratio &rate,
                            std::int64_t offsetFrames);

} // namespace vorka::sync
