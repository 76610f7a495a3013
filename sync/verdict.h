#pragma once

#include <vector>

#include "sync/aligner.h"
#include "sync/blockfit.h"
#include "sync/speechtrack.h"

namespace vorka::sync {

// Share of the time of subtitles first..last that lies over speech at rate and offset, counting
// only time inside the film whose sound was heard: a film cut short, subtitles for a longer
// version or damaged sound must not make a good fit look poor.
double speechShareUnder(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, int first, int last, const Ratio &rate,
                        Milliseconds offset);

// Weighs a fit (result.segments and result.margin filled in): fills in the segments'
// confidence, the scores, the evidence, and whether the fit is trusted and, if not, why.
// blocks are the runs of subtitles fitted on their own at the fit's rate; global is the overall
// fit the search radius is measured from.
void judge(SyncResult &result, const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const std::vector<BlockFit> &blocks,
           Milliseconds global, const AlignOptions &options);

} // namespace vorka::sync
