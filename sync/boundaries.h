#pragma once

#include <vector>

#include "sync/speechtrack.h"
#include "sync/syncresult.h"

namespace vorka::sync {

// Moves each break between segments to where it belongs among the few subtitles around it. A
// subtitle near a break goes to the side under which it lands on speech; where either side
// would do about as well (speech on both sides of a cut), it goes where it lies over no other
// subtitle, and the break where the subtitles leave their largest gap, as cuts and inserts
// fall between scenes. Never so that a subtitle
// starts before the one above it.
void settleBoundaries(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, std::vector<SyncSegment> &segments);

} // namespace vorka::sync
