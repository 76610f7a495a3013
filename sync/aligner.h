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
    // the subtitles' time over speech, and that share lies this far above the share of speech
    // in the whole film (a film taken for speech from end to end tells nothing).
    double minMargin = 0.3;
    double minScoreAfter = 0.4;
    double minLift = 0.1;
    // Read between the steps of the search; once true the search stops and its result says
    // cancelled and nothing else.
    const std::atomic<bool> *cancel = nullptr;
};

// Finds where the subtitles (in file order) belong in the film whose speech activity is given:
// a global rate and offset, then, if allowed, breaks where the offset changes.
SyncResult alignSubtitles(const SpeechActivity &activity, const std::vector<TimeSpan> &subtitles, const AlignOptions &options);

} // namespace vorka::sync
