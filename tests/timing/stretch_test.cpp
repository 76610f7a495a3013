/*
 * Checks linear stretching and shrinking of a range. For a stretch the factor is (last start +
 * offset) / last start; for a shrink it is last start / (last start + offset), where last start is
 * the start of the range's last row. scaleFactor rounds that factor to ten-thousandths. scaleTime
 * multiplies each time by it, rounding halves to even. A factor rounding to exactly 1 is refused.
 * A last start of zero fails a stretch, and a time past the largest fails with nothing changed.
 */
#include <gtest/gtest.h>

#include "documents.h"
#include "timing/stretch.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// A factor given as numerator / denominator, and the expected factor in ten-thousandths.
struct FactorCase {
    double numerator;
    double denominator;
    std::int64_t tenThousandths;
};

// One single-row case with start and end both at lastStart. A null refusal means the scale goes
// ahead and the row's new start must be newLastStart.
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
    // 1.0000497 rounds down to 10000, while exactly 1.00005 rounds up to 10001. The fifteen-digit
    // step lets a value written as an exact half count as one. 0.99995000249 is just above a half
    // and goes to 10000. 7200000 / 1 shows the result is not held to 32 bits.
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
    // 302000 × 10017 / 10000 = 302513.4 → 302513. Halves like 5000.5 and 15001.5 go to the even
    // neighbour.
    EXPECT_EQ(scaleTime(302000, 10017), 302513); // 302513.4
    EXPECT_EQ(scaleTime(5000, 10001), 5000);     // 5000.5
    EXPECT_EQ(scaleTime(15000, 10001), 15002);   // 15001.5
    EXPECT_EQ(scaleTime(300000, 10017), 300510);
    // Factors beyond 32 bits take the wide product; the result is checked against the limit later.
    EXPECT_EQ(scaleTime(1000, 72000000000), 7200000000);
    EXPECT_EQ(scaleTime(1, 30000015000), 3000002); // 3000001.5
}

TEST(Stretch, worksTheExampleToTheMillisecond)
{
    SubtitleDocument document = makeDocument({{"00:05:00,000", "00:05:02,000"}, {"00:10:00,000", "00:10:02,000"}});
    // Range {1,2} with last start 600000 and offset 1000: 601000 / 600000 → 10017, then each time
    // is scaled.
    ASSERT_TRUE(run(StretchRange(document, {1, 2}, 1000_ms), document).isApplied());
    // 300510, 302513 (302513.4), 601020 and 603023 (603023.4) ms.
    EXPECT_EQ(spansOf(document), spans({{"00:05:00,510", "00:05:02,513"}, {"00:10:01,020", "00:10:03,023"}}));
}

TEST(Stretch, refusesAFactorThatRoundsToOne)
{
    // 3600179 / 3600000 rounds to 10000 and is refused, while 3600180 gives 10001 and 3600000 ×
    // 1.0001 = 3600360. Shrinking 181 ms: 3600000 / 3600181 → 9999, so 3599640. At 100 s, 5 ms is
    // the exact half 1.00005 → 10001 → 100010. Shrinking 1000 ms: 100000 / 101000 → 9901 → 99010.
    const ScaleCase cases[] = {
        {"stretch 179 ms at one hour", true, "01:00:00,000", 179_ms, "To small time to linear stretch whole subtitle", ""},
        {"stretch 180 ms at one hour", true, "01:00:00,000", 180_ms, nullptr, "01:00:00,360"},
        {"shrink 180 ms at one hour", false, "01:00:00,000", 180_ms, "To small time to linear shrink whole subtitle", ""},
        {"shrink 181 ms at one hour", false, "01:00:00,000", 181_ms, nullptr, "00:59:59,640"},
        {"stretch 4 ms at 100 s", true, "00:01:40,000", 4_ms, "To small time to linear stretch whole subtitle", ""},
        {"stretch 5 ms at 100 s", true, "00:01:40,000", 5_ms, nullptr, "00:01:40,010"},
        {"stretch 6 ms at 100 s", true, "00:01:40,000", 6_ms, nullptr, "00:01:40,010"},
        {"shrink 1000 ms at 100 s", false, "00:01:40,000", 1000_ms, nullptr, "00:01:39,010"},
        {"shrink by zero", false, "00:01:40,000", 0_ms, "To small time to linear shrink whole subtitle", ""},
    };
    for (const ScaleCase &c : cases) {
        SubtitleDocument document = makeDocument({{c.lastStart, c.lastStart}});
        const Ran outcome = c.stretch ? run(StretchRange(document, {1, 1}, c.offset), document) : run(ShrinkRange(document, {1, 1}, c.offset), document);
        if (c.refusal) {
            EXPECT_TRUE(outcome.isRefused()) << c.name;
            ASSERT_EQ(outcome.messages().size(), 1u) << c.name;
            EXPECT_EQ(outcome.message(), c.refusal) << c.name;
            // Refusals come as a single message shown without the information icon, and the row
            // keeps its start.
            EXPECT_FALSE(outcome.messages().front().informationIcon) << c.name;
            EXPECT_EQ(document.subtitle(1).start, at(c.lastStart)) << c.name;
        } else {
            EXPECT_TRUE(outcome.isApplied()) << c.name;
            EXPECT_EQ(document.subtitle(1).start, at(c.newLastStart)) << c.name;
        }
    }
}

TEST(Stretch, movesEveryRowInProportionAndRoundsHalvesToEven)
{
    // Factor 1.0001: 45000 ms becomes 45004.5, kept at 45004 (the even neighbour), not 45005.
    SubtitleDocument document = makeDocument({{"00:00:10,000", "00:00:45,000"},
                                              {"00:01:40,000", "00:01:41,000"},
                                              {"00:02:00,000", "00:02:01,000"}});
    // Range {1,2}: last start 100000 plus 6 gives 1.00006 → 10001. Row 3 is outside the range and
    // keeps its times.
    ASSERT_TRUE(run(StretchRange(document, {1, 2}, 6_ms), document).isApplied());
    EXPECT_EQ(spansOf(document), spans({{"00:00:10,001", "00:00:45,004"}, {"00:01:40,010", "00:01:41,010"}, {"00:02:00,000", "00:02:01,000"}}));
}

TEST(Stretch, lastStartAtZero)
{
    const std::vector<TimePair> times = {{"00:00:05,000", "00:00:06,000"}, {"00:00:00,000", "00:00:01,000"}};
    SubtitleDocument stretched = makeDocument(times);
    // Row 2 starts at 0, so a stretch ratio cannot be formed from it. The run fails and both rows
    // keep their times.
    const Ran stretch = run(StretchRange(stretched, {1, 2}, 1000_ms), stretched);
    EXPECT_TRUE(stretch.isFailed());
    EXPECT_EQ(spansOf(stretched), spans(times));

    SubtitleDocument shrunk = makeDocument(times);
    // The shrink factor 0 / 1000 is 0, not 1, so it is applied and every time in range becomes 0.
    EXPECT_TRUE(run(ShrinkRange(shrunk, {1, 2}, 1000_ms), shrunk).isApplied());
    EXPECT_EQ(spansOf(shrunk), (std::vector<TimeSpan>(2, {0_ms, 0_ms})));
}

TEST(Stretch, refusesWithoutRangeAndChangesNothingWhenATimeWouldPassTheLargest)
{
    // Stretching by 5 s at a last start of 5 s doubles every time: row 2's end would be 800 hours.
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:02,000"}, {"00:00:03,000", "400:00:00,000"}, {"00:00:05,000", "00:00:06,000"}});
    const SubtitleDocument before = document;
    EXPECT_EQ(run(StretchRange(document, {1, 0}, 1000_ms), document).message(), "You must select title range.");
    EXPECT_EQ(run(ShrinkRange(document, {0, 3}, 1000_ms), document).message(), "You must select title range.");

    // The last start 5000 plus 5000 gives factor 2. Row 2's end of 400 h (1440000000 ms) would
    // double past the largest time, so the whole run fails.
    const Ran outcome = run(StretchRange(document, {1, 3}, 5000_ms), document);
    EXPECT_TRUE(outcome.isFailed());
    EXPECT_NE(outcome.message().find("end time of row 2"), std::string::npos) << outcome.message();
    EXPECT_EQ(document.subtitles(), before.subtitles());
}

TEST(Stretch, readsHoursOfOneHundredAndMore)
{
    SubtitleDocument document = makeDocument({{"100:00:00,000", "100:00:01,000"}});
    // 360000000 + 36000000 over 360000000 gives 1.1. The end 360001000 × 1.1 = 396001100, which is
    // 110:00:01,100.
    ASSERT_TRUE(run(StretchRange(document, {1, 1}, 36000000_ms), document).isApplied()); // factor 1.1
    EXPECT_EQ(spansOf(document).front(), span({"110:00:00,000", "110:00:01,100"}));
}
