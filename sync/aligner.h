#pragma once

#include <vector>

#include "sync/breakfit.h"
#include "sync/speechactivity.h"
#include "sync/syncresult.h"

namespace vorka::sync {

struct AlignOptions {
    bool allowBreaks = true;
    BreakOptions breaks;
    std::vector<Ratio> rates = usualRates();
    // A fit is trusted only when it beats the other offsets by this margin and puts at least
    // this share of the subtitles' time over speech.
    double minMargin = 0.3;
    double minScoreAfter = 0.4;
};

// Finds where the subtitles (in file order) belong in the film whose speech activity is given:
// a global rate and offset, then, if allowed, breaks where the offset changes.
SyncResult alignSubtitles(const SpeechActivity &activity, const std::vector<TimeSpan> &subtitles, const AlignOptions &options);

} // namespace vorka::sync
