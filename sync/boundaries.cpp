#include "sync/boundaries.h"

#include <algorithm>
#include <limits>

#include "sync/breakfit.h"

namespace vorka::sync {

namespace {

// How far a break may move, in subtitles either way.
constexpr int kReach = 3;
// Evidence closer than this (a sixteenth of a perfectly placed start) is about as good.
constexpr std::int64_t kAsGood = kPerfectStart / 16;

// A subtitle laid over another costs this much per frame of the overlap: speech under two
// subtitles is the one place a wrong side looks as good as the right one.
constexpr std::int64_t kOverlapCostPerFrame = 800;

std::int64_t startUnder(const TimeSpan &span, const SyncSegment &segment)
{
    return scaledTime(span.start, segment.rate) + segment.offset.count();
}

// Frames by which the subtitles placed in spans lie over each other.
std::int64_t overlapFrames(std::vector<FrameSpan> spans)
{
    std::sort(spans.begin(), spans.end(), [](const FrameSpan &a, const FrameSpan &b) { return a.first < b.first; });
    std::int64_t overlap = 0, reached = std::numeric_limits<std::int64_t>::min();
    for (const FrameSpan &span : spans) {
        if (reached > span.first)
            overlap += std::min(reached, span.end) - span.first;
        reached = std::max(reached, span.end);
    }
    return overlap;
}

} // namespace

void settleBoundaries(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, std::vector<SyncSegment> &segments)
{
    const auto evidence = [&](int i, const SyncSegment &segment) {
        return placedEvidence(track, mapToFrames(subtitles[static_cast<std::size_t>(i)], segment.rate, segment.offset));
    };
    for (std::size_t s = 1; s < segments.size(); ++s) {
        SyncSegment &before = segments[s - 1];
        SyncSegment &after = segments[s];
        const int low = std::max(before.first + 1, after.first - kReach);
        const int high = std::min(after.last, after.first + kReach);
        // score[p]: the evidence of subtitles low-1..high with p the first one after the break.
        std::vector<std::int64_t> score;
        std::int64_t best = std::numeric_limits<std::int64_t>::min();
        for (int p = low; p <= high; ++p) {
            std::int64_t sum = 0;
            std::vector<FrameSpan> placed;
            for (int i = std::max(before.first, low - 2); i <= std::min(after.last, high + 1); ++i) {
                const SyncSegment &side = i < p ? before : after;
                placed.push_back(mapToFrames(subtitles[static_cast<std::size_t>(i)], side.rate, side.offset));
                if (i >= low - 1 && i <= high)
                    sum += evidence(i, side);
            }
            sum -= kOverlapCostPerFrame * overlapFrames(std::move(placed));
            const auto &previous = subtitles[static_cast<std::size_t>(p - 1)];
            const auto &first = subtitles[static_cast<std::size_t>(p)];
            const bool ordered = first.start < previous.start || startUnder(first, after) >= startUnder(previous, before);
            score.push_back(ordered ? sum : std::numeric_limits<std::int64_t>::min());
            best = std::max(best, score.back());
        }
        if (best == std::numeric_limits<std::int64_t>::min())
            continue;
        int chosen = after.first;
        std::int64_t widest = std::numeric_limits<std::int64_t>::min();
        for (int p = low; p <= high; ++p) {
            if (score[static_cast<std::size_t>(p - low)] < best - kAsGood)
                continue;
            const std::int64_t gap = subtitles[static_cast<std::size_t>(p)].start.count() - subtitles[static_cast<std::size_t>(p - 1)].end.count();
            if (gap > widest) {
                widest = gap;
                chosen = p;
            }
        }
        before.last = chosen - 1;
        after.first = chosen;
    }
}

} // namespace vorka::sync
