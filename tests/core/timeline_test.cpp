/*
 * Tests readTimeLine, which reads the start and end of an SRT time line into milliseconds and
 * marks whether the line is already in the regular stored form.
 */
#include <gtest/gtest.h>

#include "core/timeline.h"

using namespace vorka;

TEST(TimeLine, readsMillisecondsAndTellsStoredFormFromRepaired)
{
    // Only a line already in the regular form counts as standard; a one-digit hour, a short
    // fraction, a dot, missing milliseconds, a colon before them, an out-of-range field or a
    // zero-padded three-digit hour each make it false, while text after the end time does not.
    const struct {
        const char *line;
        long long startMs;
        long long endMs;
        bool standard;
    } cases[] = {
        {"00:00:01,234 --> 00:00:02,999", 1234, 2999, true},
        {"01:10:05,250 --> 01:10:07,000 X1:10 Y1:20", 4205250, 4207000, true},
        {"123:59:59,999 --> 596:31:23,647", 446399999, 2147483647, true},
        {"1:02:03,4 --> 123:00:00,000", 3723400, 442800000, false},
        {"  00:00:01.250   -->00:00:02.5", 1250, 2500, false},
        {"00:00:01 --> 00:00:02", 1000, 2000, false},
        {"00:00:01:500 --> 00:00:02:000", 1500, 2000, false},
        // Fields out of their range read as the time they add up to, stored in its regular form.
        {"00:75:00,000 --> 00:00:61,000", 4500000, 61000, false},
        {"012:00:00,000 --> 12:00:00,000", 43200000, 43200000, false},
        {"00:00:01,000 --> 00:60:00,000", 1000, 3600000, false},
        {"100:00:00,000 --> 100:60:01,000", 360000000, 363601000, false},
        // Digits past the thousandths are passed over.
        {"00:00:01,000 --> 00:00:02,0009", 1000, 2000, false},
    };
    for (const auto &c : cases) {
        const auto timeLine = readTimeLine(c.line);
        ASSERT_TRUE(timeLine) << c.line;
        EXPECT_EQ(timeLine->start.count(), c.startMs) << c.line;
        EXPECT_EQ(timeLine->end.count(), c.endMs) << c.line;
        EXPECT_EQ(timeLine->standard, c.standard) << c.line;
    }
}

TEST(TimeLine, rejectsWhatIsNoTimeLine)
{
    // Refused: an arrow with one dash, a missing or partial time, text instead of times, and any
    // time past 596:31:23,647, the largest count that fits in 32 bits.
    for (const char *line : {"", "1", "00:00:01,000 -> 00:00:02,000", "00:00:01,000 --> ", "00:00:01,000",
                             "596:31:23,648 --> 00:00:01,000", "00:00:01,000 --> 9999999:00:00,000", "hello --> world"}) {
        EXPECT_FALSE(readTimeLine(line)) << line;
    }
}
