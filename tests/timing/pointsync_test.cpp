#include <gtest/gtest.h>

#include "documents.h"
#include "timing/pointsync.h"
#include "timing/shift.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

struct MapCase {
    const char *name;
    std::vector<SyncPoint> points;
    std::int64_t time;
    std::int64_t expected;
};

struct ProblemCase {
    const char *name;
    std::vector<SyncPoint> points;
    PointProblem problem;
};

TimeMap mapThrough(const std::vector<SyncPoint> &points)
{
    auto map = TimeMap::throughPoints(points);
    EXPECT_TRUE(map.hasValue());
    return map ? *map : TimeMap();
}

std::string timeCode(std::int64_t ms)
{
    return formatTimeCode(*Milliseconds::checked(ms));
}

} // namespace

TEST(PointMap, mapsExactlyRoundingHalvesAwayFromZero)
{
    // (1000 -> 1000) and (3000 -> 4000): slope 3/2, so every odd distance lands on a half.
    const std::vector<SyncPoint> steep = {{1000, 1000, 1}, {3000, 4000, 2}};
    // (1000 -> 2000) and (4000 -> 3000): slope 1/3, thirds round to the nearer side.
    const std::vector<SyncPoint> flat = {{4000, 3000, 9}, {1000, 2000, 4}};
    const std::vector<SyncPoint> threePoints = {{0, 0, 1}, {1000, 2000, 2}, {3000, 3000, 3}};
    const MapCase cases[] = {
        {"on the first point", steep, 1000, 1000},
        {"on the second point", steep, 3000, 4000},
        {"a half upward", steep, 1001, 1002},        // 1001.5
        {"another half upward", steep, 1003, 1005},  // 1004.5
        {"before the first point", steep, 0, -500},  // the first line goes on
        {"a half below zero", steep, 1, -499},       // -498.5 rounds away from zero
        {"after the last point", steep, 5001, 7002}, // 7001.5, the last line goes on
        {"a third", flat, 1001, 2000},               // 2000.33
        {"two thirds", flat, 1002, 2001},            // 2000.67
        {"points in any order", flat, 7000, 4000},
        {"first segment", threePoints, 500, 1000},
        {"inner point", threePoints, 1000, 2000},
        {"second segment", threePoints, 2001, 2501}, // 2500.5
        {"past the last of three", threePoints, 5000, 4000},
        {"before the first of three", threePoints, -10, -20},
        // Products beyond 53 bits: a double would no longer hold them exactly.
        {"a half near the limit", {{0, 0, 1}, {2147483646, 2147483647, 2}}, 1073741823, 1073741824},
        {"the limit itself", {{0, 0, 1}, {2147483646, 2147483647, 2}}, 2147483646, 2147483647},
        {"one point shifts", {{5000, 3500, 7}}, 100, -1400},
    };
    for (const MapCase &c : cases)
        EXPECT_EQ(mapThrough(c.points).apply(c.time), c.expected) << c.name;
}

TEST(PointMap, segmentsMeetAtInnerPointsAndCoverEveryTime)
{
    const TimeMap map = mapThrough({{3000, 3000, 3}, {0, 0, 1}, {1000, 2000, 2}});
    ASSERT_EQ(map.segments().size(), 2u);
    EXPECT_EQ(map.segments()[0].firstMs, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(map.segments()[0].lastMs, 999);
    EXPECT_EQ(map.segments()[1].firstMs, 1000);
    EXPECT_EQ(map.segments()[1].lastMs, std::numeric_limits<std::int64_t>::max());
    // Both lines give the inner point its target, so the map has no step there.
    EXPECT_EQ(map.segments()[0].line.apply(1000), 2000);
    EXPECT_EQ(map.segments()[1].line.apply(1000), 2000);
    // Times far outside the subtitle range still map, or say they do not fit 64 bits.
    EXPECT_EQ(map.apply(std::numeric_limits<std::int64_t>::min()), std::nullopt);
    EXPECT_EQ(map.apply(-4000000000000000000), -8000000000000000000);
}

TEST(PointMap, findsTheSegmentOfEveryTimeAmongManyPoints)
{
    // Point k moves k * k * 10 ms later, so every segment has a slope of its own; the time of
    // each point and the time halfway to the point before tell whether the right one was taken.
    for (const int count : {3, 8, 9, 40}) {
        std::vector<SyncPoint> points;
        for (int k = count - 1; k >= 0; --k)
            points.push_back({1000LL * k, 1000LL * k + 10LL * k * k, k + 1});
        const TimeMap map = mapThrough(points);
        ASSERT_EQ(map.segments().size(), static_cast<std::size_t>(count - 1));
        for (std::int64_t k = 0; k < count; ++k) {
            const std::int64_t source = 1000 * k;
            const std::int64_t target = source + 10 * k * k;
            EXPECT_EQ(map.apply(source), target) << count << " points, on point " << k;
            if (k > 0) {
                EXPECT_EQ(map.apply(source - 500), target - 500 - 5 * (2 * k - 1)) << count << " points, halfway before point " << k;
            }
        }
    }
}

TEST(PointMap, refusesPointsThatMakeNoMap)
{
    using Kind = PointProblem::Kind;
    const ProblemCase cases[] = {
        {"no points", {}, {Kind::NoPoints}},
        {"one subtitle twice", {{1000, 2000, 4}, {5000, 6000, 2}, {1000, 3000, 4}}, {Kind::SameSubtitle, 4, 4}},
        {"two subtitles starting together", {{1000, 2000, 4}, {1000, 3000, 5}}, {Kind::SameSourceTime, 4, 5}},
        {"later point moved before the earlier", {{1000, 5000, 3}, {2000, 4000, 8}}, {Kind::Folds, 3, 8}},
        {"two points moved onto one time", {{2000, 4000, 8}, {1000, 4000, 3}}, {Kind::Folds, 3, 8}},
        {"fold between the second and third", {{0, 0, 1}, {1000, 3000, 2}, {2000, 2500, 6}}, {Kind::Folds, 2, 6}},
        {"a new start past the limit", {{0, 2147483648, 1}}, {Kind::OutOfRange, 1, 1}},
        {"a start below zero", {{-1, 0, 2}}, {Kind::OutOfRange, 2, 2}},
    };
    for (const ProblemCase &c : cases) {
        const auto map = TimeMap::throughPoints(c.points);
        ASSERT_FALSE(map.hasValue()) << c.name;
        EXPECT_EQ(map.error(), c.problem) << c.name;
    }
}

TEST(PointSync, repairsADriftThatChangesAtAReelChangeExactly)
{
    // The true starts are every 7 s from 10 s on, each subtitle 3 s long. The file came 5 s
    // late and 1 ms per second too slow up to subtitle 8, a reel change; from there on it runs
    // 2 ms per second too slow.
    const int count = 14;
    const int reel = 8;
    auto trueTime = [](int k, bool end) { return 10000 + 7000 * std::int64_t(k - 1) + (end ? 3000 : 0); };
    auto damaged = [&](std::int64_t t) {
        const std::int64_t kink = trueTime(reel, false);
        if (t <= kink)
            return 5000 + t * 1001 / 1000;
        return 5000 + kink * 1001 / 1000 + (t - kink) * 1002 / 1000;
    };
    std::vector<TimePair> broken, repaired;
    for (int k = 1; k <= count; ++k) {
        broken.emplace_back(timeCode(damaged(trueTime(k, false))), timeCode(damaged(trueTime(k, true))));
        repaired.emplace_back(timeCode(trueTime(k, false)), timeCode(trueTime(k, true)));
    }
    SubtitleDocument document = makeDocument(broken);
    ASSERT_NE(spansOf(document), spans(repaired));

    // Subtitle 1 lies before the first point and 13 and 14 after the last: the nearest
    // segment's line carries them.
    const std::vector<StartPoint> points = {{12, *Milliseconds::checked(trueTime(12, false))},
                                            {2, *Milliseconds::checked(trueTime(2, false))},
                                            {reel, *Milliseconds::checked(trueTime(reel, false))}};
    const Ran outcome = run(SyncToPoints(document, SubtitleRange::whole(document), points), document);
    ASSERT_TRUE(outcome.isApplied()) << outcome.message();
    EXPECT_EQ(spansOf(document), spans(repaired));
}

TEST(PointSync, changesOnlyTheRangeAndAcceptsPointsOutsideIt)
{
    SubtitleDocument document = makeDocument(
        {{"00:00:01,000", "00:00:02,000"}, {"00:00:03,000", "00:00:04,000"}, {"00:00:05,000", "00:00:06,000"}, {"00:00:09,000", "00:00:10,000"}});
    // Subtitle 1 stays and subtitle 4 moves 2 s later, so every distance from 1 s grows by a
    // quarter: 3 s becomes 3.5 s and 5 s becomes 6 s.
    ASSERT_TRUE(run(SyncToPoints(document, {2, 3}, {{1, 1000_ms}, {4, 11000_ms}}), document).isApplied());
    EXPECT_EQ(spansOf(document), spans({{"00:00:01,000", "00:00:02,000"},
                                        {"00:00:03,500", "00:00:04,750"},
                                        {"00:00:06,000", "00:00:07,250"},
                                        {"00:00:09,000", "00:00:10,000"}}));
    EXPECT_EQ(document.subtitle(2).text, "text 2");
}

TEST(PointSync, refusesAsAWholeNamingTheFirstSubtitleThatFails)
{
    const std::vector<TimePair> times = {{"00:00:02,000", "00:00:03,000"}, {"00:00:05,000", "00:00:06,000"}, {"00:00:08,000", "00:00:09,000"}};
    struct Case {
        const char *name;
        SubtitleRange range;
        std::vector<StartPoint> points;
        const char *refusal; // nullptr when the sync goes ahead
    };
    const Case cases[] = {
        {"a start below zero", {1, 3}, {{2, 1000_ms}}, "The new start of subtitle 1 would fall before 00:00:00,000; nothing was changed."},
        {"the same outside the range", {2, 3}, {{2, 1000_ms}}, nullptr},
        {"a start exactly at zero", {1, 3}, {{1, 0_ms}}, nullptr},
        {"an end past the limit",
         {1, 3},
         {{3, Milliseconds{2147483647 - 999}}},
         "The new end of subtitle 3 would fall past 596:31:23,647, the largest time a subtitle can have; nothing was changed."},
        {"an end on the largest time", {1, 3}, {{3, Milliseconds{2147483647 - 1000}}}, nullptr},
        {"points that fold", {1, 3}, {{1, 4000_ms}, {3, 3000_ms}}, "Subtitle 1 starts before subtitle 3, so its new start must come before the new start of subtitle 3 too."},
        {"one subtitle twice", {1, 3}, {{2, 4000_ms}, {2, 3000_ms}}, "Subtitle 2 is named in two points; give each subtitle one new start."},
        {"no points", {1, 3}, {}, "Name at least one subtitle and the time it should start at."},
        {"no range", {1, 0}, {{2, 4000_ms}}, "You must select title range."},
    };
    for (const Case &c : cases) {
        SubtitleDocument document = makeDocument(times);
        const Ran outcome = run(SyncToPoints(document, c.range, c.points), document);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(outcome.isApplied()) << c.name << ": " << outcome.message();
            continue;
        }
        EXPECT_TRUE(outcome.isRefused()) << c.name;
        EXPECT_EQ(outcome.message(), c.refusal) << c.name;
        EXPECT_EQ(spansOf(document), spans(times)) << c.name;
    }
}

TEST(PointSync, failsOnAPointNamingNoSubtitleAndDoesNothingForPointsInPlace)
{
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:02,000"}, {"00:00:03,000", "00:00:04,000"}});
    const Ran missing = run(SyncToPoints(document, {1, 2}, {{3, 1000_ms}}), document);
    EXPECT_TRUE(missing.isFailed());
    EXPECT_EQ(missing.message(), "there is no subtitle 3 in the list of 2 subtitles");
    EXPECT_TRUE(run(SyncToPoints(document, {1, 1}, {{0, 1000_ms}}), document).isFailed());
    // Every point already where it should be: nothing to change.
    EXPECT_EQ(run(SyncToPoints(document, {1, 2}, {{1, 1000_ms}}), document).kind(), Outcome::Kind::Unchanged);
}
