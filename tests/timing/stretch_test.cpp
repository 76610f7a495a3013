#include <gtest/gtest.h>

#include "documents.h"
#include "timing/stretch.h"

using namespace vorka;
using namespace vorka::testing;
using namespace std::chrono_literals;

namespace {

struct FactorCase {
    double numerator;
    double denominator;
    std::int64_t tenThousandths;
};

struct ScaleCase {
    const char *name;
    bool stretch;
    std::string lastStart;
    Milliseconds offset;
    const char *refusal; // nullptr when the scaling goes ahead
    std::string newLastStart;
};

} // namespace

TEST(Stretch, factorIsTakenToFifteenDigitsThenFourDecimalsHalvesAwayFromZero)
{
    const FactorCase cases[] = {
        {601000, 600000, 10017},   // 1.0016666...
        {3600179, 3600000, 10000}, // 1.0000497...
        {3600180, 3600000, 10001}, // exactly 1.00005
        {100005, 100000, 10001},   // exactly 1.00005 again, on another T
        {100004, 100000, 10000},
        {3600000, 3600180, 10000}, // 0.99995000249...
        {3600000, 3600181, 9999},
        {100000, 101000, 9901},
        {3600000, 3720000, 9677},
        {0, 1000, 0},
        {7200000, 1, 72000000000},
    };
    for (const FactorCase &c : cases)
        EXPECT_EQ(scaleFactor(c.numerator / c.denominator), c.tenThousandths) << c.numerator << " / " << c.denominator;
}

TEST(Stretch, scaledTimesRoundHalfToEven)
{
    EXPECT_EQ(scaleTime(302000ms, 10017), 302513ms); // 302513.4
    EXPECT_EQ(scaleTime(5000ms, 10001), 5000ms);     // 5000.5
    EXPECT_EQ(scaleTime(15000ms, 10001), 15002ms);   // 15001.5
    EXPECT_EQ(scaleTime(300000ms, 10017), 300510ms);
    // Factors beyond 32 bits take the wide product; the result is checked against the limit later.
    EXPECT_EQ(scaleTime(1000ms, 72000000000), 7200000000ms);
    EXPECT_EQ(scaleTime(1ms, 30000015000), 3000002ms); // 3000001.5
}

TEST(Stretch, worksTheExampleToTheMillisecond)
{
    SubtitleDocument document = makeDocument({{"00:05:00,000", "00:05:02,000"}, {"00:10:00,000", "00:10:02,000"}});
    ASSERT_TRUE(StretchRange(document, {1, 2}, 1000ms).isApplied());
    // 300510, 302513, 601020 and 603023 ms, each written to hundredths.
    EXPECT_EQ(timesOf(document), (std::vector<TimePair>{{"00:05:00,510", "00:05:02,510"}, {"00:10:01,020", "00:10:03,020"}}));
}

TEST(Stretch, refusesAFactorThatRoundsToOne)
{
    const ScaleCase cases[] = {
        {"stretch 179 ms at one hour", true, "01:00:00,000", 179ms, kStretchTooSmall, ""},
        {"stretch 180 ms at one hour", true, "01:00:00,000", 180ms, nullptr, "01:00:00,360"},
        {"shrink 180 ms at one hour", false, "01:00:00,000", 180ms, kShrinkTooSmall, ""},
        {"shrink 181 ms at one hour", false, "01:00:00,000", 181ms, nullptr, "00:59:59,640"},
        {"stretch 4 ms at 100 s", true, "00:01:40,000", 4ms, kStretchTooSmall, ""},
        {"stretch 5 ms at 100 s", true, "00:01:40,000", 5ms, nullptr, "00:01:40,010"},
        {"stretch 6 ms at 100 s", true, "00:01:40,000", 6ms, nullptr, "00:01:40,010"},
        {"shrink 1000 ms at 100 s", false, "00:01:40,000", 1000ms, nullptr, "00:01:39,010"},
        {"shrink by zero", false, "00:01:40,000", 0ms, kShrinkTooSmall, ""},
    };
    for (const ScaleCase &c : cases) {
        SubtitleDocument document = makeDocument({{c.lastStart, c.lastStart}});
        const Outcome outcome = c.stretch ? StretchRange(document, {1, 1}, c.offset) : ShrinkRange(document, {1, 1}, c.offset);
        if (c.refusal) {
            EXPECT_TRUE(outcome.isRefused()) << c.name;
            ASSERT_EQ(outcome.messages().size(), 1u) << c.name;
            EXPECT_EQ(outcome.message(), c.refusal) << c.name;
            EXPECT_FALSE(outcome.messages().front().informationIcon) << c.name;
            EXPECT_EQ(document.subtitle(1).start, c.lastStart) << c.name;
        } else {
            EXPECT_TRUE(outcome.isApplied()) << c.name;
            EXPECT_EQ(document.subtitle(1).start, c.newLastStart) << c.name;
        }
    }
}

TEST(Stretch, movesEveryRowInProportionAndRoundsHalvesToEven)
{
    // Factor 1.0001: 45000 ms becomes 45004.5, kept at 45004 (even), so it is written 45,000;
    // rounding the half upward would have written 45,010.
    SubtitleDocument document = makeDocument({{"00:00:10,000", "00:00:45,000"},
                                              {"00:01:40,000", "00:01:41,000"},
                                              {"00:02:00,000", "00:02:01,000"}});
    ASSERT_TRUE(StretchRange(document, {1, 2}, 6ms).isApplied());
    EXPECT_EQ(timesOf(document),
              (std::vector<TimePair>{{"00:00:10,000", "00:00:45,000"}, {"00:01:40,010", "00:01:41,010"}, {"00:02:00,000", "00:02:01,000"}}));
}

TEST(Stretch, lastStartAtZero)
{
    const std::vector<TimePair> times = {{"00:00:05,000", "00:00:06,000"}, {"00:00:00,000", "00:00:01,000"}};
    SubtitleDocument stretched = makeDocument(times);
    const Outcome stretch = StretchRange(stretched, {1, 2}, 1000ms);
    EXPECT_TRUE(stretch.isFailed());
    EXPECT_EQ(timesOf(stretched), times);

    SubtitleDocument shrunk = makeDocument(times);
    EXPECT_TRUE(ShrinkRange(shrunk, {1, 2}, 1000ms).isApplied());
    EXPECT_EQ(timesOf(shrunk), (std::vector<TimePair>(2, {"00:00:00,000", "00:00:00,000"})));
}

TEST(Stretch, refusesWithoutRangeAndChangesNothingOnAnUnreadableTime)
{
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:02,000"}, {"00:00:03,000", "00:00:0x,000"}, {"00:00:05,000", "00:00:06,000"}});
    const SubtitleDocument before = document;
    EXPECT_EQ(StretchRange(document, {1, 0}, 1000ms).message(), "You must select title range.");
    EXPECT_EQ(ShrinkRange(document, {0, 3}, 1000ms).message(), "You must select title range.");

    for (const bool stretch : {true, false}) {
        const Outcome outcome = stretch ? StretchRange(document, {1, 3}, 1000ms) : ShrinkRange(document, {1, 3}, 1000ms);
        EXPECT_TRUE(outcome.isFailed());
        EXPECT_NE(outcome.message().find("row 2"), std::string::npos) << outcome.message();
    }
    EXPECT_EQ(document.subtitles(), before.subtitles());
}

TEST(Stretch, readsHoursOfOneHundredAndMore)
{
    SubtitleDocument document = makeDocument({{"100:00:00,000", "100:00:01,000"}});
    ASSERT_TRUE(StretchRange(document, {1, 1}, 36000000ms).isApplied()); // factor 1.1
    EXPECT_EQ(timesOf(document).front(), (TimePair{"110:00:00,000", "110:00:01,100"}));
}
