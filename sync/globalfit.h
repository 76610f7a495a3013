#pragma once

#include <atomic>
#include <vector>

#include "sync/speechtrack.h"
#include "sync/syncresult.h"

namespace vorka::sync {

// The single rate and offset under which the subtitles overlap the film's speech best.
struct GlobalFit {
    Ratio rate;
    Milliseconds offset{0};
    std::int64_t evidence = 0; // sum of subtitleEvidence at the fit
};

// Cross-correlates the subtitles with the speech by FFT at 40 ms for every rate, over every
// offset that leaves some subtitle inside the film, and refines each rate's best at 10 ms.
// One fit per rate, the best first. Once cancel is true it stops before its next transform and
// returns what it has.
std::vector<GlobalFit> fitGlobal(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const std::vector<Ratio> &rates,
                                 const std::atomic<bool> *cancel = nullptr);

// The best fit at rate within 80 ms of offsetFrames, at 10 ms steps.
GlobalFit refineFit(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate, std::int64_t offsetFrames);

// Sum of subtitleEvidence of all subtitles under one rate and offset.
std::int64_t totalEvidence(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate, Milliseconds offset);

} // namespace vorka::sync
