#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "sync/speechactivity.h"

namespace vorka::sync {

// Where someone speaks, for drawing and snapping: the runs of speech frames as [start, end) in
// ms, sorted; runs less than bridgeMs apart are one span.
std::vector<std::pair<std::int64_t, std::int64_t>> speechSpans(const SpeechActivity &activity, std::int64_t bridgeMs = 0);

} // namespace vorka::sync
