#include "sync/breakfit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vorka::sync {

namespace {

// Evidence prefix sums over exactly the frames the search can touch, with silence outside the
// film already counted in, so the inner loop needs no bounds checks.
class PaddedEvidence {
public:
    PaddedEvidence(const SpeechTrack &track, std::int64_t first, std::int64_t end) : m_first(first)
    {
        m_sums.resize(static_cast<std::size_t>(end - first + 1));
        for (std::int64_t frame = first; frame < end; ++frame) {
            const auto k = static_cast<std::size_t>(frame - first);
            m_sums[k + 1] = m_sums[k] + track.weight(frame, frame + 1);
        }
    }
    const std::int64_t *at(std::int64_t frame) const { return m_sums.data() + (frame - m_first); }

private:
    std::int64_t m_first;
    std::vector<std::int64_t> m_sums;
};

} // namespace

BreakFit fitWithBreaks(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate,
                       Milliseconds centre, const BreakOptions &options, const std::atomic<bool> *cancel)
{
    const int count = static_cast<int>(subtitles.size());
    if (count == 0)
        return {};
    const std::int64_t radius = std::max<std::int64_t>(0, options.searchRadius.count() / kFrameMs);
    const std::size_t offsets = static_cast<std::size_t>(2 * radius + 1);
    // The most a subtitle's start can earn: speech over its whole onset, silence before it.
    const double perfectStart = static_cast<double>(kEdgeWeight * kOnsetFrames * 200);
    const auto breakCost = static_cast<std::int64_t>(options.breakCostSubtitles * perfectStart);

    std::vector<FrameSpan> spans;
    spans.reserve(subtitles.size());
    // A subtitle that stays outside the film at every offset earns the same at all of them;
    // clamped to just outside the reach of the search, it keeps that and the evidence table
    // stays the film's size whatever its times say.
    const std::int64_t lowest = -radius - kOnsetFrames - 1;
    const std::int64_t highest = track.frames() + radius + kOnsetFrames + 1;
    std::int64_t low = 0, high = 1;
    for (const TimeSpan &span : subtitles) {
        FrameSpan frames = mapToFrames(span, rate, centre);
        frames.first = std::clamp(frames.first, lowest, highest);
        frames.end = std::clamp(frames.end, frames.first + 1, highest + 1);
        spans.push_back(frames);
        low = std::min(low, frames.first - radius - kOnsetFrames);
        high = std::max(high, frames.end + radius + 1);
    }
    const PaddedEvidence evidence(track, low, high);

    // value[k]: best total for subtitles 0..i with subtitle i at offset k. A break leaves the
    // previous subtitle's offset for any other, but never so that this subtitle starts before
    // the previous one (less a little overlap): subtitles keep their order, and subtitles
    // with nothing to match (past the end of a film cut short) cannot be pulled back over
    // their neighbours for whatever speech they happen to land on. So a break at offset k
    // comes from the best previous offset up to k + reach, a prefix maximum; records[i] lists
    // where that prefix maximum changed, which is all the way back needs. broke marks where
    // subtitle i took a new offset.
    std::vector<std::int64_t> value(offsets), next(offsets), prefixBest(offsets);
    std::vector<bool> broke(offsets * static_cast<std::size_t>(count));
    std::vector<std::vector<std::uint32_t>> records(static_cast<std::size_t>(count));
    constexpr std::int64_t kOverlapFrames = 100;
    const auto offsetCount = static_cast<std::int64_t>(offsets);
    for (int i = 0; i < count; ++i) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return {};
        const FrameSpan span = spans[static_cast<std::size_t>(i)];
        const std::int64_t onset = std::min(span.end - span.first, kOnsetFrames);
        const std::int64_t *start = evidence.at(span.first - radius);
        const std::int64_t *onsetEnd = start + onset;
        const std::int64_t *end = start + (span.end - span.first);
        const std::int64_t *before = start - kOnsetFrames;
        std::int64_t reach = 0;
        if (i > 0) {
            reach = span.first - spans[static_cast<std::size_t>(i) - 1].first + kOverlapFrames;
            auto &record = records[static_cast<std::size_t>(i)];
            for (std::size_t k = 0; k < offsets; ++k) {
                if (k == 0 || value[k] > prefixBest[k - 1]) {
                    prefixBest[k] = value[k];
                    record.push_back(static_cast<std::uint32_t>(k));
                } else {
                    prefixBest[k] = prefixBest[k - 1];
                }
            }
        }
        const std::size_t row = static_cast<std::size_t>(i) * offsets;
        for (std::size_t k = 0; k < offsets; ++k) {
            const std::int64_t gain = end[k] - start[k] + kEdgeWeight * (onsetEnd[k] - 2 * start[k] + before[k]);
            if (i == 0) {
                next[k] = gain;
                continue;
            }
            const std::int64_t from = std::min(static_cast<std::int64_t>(k) + reach, offsetCount - 1);
            const std::int64_t leave = from >= 0 ? prefixBest[static_cast<std::size_t>(from)] - breakCost : std::numeric_limits<std::int64_t>::min();
            if (leave > value[k]) {
                next[k] = leave + gain;
                broke[row + k] = true;
            } else {
                next[k] = value[k] + gain;
            }
        }
        value.swap(next);
    }

    std::size_t k = static_cast<std::size_t>(std::max_element(value.begin(), value.end()) - value.begin());
    BreakFit fit;
    fit.objective = value[k];
    std::vector<SyncSegment> &segments = fit.segments;
    SyncSegment current;
    current.last = count - 1;
    current.rate = rate;
    for (int i = count - 1; i >= 0; --i) {
        current.offset = Milliseconds::clamped(centre.count() + (static_cast<std::int64_t>(k) - radius) * kFrameMs);
        if (i > 0 && broke[static_cast<std::size_t>(i) * offsets + k]) {
            current.first = i;
            segments.push_back(current);
            current.last = i - 1;
            const std::int64_t reach = spans[static_cast<std::size_t>(i)].first - spans[static_cast<std::size_t>(i) - 1].first + kOverlapFrames;
            const auto from = static_cast<std::uint32_t>(std::min(static_cast<std::int64_t>(k) + reach, offsetCount - 1));
            const auto &record = records[static_cast<std::size_t>(i)];
            k = *(std::upper_bound(record.begin(), record.end(), from) - 1);
        }
    }
    current.first = 0;
    segments.push_back(current);
    std::reverse(segments.begin(), segments.end());
    return fit;
}

} // namespace vorka::sync
