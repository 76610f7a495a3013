/*
 * Checks ShiftLater and ShiftEarlier over a row range. Each start and end moves by the offset on
 * its own, and moving earlier clamps each time at zero separately. Hours past 24 and 99 are
 * handled. A range with a 0 bound is refused, and a zero offset is Unchanged and silent. A shift
 * that would push any time past Milliseconds::max() fails as a whole with the document untouched,
 * naming the row and the time that overflowed.
 */
#include <gtest/gtest.h>

#include "documents.h"
#include "timing/shift.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// One single-row case: later picks ShiftLater over ShiftEarlier, and before and after are that
// row's start and end text.
struct ShiftCase {
    const char *name;
    bool later;
    Milliseconds offset;
    TimePair before;
    TimePair after;
};

} // namespace

TEST(Shift, movesStartAndEndOfEachRowIndependently)
{
    // "start stops at zero": 1000 − 1500 clamps to 0 while 2000 − 1500 gives 500, so the span
    // shrinks. With 5000 both clamp and the span becomes empty.
    const ShiftCase cases[] = {
        {"later", true, 1500_ms, {"00:00:03,000", "00:00:04,000"}, {"00:00:04,500", "00:00:05,500"}},
        {"earlier restores", false, 1500_ms, {"00:00:04,500", "00:00:05,500"}, {"00:00:03,000", "00:00:04,000"}},
        {"start stops at zero", false, 1500_ms, {"00:00:01,000", "00:00:02,000"}, {"00:00:00,000", "00:00:00,500"}},
        {"both stop at zero", false, 5000_ms, {"00:00:01,000", "00:00:02,000"}, {"00:00:00,000", "00:00:00,000"}},
        {"to the millisecond", true, 1_ms, {"00:00:01,004", "00:00:01,234"}, {"00:00:01,005", "00:00:01,235"}},
        {"hours of 100 and more", true, 1000_ms, {"100:00:00,000", "123:59:59,500"}, {"100:00:01,000", "124:00:00,500"}},
        {"past midnight", true, 1000_ms, {"23:59:59,500", "23:59:59,900"}, {"24:00:00,500", "24:00:00,900"}},
    };
    for (const ShiftCase &c : cases) {
        SubtitleDocument document = makeDocument({c.before});
        // Each case builds a one-row document and shifts range {1,1}.
        const Ran outcome = c.later ? run(ShiftLater(document, {1, 1}, c.offset), document) : run(ShiftEarlier(document, {1, 1}, c.offset), document);
        EXPECT_TRUE(outcome.isApplied()) << c.name;
        EXPECT_TRUE(outcome.messages().empty()) << c.name;
        EXPECT_EQ(spansOf(document).front(), span(c.after)) << c.name;
    }
}

TEST(Shift, earlierStopsEachTimeAtZeroAndLaterMovesOnFromThere)
{
    // 1.0-2.0 s earlier by 1.5 s: the start stops at 0 on its own, the end goes to 0.5 s. Later by
    // 1.5 s then moves both from there, so the subtitle comes back half a second shorter.
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:02,000"}});
    ASSERT_TRUE(run(ShiftEarlier(document, {1, 1}, 1500_ms), document).isApplied());
    EXPECT_EQ(spansOf(document).front(), (TimeSpan{0_ms, 500_ms}));
    ASSERT_TRUE(run(ShiftLater(document, {1, 1}, 1500_ms), document).isApplied());
    EXPECT_EQ(spansOf(document).front(), (TimeSpan{1500_ms, 2000_ms}));
}

TEST(Shift, touchesOnlyTheTimesOfTheRange)
{
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:02,000"},
                                              {"00:00:03,000", "00:00:04,000"},
                                              {"00:00:05,000", "00:00:06,000"},
                                              {"00:00:07,000", "00:00:08,000"}});
    const SubtitleDocument before = document;
    // Range {2,3} moves rows 2 and 3 by 2.5 s (3000 → 5500, 5000 → 7500); rows 1 and 4 must stay
    // equal to the copy.
    ASSERT_TRUE(run(ShiftLater(document, {2, 3}, 2500_ms), document).isApplied());
    EXPECT_EQ(document.subtitle(1), before.subtitle(1));
    EXPECT_EQ(document.subtitle(4), before.subtitle(4));
    EXPECT_EQ(document.subtitle(2), (subtitleOf("00:00:05,500", "00:00:06,500", "text 2")));
    EXPECT_EQ(document.subtitle(3), (subtitleOf("00:00:07,500", "00:00:08,500", "text 3")));
}

TEST(Shift, movesByExactlyTheOffsetAndBackToTheSameTimes)
{
    // Odd millisecond values and a time crossing two hours (01:59:58,507 → 02:00:01,007) check
    // that the shift is exact arithmetic with no rounding, and that shifting back restores every
    // row.
    SubtitleDocument document = makeDocument({{"00:00:04,853", "00:00:06,001"}, {"00:00:07,999", "00:00:09,004"}, {"01:59:58,507", "02:00:01,995"}});
    const SubtitleDocument before = document;
    ASSERT_TRUE(run(ShiftLater(document, {1, 3}, 2500_ms), document).isApplied());
    for (int number = 1; number <= 3; ++number) {
        EXPECT_EQ(document.subtitle(number).start.count(), before.subtitle(number).start.count() + 2500) << number;
        EXPECT_EQ(document.subtitle(number).end.count(), before.subtitle(number).end.count() + 2500) << number;
    }
    ASSERT_TRUE(run(ShiftEarlier(document, {1, 3}, 2500_ms), document).isApplied());
    EXPECT_EQ(document.subtitles(), before.subtitles());
}

TEST(Shift, refusesWithoutRangeAndIgnoresZeroOffset)
{
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:02,000"}});
    const SubtitleDocument before = document;
    // Either bound at 0, including {1,0}, counts as no range and is refused with the same message.
    for (const SubtitleRange range : {SubtitleRange{0, 0}, SubtitleRange{1, 0}, SubtitleRange{0, 1}}) {
        const Ran outcome = run(ShiftEarlier(document, range, 1500_ms), document);
        EXPECT_TRUE(outcome.isRefused());
        EXPECT_EQ(outcome.message(), "You must select title range.");
    }
    // A zero offset does nothing and says nothing, with or without a range.
    for (const SubtitleRange range : {SubtitleRange{0, 0}, SubtitleRange{1, 1}}) {
        const Ran outcome = run(ShiftLater(document, range, 0_ms), document);
        EXPECT_EQ(outcome.kind(), Outcome::Kind::Unchanged);
        EXPECT_TRUE(outcome.messages().empty());
    }
    EXPECT_EQ(document.subtitles(), before.subtitles());
}

TEST(Shift, reachesTheLargestTimeExactlyAndNotAMillisecondPast)
{
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:02,000"},
                                              {"00:00:03,000", "00:00:04,000"},
                                              {"00:00:05,000", "596:31:23,640"}});
    SubtitleDocument reached = document;
    ASSERT_TRUE(run(ShiftLater(reached, {1, 3}, 7_ms), reached).isApplied());
    EXPECT_EQ(reached.subtitle(3).end, Milliseconds::max());

    const SubtitleDocument before = document;
    // All three rows are in range, but the one overflow fails the whole shift. The message names
    // row 3's end and no row changes, not even rows 1 and 2.
    const Ran outcome = run(ShiftLater(document, {1, 3}, 8_ms), document);
    EXPECT_TRUE(outcome.isFailed());
    EXPECT_NE(outcome.message().find("end time of row 3"), std::string::npos) << outcome.message();
    EXPECT_EQ(document.subtitles(), before.subtitles());
}

TEST(Shift, failsWithoutChangeWhenATimeWouldPassTheLargestTime)
{
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:02,000"}, {"596:00:00,000", "596:31:23,000"}});
    const SubtitleDocument before = document;
    // Row 2's start 2145600000 ms and end 2147483000 ms both overflow with an offset just under a
    // day. Row 1 would fit, but the document must stay as it was.
    const Ran outcome = run(ShiftLater(document, {1, 2}, 86399999_ms), document);
    EXPECT_TRUE(outcome.isFailed());
    EXPECT_NE(outcome.message().find("row 2"), std::string::npos) << outcome.message();
    EXPECT_EQ(document.subtitles(), before.subtitles());
}
