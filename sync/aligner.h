#pragma once

#include <atomic>
#include <vector>

#include "sync/breakfit.h"
#include "sync/speechactivity.h"
#include "sync/syncresult.h"

namespace vorka::sync {

struct AlignOptions {
    bool allowBreaks = true;
    BreakOptions breaks;
    std::vector<Ratio> rates = usualRates();
    // A fit is trusted only when it beats chance by this margin, puts at least this share of
    // the subtitles' time over speech, and this share of the runs of subtitles fitted on their
    // own agree with it; a run agrees when the fit earns it this share of its own best. Nor is
    // it trusted when another fit a whole shift away earns this share of its evidence, nor when
    // it would put a subtitle before the film, out of order, or at the edge of the search.
    double minMargin = 0.3;
    double minScoreAfter = 0.4;
    double minAgreeing = 0.5;
    double blockAgreement = 0.9;
    double rivalShare = 0.9;
    double maxOrderCost = 3.0; // perfectly placed subtitle starts
    // Read between the steps of the search; once true the search stops and its result says
    // cancelled and nothing else.
    const std::atomic<bool> *cancel = nullptr;
};

// Finds where the subtitles (in file order) belong in the film whose speech activity is given:
// a global rate and offset, then, if allowed, runs of subtitles each fitted over the whole film
// and breaks where the offset changes between them, then weighs the result.
SyncResult alignSubtitles(const SpeechActivity &activity, const std::vector<TimeSpan> &subtitles, const AlignOptions &options);

} // namespace vorka::sync
