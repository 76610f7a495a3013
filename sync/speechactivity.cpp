/*
 * speechShare counts the frames at or above kSpeech, and activityFromSpans paints each usable span
 * at level 100 over a zeroed track.
 */
#include "sync/speechactivity.h"

#include <algorithm>

namespace vorka::sync {

double SpeechActivity::speechShare() const
{
    if (level.empty())
        return 0.0;
    const auto speech = std::count_if(level.begin(), level.end(), [](std::uint8_t value) { return value >= kSpeech; });
    return static_cast<double>(speech) / static_cast<double>(level.size());
}

SpeechActivity activityFromSpans(const std::vector<TimeSpan> &spans)
{
    std::int64_t last = 0;
    for (const TimeSpan &span : spans) {
        if (span.end <= kLongestReference)
            last = std::max<std::int64_t>(last, span.end.count());
    }
    SpeechActivity activity;
    // One minute of extra frames past the last kept end: an end of 125000 ms gives 12500 + 6000
    // frames.
    activity.level.assign(static_cast<std::size_t>(last / kFrameMs + 6000), 0);
    for (const TimeSpan &span : spans) {
        if (span.end > kLongestReference)
            continue;
        // A negative start is clamped to frame 0, and a reversed span paints nothing. Because ends
        // past the limit are skipped in both loops, end never exceeds the vector's size.
        const std::int64_t first = std::max<std::int64_t>(0, span.start.count() / kFrameMs);
        const std::int64_t end = std::max(first, span.end.count() / kFrameMs);
        std::fill(activity.level.begin() + first, activity.level.begin() + end, std::uint8_t{100});
    }
    return activity;
}

} // namespace vorka::sync
