/*
 * Tests alignSubtitles against a synthetic film whose true subtitle times are known. distort()
 * turns the true times into wrong ones by a rate, an offset and optional breaks, and also records
 * where each break falls. The aligner then matches the distorted list to the film's activity, and
 * shareWithin() counts how many starts its segments bring back within a tolerance. The
 * parameterised suite covers pure offsets, frame-rate ratios, breaks and a break with a rate. The
 * other tests cover subtitles of another film, turned-off breaks, a limited search radius, a wild
 * outlier and a film cut short.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sync/aligner.h"
#include "syntheticfilm.h"

namespace vorka::sync {
namespace {

using testing::makeSyntheticFilm;

// A jump in timing partway through the list. Its byMs is the whole extra delay from that point on;
// it is not added to the delay of an earlier break.
struct Break {
    double atShare;   // the break comes before this share of the list
    std::int64_t byMs; // how much later than the true time the subtitles after it are
};

struct Distortion {
    const char *name;
    // distort() inverts this, so the aligner succeeds when its segment rate equals this ratio and
    // its segment offset cancels offsetMs and the break delay.
    Ratio rate;            // the true time is rate x distorted time + offset
    std::int64_t offsetMs;
    std::vector<Break> breaks;
};

// Distorts the true timing; returns the list and the index where each break falls.
std::vector<TimeSpan> distort(const std::vector<TimeSpan> &truth, const Distortion &distortion, std::vector<int> &breakAt)
{
    std::vector<TimeSpan> distorted;
    for (const Break &b : distortion.breaks)
        breakAt.push_back(static_cast<int>(b.atShare * static_cast<double>(truth.size())));
    for (std::size_t i = 0; i < truth.size(); ++i) {
        std::int64_t extra = 0;
        for (std::size_t b = 0; b < breakAt.size(); ++b)
            extra = static_cast<int>(i) >= breakAt[b] ? distortion.breaks[b].byMs : extra;
        const auto back = [&](Milliseconds time) {
            // Distorted = (true − offset + extra) / rate, rounded and clamped. For "late" (rate 1,
            // offset −3470) a true start of 10000 ms becomes 10000 + 3470 = 13470 ms.
            return Milliseconds::clamped(std::llround(static_cast<double>(time.count() - distortion.offsetMs + extra) / distortion.rate.value()));
        };
        distorted.push_back({back(truth[i].start), back(truth[i].end)});
    }
    return distorted;
}

// Share of subtitles whose synced start lies within tolerance of the true one.
double shareWithin(const SyncResult &result, const std::vector<TimeSpan> &distorted, const std::vector<TimeSpan> &truth, std::int64_t toleranceMs)
{
    int near = 0;
    for (const SyncSegment &segment : result.segments) {
        for (int i = segment.first; i <= segment.last; ++i) {
            // Applies the segment's own mapping, distorted × rate + offset. For the "late" example
            // that is 13470 × 1 − 3470 = 10000, exactly the true start.
            const double synced = static_cast<double>(distorted[static_cast<std::size_t>(i)].start.count()) * segment.rate.value()
                + static_cast<double>(segment.offset.count());
            // The comparison adds one for each subtitle whose start is within tolerance.
            near += std::abs(synced - static_cast<double>(truth[static_cast<std::size_t>(i)].start.count())) <= static_cast<double>(toleranceMs);
        }
    }
    // Divides by the whole list, so subtitles that no segment covers count as misses.
    return static_cast<double>(near) / static_cast<double>(truth.size());
}

class AlignSubtitles : public ::testing::TestWithParam<Distortion> {};

TEST_P(AlignSubtitles, recoversTheTrueTimesAndBreaksOnlyWhereTheListBroke)
{
    const Distortion &distortion = GetParam();
    const auto film = makeSyntheticFilm(3, Milliseconds{10 * 60 * 1000});
    std::vector<int> breakAt;
    const auto distorted = distort(film.subtitles, distortion, breakAt);

    const SyncResult result = alignSubtitles(film.activity, distorted, AlignOptions{});

    EXPECT_TRUE(result.trustworthy) << "margin " << result.margin;
    // At least 95% of starts must land within 100 ms of the truth.
    EXPECT_GE(shareWithin(result, distorted, film.subtitles, 100), 0.95);
    // One segment per break plus one; asserting this also makes sure segments[b + 1] exists in the
    // loop below.
    ASSERT_EQ(result.segments.size(), breakAt.size() + 1);
    for (std::size_t b = 0; b < breakAt.size(); ++b)
        EXPECT_NEAR(result.segments[b + 1].first, breakAt[b], 1) << "break " << b;
    for (const SyncSegment &segment : result.segments)
        EXPECT_EQ(segment.rate, distortion.rate);
    EXPECT_GT(result.scoreAfter, result.scoreBefore);
}

// Each case's name becomes its test name. A negative offset makes the distorted times later
// ("late" is 3470 ms late), and a positive one makes them earlier ("early" is 41230 ms early).
INSTANTIATE_TEST_SUITE_P(Distortions, AlignSubtitles,
                         ::testing::Values(Distortion{"late", {1, 1}, -3470, {}}, Distortion{"early", {1, 1}, 41230, {}},
                                           Distortion{"pal_of_ntsc", {25025, 24000}, 800, {}},
                                           Distortion{"ntsc_of_pal", {24000, 25025}, -1500, {}}, Distortion{"from24", {25, 24}, 0, {}},
                                           Distortion{"to24", {24, 25}, 2200, {}}, Distortion{"from30", {30, 25}, 0, {}},
                                           Distortion{"to30", {25, 30}, -900, {}},
                                           Distortion{"two_breaks", {1, 1}, 1200, {{0.33, 12300}, {0.66, -6800}}},
                                           Distortion{"break_and_rate", {25, 24}, -2000, {{0.5, -17500}}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AlignSubtitlesTrust, subtitlesOfAnotherFilmAreNotTrusted)
{
    const auto film = makeSyntheticFilm(3, Milliseconds{10 * 60 * 1000});
    const auto other = makeSyntheticFilm(4, Milliseconds{10 * 60 * 1000});
    // Subtitles of film 4 laid on film 3's activity must stay untrusted whether breaks are allowed
    // or not.
    for (const bool breaks : {true, false}) {
        AlignOptions options;
        options.allowBreaks = breaks;
        const SyncResult result = alignSubtitles(film.activity, other.subtitles, options);
        EXPECT_FALSE(result.trustworthy) << (breaks ? "with" : "without") << " breaks: margin " << result.margin;
    }
}

TEST(AlignSubtitlesOptions, withoutBreaksOneSegmentFitsTheLargestPart)
{
    const auto film = makeSyntheticFilm(3, Milliseconds{10 * 60 * 1000});
    std::vector<int> breakAt;
    // A 9 s break at 80% of the list; without breaks, the single segment must fit the first 80%
    // and ignore the rest.
    const auto distorted = distort(film.subtitles, Distortion{"", {1, 1}, 0, {{0.8, 9000}}}, breakAt);
    AlignOptions options;
    options.allowBreaks = false;
    const SyncResult result = alignSubtitles(film.activity, distorted, options);
    ASSERT_EQ(result.segments.size(), 1u);
    // The offset stays within 10 ms of zero, the true offset of the part before the break.
    EXPECT_LE(std::abs(result.segments[0].offset.count()), 10);
    EXPECT_GE(shareWithin(result, distorted, film.subtitles, 100), 0.78);
}

TEST(AlignSubtitlesOptions, aBreakBeyondTheSearchRadiusIsNotFollowedNorTrusted)
{
    const auto film = makeSyntheticFilm(3, Milliseconds{10 * 60 * 1000});
    std::vector<int> breakAt;
    // The 20 s break lies beyond the 10 s search radius set below, so the aligner cannot follow
    // it.
    const auto distorted = distort(film.subtitles, Distortion{"", {1, 1}, 0, {{0.5, 20000}}}, breakAt);
    AlignOptions options;
    options.breaks.searchRadius = Milliseconds{10000};
    const SyncResult limited = alignSubtitles(film.activity, distorted, options);
    EXPECT_LT(shareWithin(limited, distorted, film.subtitles, 100), 0.9);
    // What it found instead runs up against the limit: not to be trusted.
    EXPECT_FALSE(limited.trustworthy);
    // The refusal must say both that the chosen offset sits at the edge of the radius and that a
    // better fit lies beyond it.
    EXPECT_NE(limited.refusal.find("edge of the search radius"), std::string::npos) << limited.refusal;
    EXPECT_NE(limited.refusal.find("fits best beyond the search radius"), std::string::npos) << limited.refusal;
    // Widening the radius to 30 s covers the 20 s jump, and the list is recovered.
    options.breaks.searchRadius = Milliseconds{30000};
    EXPECT_GE(shareWithin(alignSubtitles(film.activity, distorted, options), distorted, film.subtitles, 100), 0.95);
}

} // namespace
} // namespace vorka::sync

namespace vorka::sync {
namespace {

TEST(AlignSubtitlesOutliers, aSubtitleTimedHundredsOfHoursLateLeavesTheRestInPlace)
{
    const auto film = makeSyntheticFilm(3, Milliseconds{10 * 60 * 1000});
    std::vector<int> breakAt;
    auto distorted = distort(film.subtitles, Distortion{"", {1, 1}, 2500, {}}, breakAt);
    auto truth = film.subtitles;
    // 500 hours is 1,800,000,000 ms, which still fits in the int that the product is computed in.
    const TimeSpan typo{Milliseconds{500 * 3600 * 1000}, Milliseconds{500 * 3600 * 1000 + 2000}};
    // The typo goes in at the same index in both lists so that shareWithin still pairs each
    // distorted span with its true one.
    distorted.insert(distorted.begin() + 40, typo);
    truth.insert(truth.begin() + 40, typo);
    const SyncResult result = alignSubtitles(film.activity, distorted, AlignOptions{});
    EXPECT_TRUE(result.trustworthy);
    EXPECT_GE(shareWithin(result, distorted, truth, 100), 0.95);
    // Even against activity made from the true spans, the outlier must not split the list into a
    // second segment.
    EXPECT_EQ(alignSubtitles(activityFromSpans(film.subtitles), distorted, AlignOptions{}).segments.size(), 1u);
}

TEST(AlignSubtitlesOutliers, aFilmCutShortStillSyncsTheSubtitlesItHas)
{
    auto film = makeSyntheticFilm(3, Milliseconds{10 * 60 * 1000});
    // Keeps only the first 60% of the activity, so later subtitles fall past the film's end.
    film.activity.level.resize(film.activity.level.size() * 6 / 10);
    std::vector<int> breakAt;
    const auto distorted = distort(film.subtitles, Distortion{"", {1, 1}, -3470, {}}, breakAt);
    const SyncResult result = alignSubtitles(film.activity, distorted, AlignOptions{});
    EXPECT_TRUE(result.trustworthy) << "score " << result.scoreAfter;
    // Those past the end have nothing to match; they are not pulled back over the others.
    EXPECT_EQ(result.segments.size(), 1u);
    std::vector<TimeSpan> inside, insideTruth;
    SyncResult insideResult;
    for (const SyncSegment &segment : result.segments) {
        for (int i = segment.first; i <= segment.last; ++i) {
            // Skips subtitles that end at or after the shortened film's end; only those inside are
            // scored.
            if (film.subtitles[static_cast<std::size_t>(i)].end >= film.activity.duration())
                continue;
            // Builds a one-subtitle segment for each kept subtitle, indexed into the compacted
            // lists, so shareWithin can score them with the offset and rate they were given.
            insideResult.segments.push_back({static_cast<int>(inside.size()), static_cast<int>(inside.size()), segment.offset, segment.rate, 0.0});
            inside.push_back(distorted[static_cast<std::size_t>(i)]);
            insideTruth.push_back(film.subtitles[static_cast<std::size_t>(i)]);
        }
    }
    EXPECT_GE(shareWithin(insideResult, inside, insideTruth, 100), 0.95);
}

} // namespace
} // namespace vorka::sync
