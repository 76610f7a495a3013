#include "timing/snap.h"

#include <algorithm>
#include <cstdint>

namespace vorka {

namespace {

// Keeps candidate as best when it lies within tolerance of time and nearer than best (or as near
// and earlier).
void consider(std::int64_t time, std::int64_t tolerance, std::int64_t candidate, std::optional<std::int64_t> &best)
{
    const std::int64_t distance = candidate > time ? candidate - time : time - candidate;
    if (distance > tolerance)
        return;
    if (!best) {
        best = candidate;
        return;
    }
    const std::int64_t bestDistance = *best > time ? *best - time : time - *best;
    if (distance < bestDistance || (distance == bestDistance && candidate < *best))
        best = candidate;
}

// The two entries of a sorted list around time: the last at or before it and the first after it.
template <typename T, typename Key>
void considerSorted(std::int64_t time, std::int64_t tolerance, std::span<const T> sorted, Key key,
                    std::optional<std::int64_t> &best)
{
    const auto after = std::upper_bound(sorted.begin(), sorted.end(), time,
                                        [&key](std::int64_t t, const T &entry) { return t < key(entry); });
    if (after != sorted.end())
        consider(time, tolerance, key(*after), best);
    if (after != sorted.begin())
        consider(time, tolerance, key(*(after - 1)), best);
}

} // namespace

std::optional<Milliseconds> nearestSnapPoint(Milliseconds time, Milliseconds tolerance, const SnapPoints &points)
{
    const std::int64_t t = time.count();
    const std::int64_t within = std::max<std::int64_t>(0, tolerance.count());
    std::optional<std::int64_t> best;
    considerSorted(t, within, points.shotChangesMs, [](std::int64_t cut) { return cut; }, best);
    // Spans apart and in order have their starts and their ends in order.
    using Span = std::pair<std::int64_t, std::int64_t>;
    if (points.speechEdges != SnapPoints::SpeechEdges::Ends)
        considerSorted(t, within, points.speechMs, [](const Span &span) { return span.first; }, best);
    if (points.speechEdges != SnapPoints::SpeechEdges::Starts)
        considerSorted(t, within, points.speechMs, [](const Span &span) { return span.second; }, best);
    for (const std::int64_t edge : points.edgesMs)
        consider(t, within, edge, best);
    if (!best)
        return std::nullopt;
    return Milliseconds::clamped(*best);
}

} // namespace vorka
