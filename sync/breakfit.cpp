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

// How many frames more than this subtitle's offset the previous one's may be at a break, so
// that this one still starts no earlier, in the whole milliseconds the result will have.
std::int64_t reachFrames(const TimeSpan &previous, const TimeSpan &current, const Ratio &rate)
{
    const std::int64_t apart = scaledTime(current.start, rate) - scaledTime(previous.start, rate);
    return apart >= 0 ? apart / kFrameMs : -((-apart + kFrameMs - 1) / kFrameMs);
}

} // namespace

BreakFit fitWithBreaks(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate,
                       const std::vector<std::int64_t> &candidateFrames, const BreakOptions &options, const std::atomic<bool> *cancel)
{
    const int count = static_cast<int>(subtitles.size());
    if (count == 0 || candidateFrames.empty())
        return {};
    const std::vector<std::int64_t> &offset = candidateFrames;
    const std::size_t offsets = offset.size();
    const std::int64_t lowestOffset = offset.front(), highestOffset = offset.back();
    const auto breakCost = static_cast<std::int64_t>(options.breakCostSubtitles * static_cast<double>(kPerfectStart));

    // Each subtitle at offset 0; for the evidence table, a subtitle that stays outside the film
    // at every candidate is clamped to just outside the reach of the search, where it earns the
    // same nothing, so the table stays the film's size whatever its times say.
    std::vector<FrameSpan> spans, table;
    spans.reserve(subtitles.size());
    table.reserve(subtitles.size());
    const std::int64_t lowest = -highestOffset - kOnsetFrames - 1;
    const std::int64_t highest = track.frames() - lowestOffset + kOnsetFrames + 1;
    std::int64_t low = 0, high = 1;
    for (const TimeSpan &span : subtitles) {
        const FrameSpan frames = mapToFrames(span, rate, Milliseconds{0});
        spans.push_back(frames);
        FrameSpan clamped = frames;
        clamped.first = std::clamp(frames.first, lowest, highest);
        clamped.end = std::clamp(frames.end, clamped.first + 1, highest + 1);
        table.push_back(clamped);
        low = std::min(low, clamped.first + lowestOffset - kOnsetFrames);
        high = std::max(high, clamped.end + highestOffset + 1);
    }
    const PaddedEvidence evidence(track, low, high);
    const std::int64_t filmFrames = track.frames();

    // value[k]: best total for subtitles 0..i with subtitle i at candidate k. A break leaves
    // the previous subtitle's offset for any other, but never so that this subtitle starts
    // before the previous one: subtitles keep their order, and subtitles with nothing to match
    // (past the end of a film cut short) cannot be pulled back over their neighbours for
    // whatever speech they happen to land on. So a break to candidate k comes from the best
    // previous candidate whose offset is at most offset[k] + reach, a prefix maximum;
    // records[i] lists where that prefix maximum changed, which is all the way back needs.
    // broke marks where subtitle i took a new offset.
    std::vector<std::int64_t> value(offsets), next(offsets), prefixBest(offsets);
    std::vector<bool> broke(offsets * static_cast<std::size_t>(count));
    std::vector<std::vector<std::uint32_t>> records(static_cast<std::size_t>(count));
    const auto lastFrom = [&offset](std::int64_t limit) {
        return static_cast<std::int64_t>(std::upper_bound(offset.begin(), offset.end(), limit) - offset.begin()) - 1;
    };
    for (int i = 0; i < count; ++i) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return {};
        const auto index = static_cast<std::size_t>(i);
        const FrameSpan span = table[index];
        const std::int64_t length = span.end - span.first;
        const std::int64_t onset = std::min(length, kOnsetFrames);
        std::int64_t reach = 0;
        if (i > 0) {
            reach = options.keepOrder ? reachFrames(subtitles[index - 1], subtitles[index], rate) : highestOffset - lowestOffset;
            auto &record = records[index];
            for (std::size_t k = 0; k < offsets; ++k) {
                if (k == 0 || value[k] > prefixBest[k - 1]) {
                    prefixBest[k] = value[k];
                    record.push_back(static_cast<std::uint32_t>(k));
                } else {
                    prefixBest[k] = prefixBest[k - 1];
                }
            }
        }
        const std::size_t row = index * offsets;
        std::int64_t from = i > 0 ? lastFrom(offset[0] + reach) : -1;
        for (std::size_t k = 0; k < offsets; ++k) {
            const std::int64_t first = spans[index].first + offset[k];
            std::int64_t gain;
            if (first < 0 || first >= filmFrames) {
                gain = -options.outsideCost;
            } else {
                const std::int64_t *start = evidence.at(span.first + offset[k]);
                gain = start[length] - start[0] + kEdgeWeight * (start[onset] - 2 * start[0] + start[-kOnsetFrames]);
            }
            if (i == 0) {
                next[k] = gain;
                continue;
            }
            while (from + 1 < static_cast<std::int64_t>(offsets) && offset[static_cast<std::size_t>(from + 1)] <= offset[k] + reach)
                ++from;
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
        current.offset = Milliseconds::clamped(offset[k] * kFrameMs);
        const auto index = static_cast<std::size_t>(i);
        if (i > 0 && broke[index * offsets + k]) {
            current.first = i;
            segments.push_back(current);
            current.last = i - 1;
            const std::int64_t from = lastFrom(offset[k] + (options.keepOrder ? reachFrames(subtitles[index - 1], subtitles[index], rate)
                                                                                : highestOffset - lowestOffset));
            const auto &record = records[index];
            k = *(std::upper_bound(record.begin(), record.end(), static_cast<std::uint32_t>(from)) - 1);
        }
    }
    current.first = 0;
    segments.push_back(current);
    std::reverse(segments.begin(), segments.end());
    return fit;
}

BreakFit fitWithBreaks(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate, Milliseconds centre,
                       const BreakOptions &options, const std::atomic<bool> *cancel)
{
    const std::int64_t radius = std::min<std::int64_t>(options.searchRadius.count(), 3600 * 1000) / kFrameMs;
    std::vector<std::int64_t> candidates;
    candidates.reserve(static_cast<std::size_t>(2 * radius + 1));
    for (std::int64_t step = -radius; step <= radius; ++step)
        candidates.push_back(centre.count() / kFrameMs + step);
    return fitWithBreaks(track, subtitles, rate, candidates, options, cancel);
}

} // namespace vorka::sync
