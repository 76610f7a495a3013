#pragma once

#include <atomic>
#include <vector>

#include "sync/speechtrack.h"
#include "sync/syncresult.h"

namespace vorka::sync {


// The most a subtitle's start can earn: speech over its whole onset, silence before it.
inline constexpr std::int64_t kPerfectStart = kEdgeWeight * kOnsetFrames * 200;

// A subtitle mapped to start before the film or past its end has no place there: it earns
// nothing and costs this much.
inline constexpr std::int64_t kOutsideCost = kPerfectStart;

struct BreakOptions {
    // How far from the overall fit a run of subtitles may be moved; by default the whole film.
    Milliseconds searchRadius = Milliseconds::max();
    // What a break costs, in subtitles' worth of evidence: a change of offset is only taken
    // where it lets at least this many perfectly placed subtitle starts more fall on speech.
    double breakCostSubtitles = 2.0;
    // Off, a subtitle may start before the one above it: what the order costs a fit shows
    // subtitles the film has no place for (a scene it lacks).
    bool keepOrder = true;
    // What a subtitle lying outside the film costs.
    std::int64_t outsideCost = kOutsideCost;
};

// The evidence for a subtitle at span, less the cost of lying outside the film.
inline std::int64_t placedEvidence(const SpeechTrack &track, FrameSpan span)
{
    return span.first < 0 || span.first >= track.frames() ? -kOutsideCost : subtitleEvidence(track, span);
}

// Lets the offset change between neighbouring subtitles where the evidence pays for the
// change, never so that a subtitle starts before the one ahead of it: a dynamic program over
// the subtitles in order and the candidate offsets (frames, ascending), O(subtitles x
// candidates). Returns the runs of subtitles that share an offset, all at the given rate,
// confidence not yet filled in, and the total evidence less the cost of the breaks taken.
struct BreakFit {
    std::vector<SyncSegment> segments;
    std::int64_t objective = 0;
};
// Once cancel is true it stops at the next subtitle and returns nothing.
BreakFit fitWithBreaks(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate,
                       const std::vector<std::int64_t> &candidateFrames, const BreakOptions &options,
                       const std::atomic<bool> *cancel = nullptr);
// Every offset within options.searchRadius of centre, at 10 ms steps.
BreakFit fitWithBreaks(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate,
                       Milliseconds centre, const BreakOptions &options, const std::atomic<bool> *cancel = nullptr);

} // namespace vorka::sync
