/*
 * Tests the TimingRules limits for a single subtitle (duration and reading speed), for a pair of
 * subtitles (gap and overlap) and across a whole document (overlap count).
 */
#include <gtest/gtest.h>

#include "core/timingrules.h"
#include "support/documents.h"

using namespace vorka;
using namespace vorka::testing;

TEST(TimingRules, judgeEachSubtitleByItsLimits)
{
    TimingRules rules;
    rules.minimumDuration = 1000_ms;
    rules.maximumDuration = 5000_ms;
    rules.minimumGap = 100_ms;
    const struct {
        const char *name;
        Subtitle subtitle;
        // Both duration limits are inclusive: exactly 1000 or 5000 ms passes. A subtitle that ends
        // before it starts counts as too short, not too long.
        bool tooShort, tooLong;
    } cases[] = {
        {"at the minimum", subtitleOf("00:00:01,000", "00:00:02,000", "x"), false, false},
        {"a millisecond under it", subtitleOf("00:00:01,000", "00:00:01,999", "x"), true, false},
        {"ends before it starts", subtitleOf("00:00:02,000", "00:00:01,000", "x"), true, false},
        {"at the maximum", subtitleOf("00:00:01,000", "00:00:06,000", "x"), false, false},
        {"a millisecond over it", subtitleOf("00:00:01,000", "00:00:06,001", "x"), false, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(rules.tooShort(c.subtitle), c.tooShort) << c.name;
        EXPECT_EQ(rules.tooLong(c.subtitle), c.tooLong) << c.name;
    }

    const Subtitle first = subtitleOf("00:00:01,000", "00:00:02,000", "a");
    // The gap runs from the first end to the second start: 2,100 − 2,000 is exactly the 100 ms
    // minimum and passes, while 99 ms fails.
    EXPECT_FALSE(rules.tooClose(first, subtitleOf("00:00:02,100", "00:00:03,000", "b")));
    EXPECT_TRUE(rules.tooClose(first, subtitleOf("00:00:02,099", "00:00:03,000", "b")));
    EXPECT_FALSE(TimingRules::overlaps(first, subtitleOf("00:00:02,000", "00:00:03,000", "b"))); // touching
    // Overlap needs the second to start before the first ends, even by a single millisecond.
    EXPECT_TRUE(TimingRules::overlaps(first, subtitleOf("00:00:01,999", "00:00:03,000", "b")));
}

// Speed is characters over seconds: 40 in 2000 ms is 20 a second, at the default limit; with the
// limit at 15, 31 characters over 2 s is past the 30 allowed.
TEST(TimingRules, readingSpeedFollowsTheLimitSet)
{
    TimingRules rules; // 20 characters a second unless set otherwise
    EXPECT_FALSE(rules.readsTooFast(40, 2000)); // exactly at the limit
    EXPECT_TRUE(rules.readsTooFast(41, 2000));
    EXPECT_TRUE(rules.readsTooFast(1, 0));      // shown for no time
    EXPECT_TRUE(rules.readsTooFast(1, -500));
    EXPECT_FALSE(rules.readsTooFast(0, 0));     // nothing to read
    rules.maximumCharactersPerSecond = 15;
    EXPECT_TRUE(rules.readsTooFast(31, 2000));
    // Tags and line breaks are not read: 30 characters over two seconds.
    EXPECT_FALSE(rules.readsTooFast(subtitleOf("00:00:01,000", "00:00:03,000", "<i>abcdefghijklmno</i>\r\nabcdefghijklmno")));
}

TEST(TimingRules, countsOverlapsOfNeighboursOnly)
{
    // 1 overlaps 2; 2 ends when 3 starts; 3 reaches over 4 into 5, which counts once, against 4.
    const SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:03,000"},
                                                    {"00:00:02,000", "00:00:04,000"},
                                                    {"00:00:04,000", "00:00:09,000"},
                                                    {"00:00:05,000", "00:00:06,000"},
                                                    {"00:00:07,000", "00:00:08,000"}});
    // The two counted pairs are 1 with 2 and 3 with 4; 3 against 5 is not counted because 5 is not
    // next to 3.
    EXPECT_EQ(countOverlaps(document), 2);
    EXPECT_TRUE(TimingRules::overlapsNext(document, 1));
    EXPECT_FALSE(TimingRules::overlapsNext(document, 2));
    EXPECT_FALSE(TimingRules::overlapsNext(document, 5)); // the last has no next
    // An empty document has no neighbouring pairs, so the count is zero.
    EXPECT_EQ(countOverlaps(SubtitleDocument{}), 0);
}
