#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/expected.h"

namespace vorka {

// The largest time a subtitle can have: 596:31:23,647.
inline constexpr std::int64_t kLargestSubtitleTimeMs = std::numeric_limits<std::int32_t>::max();

// t -> targetOriginMs + (t - sourceOriginMs) * num / den, rounded to the nearest whole millisecond
// with halves away from zero, computed exactly. den is positive; num and den share no factor.
struct LinearMap {
    std::int64_t sourceOriginMs = 0;
    std::int64_t targetOriginMs = 0;
    std::int64_t num = 1;
    std::int64_t den = 1;

    // The rounded image of t, or nothing when it does not fit 64 bits.
    std::optional<std::int64_t> apply(std::int64_t t) const;
    // The same, never failing: beyond 64 bits it is only right in sign, which is enough to say
    // on which side of a limit it falls.
    __int128 wideApply(std::int64_t t) const;

    bool operator==(const LinearMap &) const = default;

private:
    std::optional<std::int64_t> applyBeyond64Bits(std::int64_t t) const;
};

// One piece of a map: the line that applies from source time firstMs to lastMs, both included.
struct MapSegment {
    std::int64_t firstMs;
    std::int64_t lastMs;
    LinearMap line;

    bool operator==(const MapSegment &) const = default;
};

// A user's anchor: the subtitle whose start is at sourceMs and should be at targetMs. The subtitle
// is only carried along to name it when the points are refused.
struct SyncPoint {
    std::int64_t sourceMs;
    std::int64_t targetMs;
    int subtitle;
};

// Why points make no map; first and second are the subtitles of the points at fault.
struct PointProblem {
    enum class Kind {
        NoPoints,
        OutOfRange,     // first's start or new start is not a time a subtitle can have
        SameSubtitle,   // first is named twice (second == first)
        SameSourceTime, // first and second start at the same time
        Folds,          // first starts before second, but its target is not before second's
    };
    Kind kind;
    int first = 0;
    int second = 0;

    bool operator==(const PointProblem &) const = default;
};

// Where a mapped subtitle time falls outside 0 .. kLargestSubtitleTimeMs.
enum class TimeLimit { BelowZero, PastLargest };

// A piecewise linear map of times in milliseconds: segments in source order that together cover
// every 64-bit time, each with its own exact line. Every map made here is continuous between
// its segments and rises, so a later time never maps before an earlier one. A value type, so that a map built once (from
// points, from a rate ratio, or found by a later search) can be shown, kept and applied again.
class TimeMap {
public:
    // Every time stays where it is.
    TimeMap();

    static TimeMap shift(std::int64_t deltaMs);
    // t * num / den; nothing unless both are positive.
    static std::optional<TimeMap> ratio(std::int64_t num, std::int64_t den);
    // The piecewise line through the points, in any order: one point shifts, each further
    // point adds the segment between it and its neighbour, and before the first and after the
    // last point the nearest segment's line goes on.
    static Expected<TimeMap, PointProblem> throughPoints(std::vector<SyncPoint> points);

    const std::vector<MapSegment> &segments() const { return m_segments; }
    bool isIdentity() const;

    // The image of t, or nothing when it does not fit 64 bits.
    std::optional<std::int64_t> apply(std::int64_t t) const { return segmentOf(t).line.apply(t); }
    // The image of t when it is a time a subtitle can have, else on which side it falls.
    Expected<std::int64_t, TimeLimit> applyToSubtitleTime(std::int64_t t) const;

    bool operator==(const TimeMap &) const = default;

private:
    explicit TimeMap(std::vector<MapSegment> segments) : m_segments(std::move(segments)) {}
    const MapSegment &segmentOf(std::int64_t t) const
    {
        // A handful of points is the common case; a search only pays off beyond that.
        if (m_segments.size() > 8)
            return segmentAmongMany(t);
        std::size_t k = m_segments.size() - 1;
        while (k > 0 && t < m_segments[k].firstMs)
            --k;
        return m_segments[k];
    }
    const MapSegment &segmentAmongMany(std::int64_t t) const;

    std::vector<MapSegment> m_segments;
};

// ---- implementation: inline, since a retiming applies a map to millions of times

// Whether whole + remainder / den (0 <= remainder < den) rounds up to whole + 1 when halves go
// away from zero: below zero a half rounds down, at or above zero it rounds up.
template <typename Int>
bool roundsUp(Int whole, Int remainder, Int den)
{
    const Int rest = den - remainder;
    return whole >= 0 ? remainder >= rest : remainder > rest;
}

inline std::optional<std::int64_t> LinearMap::apply(std::int64_t t) const
{
    // Subtitle times and their distances are small, so 64 bits nearly always do.
    std::int64_t distance, product, whole;
    if (!__builtin_sub_overflow(t, sourceOriginMs, &distance) && !__builtin_mul_overflow(distance, num, &product)) {
        std::int64_t quotient = product / den;
        std::int64_t remainder = product % den;
        if (remainder < 0) {
            remainder += den;
            --quotient;
        }
        if (!__builtin_add_overflow(targetOriginMs, quotient, &whole)) {
            if (!roundsUp(whole, remainder, den))
                return whole;
            if (whole != std::numeric_limits<std::int64_t>::max())
                return whole + 1;
        }
    }
    return applyBeyond64Bits(t);
}

} // namespace vorka
