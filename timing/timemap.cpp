/*
 * Builds and applies piecewise linear time maps: an identity, a shift, a reduced rate ratio, or
 * lines through checked sync points. Every map made here has a first segment that starts at the
 * earliest 64-bit time and a last that ends at the latest, so a look-up always finds one.
 * LinearMap::apply tries 64-bit arithmetic inline and falls back to the 128-bit wideApply, whose
 * sign alone tells which limit a failed image crosses.
 */
#include "timing/timemap.h"

#include <algorithm>
#include <numeric>

namespace vorka {

namespace {

constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();

// Divides out the common factor so equal rates compare equal: 2000 ms over 1000 ms becomes 2/1.
// Every caller here passes a positive num and den.
LinearMap reducedLine(std::int64_t sourceOriginMs, std::int64_t targetOriginMs, std::int64_t num, std::int64_t den)
{
    const std::int64_t common = std::gcd(num, den);
    return {sourceOriginMs, targetOriginMs, num / common, den / common};
}

bool isSubtitleTime(std::int64_t time)
{
    return time >= 0 && time <= kLargestSubtitleTimeMs;
}

} // namespace

std::optional<std::int64_t> LinearMap::applyBeyond64Bits(std::int64_t t) const
{
    // A value that wideApply clamps to 2^100 or -2^100 is far outside 64 bits, so it is still
    // refused here.
    const __int128 wide = wideApply(t);
    if (wide < kEarliest || wide > kLatest)
        return std::nullopt;
    return static_cast<std::int64_t>(wide);
}

__int128 LinearMap::wideApply(std::int64_t t) const
{
    // |t - sourceOriginMs| < 2^64 and |num| <= 2^63, so the product stays below 2^127.
    const __int128 product = (static_cast<__int128>(t) - sourceOriginMs) * num;
    __int128 quotient = product / den;
    __int128 remainder = product % den;
    // Division truncates toward zero; this step turns it into floor division with a remainder of
    // 0..den-1. For example -2 / 3 becomes quotient -1, remainder 1.
    if (remainder < 0) {
        remainder += den;
        --quotient;
    }
    // Far beyond 64 bits only the sign matters; keep the sum below from overflowing.
    constexpr __int128 far = static_cast<__int128>(1) << 100;
    if (quotient > far)
        return far;
    if (quotient < -far)
        return -far;
    const __int128 whole = targetOriginMs + quotient;
    // With num 1, den 3 and origins 0: t = 2 gives quotient 0 and remainder 2, which rounds up to
    // 1. t = -2 gives -1 and remainder 1, which stays -1.
    return whole + (roundsUp<__int128>(whole, remainder, den) ? 1 : 0);
}

TimeMap::TimeMap() : m_segments{{kEarliest, kLatest, LinearMap{}}}
{
}

TimeMap TimeMap::shift(std::int64_t deltaMs)
{
    return TimeMap({{kEarliest, kLatest, LinearMap{0, deltaMs, 1, 1}}});
}

std::optional<TimeMap> TimeMap::ratio(std::int64_t num, std::int64_t den)
{
    // A zero or negative rate would collapse or reverse time, and every map made here rises.
    if (num <= 0 || den <= 0)
        return std::nullopt;
    return TimeMap({{kEarliest, kLatest, reducedLine(0, 0, num, den)}});
}

Expected<TimeMap, PointProblem> TimeMap::throughPoints(std::vector<SyncPoint> points)
{
    using Kind = PointProblem::Kind;
    if (points.empty())
        return unexpected(PointProblem{Kind::NoPoints});
    for (const SyncPoint &point : points) {
        if (!isSubtitleTime(point.sourceMs) || !isSubtitleTime(point.targetMs))
            return unexpected(PointProblem{Kind::OutOfRange, point.subtitle, point.subtitle});
    }

    std::vector<int> subtitles;
    subtitles.reserve(points.size());
    for (const SyncPoint &point : points)
        subtitles.push_back(point.subtitle);
    std::sort(subtitles.begin(), subtitles.end());
    // Once sorted, a subtitle named twice sits next to itself; the smallest such number is
    // reported.
    const auto twice = std::adjacent_find(subtitles.begin(), subtitles.end());
    if (twice != subtitles.end())
        return unexpected(PointProblem{Kind::SameSubtitle, *twice, *twice});

    // Ties on source time go in subtitle order, so the SameSourceTime pair reported does not
    // depend on the order the points were given in.
    std::sort(points.begin(), points.end(), [](const SyncPoint &a, const SyncPoint &b) {
        return a.sourceMs != b.sourceMs ? a.sourceMs < b.sourceMs : a.subtitle < b.subtitle;
    });
    for (std::size_t k = 1; k < points.size(); ++k) {
        const SyncPoint &before = points[k - 1];
        const SyncPoint &after = points[k];
        if (before.sourceMs == after.sourceMs)
            return unexpected(PointProblem{Kind::SameSourceTime, before.subtitle, after.subtitle});
        // Targets must rise strictly with sources. This also makes every slope built below
        // positive.
        if (before.targetMs >= after.targetMs)
            return unexpected(PointProblem{Kind::Folds, before.subtitle, after.subtitle});
    }

    if (points.size() == 1)
        return TimeMap({{kEarliest, kLatest, LinearMap{points.front().sourceMs, points.front().targetMs, 1, 1}}});
    // Segment k runs from point k up to just before point k + 1; the first and the last reach
    // on to the ends of time. Both lines meet exactly at every inner point.
    std::vector<MapSegment> segments;
    segments.reserve(points.size() - 1);
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const SyncPoint &from = points[k];
        const SyncPoint &to = points[k + 1];
        const std::int64_t first = k == 0 ? kEarliest : from.sourceMs;
        // Points 0→0, 1000→2000 and 3000→3000 give a segment up to 999 with slope 2/1, then one
        // from 1000 on with slope 1/2 through 1000→2000.
        const std::int64_t last = k + 2 == points.size() ? kLatest : to.sourceMs - 1;
        segments.push_back({first, last, reducedLine(from.sourceMs, from.targetMs, to.targetMs - from.targetMs, to.sourceMs - from.sourceMs)});
    }
    return TimeMap(std::move(segments));
}

bool TimeMap::isIdentity() const
{
    return std::all_of(m_segments.begin(), m_segments.end(), [](const MapSegment &segment) {
        const LinearMap &line = segment.line;
        return line.num == 1 && line.den == 1 && line.sourceOriginMs == line.targetOriginMs;
    });
}

Expected<std::int64_t, TimeLimit> TimeMap::applyToSubtitleTime(std::int64_t t) const
{
    const LinearMap &line = segmentOf(t).line;
    const auto mapped = line.apply(t);
    // A failed 64-bit apply lies beyond any subtitle time, so its sign alone names the limit.
    if (!mapped)
        return unexpected(line.wideApply(t) < 0 ? TimeLimit::BelowZero : TimeLimit::PastLargest);
    if (*mapped < 0)
        return unexpected(TimeLimit::BelowZero);
    if (*mapped > kLargestSubtitleTimeMs)
        return unexpected(TimeLimit::PastLargest);
    return *mapped;
}

const MapSegment &TimeMap::segmentAmongMany(std::int64_t t) const
{
    // Finds the last segment whose firstMs is at most t. The first segment starts at the earliest
    // time, so after - 1 is never before begin.
    const auto after = std::upper_bound(m_segments.begin(), m_segments.end(), t,
                                        [](std::int64_t time, const MapSegment &segment) { return time < segment.firstMs; });
    return *(after - 1);
}

} // namespace vorka
