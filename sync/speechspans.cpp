/*
 * speechSpans walks the frames, gathering each run of speech frames into a span in ms. It folds a
 * run into the previous span when the gap between them is under bridgeMs.
 */
#include "sync/speechspans.h"

namespace vorka::sync {

std::vector<std::pair<std::int64_t, std::int64_t>> speechSpans(const SpeechActivity &activity, std::int64_t bridgeMs)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    const std::size_t frames = activity.level.size();
    for (std::size_t frame = 0; frame < frames;) {
        if (!activity.isSpeech(frame)) {
            ++frame;
            continue;
        }
        const std::size_t first = frame;
        while (frame < frames && activity.isSpeech(frame))
            ++frame;
        const auto start = static_cast<std::int64_t>(first) * kFrameMs;
        const auto end = static_cast<std::int64_t>(frame) * kFrameMs;
        // Runs are at least one frame (10 ms) apart, so with bridgeMs 0 nothing merges; with 50, a
        // 40 ms gap does.
        if (!spans.empty() && start - spans.back().second < bridgeMs)
            spans.back().second = end;
        else
            spans.emplace_back(start, end);
    }
    return spans;
}

} // namespace vorka::sync
