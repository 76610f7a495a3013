/*
 * Checks CutTitles and checkCut, which delete a range of rows and shift every later row by D, the
 * end of the range's last row minus the end of the row before it (zero when the range starts at
 * row 1). The cases show a negative D moving later rows later, a start below zero held at zero,
 * and the cut to the last row moving nothing and asking no confirmation. checkCut gives the
 * refusal and the confirmation answer up front. run applies the edit only when the outcome is
 * Applied, so refused and failed cuts leave the document as it was.
 */
#include <gtest/gtest.h>

#include "documents.h"
#include "timing/cut.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// Four one-second rows with gaps of one, one and two seconds between them.
const std::vector<TimePair> kFour = {{"00:00:01,000", "00:00:02,000"},
                                     {"00:00:03,000", "00:00:04,000"},
                                     {"00:00:05,000", "00:00:06,000"},
                                     {"00:00:08,000", "00:00:09,000"}};

// asks is the expected needsConfirmation, and after holds the times expected to remain.
struct CutCase {
    const char *name;
    std::vector<TimePair> before;
    SubtitleRange range;
    bool asks;
    std::vector<TimePair> after;
};

} // namespace

TEST(Cut, removesTheRangeAndClosesTheGap)
{
    // In "first row, next overlaps it", D = 5000 - 0, so row 2 at 3-6 s lands at -2..1 s with its
    // start held at zero, and row 3 moves to 4-5 s. In "previous ends after", D = 4000 - 9000 =
    // -5000, so row 3 moves from 10 s to 15 s.
    const CutCase cases[] = {
        {"middle: D = 6000 - 2000", kFour, {2, 3}, true, {{"00:00:01,000", "00:00:02,000"}, {"00:00:04,000", "00:00:05,000"}}},
        {"from the first: D = 4000 - 0", kFour, {1, 2}, true, {{"00:00:01,000", "00:00:02,000"}, {"00:00:04,000", "00:00:05,000"}}},
        {"to the last: nothing moves", kFour, {3, 4}, false, {{"00:00:01,000", "00:00:02,000"}, {"00:00:03,000", "00:00:04,000"}}},
        {"one row in the middle", kFour, {2, 2}, true,
         {{"00:00:01,000", "00:00:02,000"}, {"00:00:03,000", "00:00:04,000"}, {"00:00:06,000", "00:00:07,000"}}},
        {"first row, next overlaps it",
         {{"00:00:01,000", "00:00:05,000"}, {"00:00:03,000", "00:00:06,000"}, {"00:00:09,000", "00:00:10,000"}},
         {1, 1}, true, {{"00:00:00,000", "00:00:01,000"}, {"00:00:04,000", "00:00:05,000"}}},
        {"previous ends after the cut one: moved later",
         {{"00:00:01,000", "00:00:09,000"}, {"00:00:03,000", "00:00:04,000"}, {"00:00:10,000", "00:00:11,000"}},
         {2, 2}, true, {{"00:00:01,000", "00:00:09,000"}, {"00:00:15,000", "00:00:16,000"}}},
    };
    for (const CutCase &c : cases) {
        SubtitleDocument document = makeDocument(c.before);
        const CutCheck check = checkCut(document, c.range);
        EXPECT_FALSE(check.refusal) << c.name;
        EXPECT_EQ(check.needsConfirmation, c.asks) << c.name;
        EXPECT_TRUE(run(CutTitles(document, c.range), document).isApplied()) << c.name;
        EXPECT_EQ(spansOf(document), spans(c.after)) << c.name;
    }
}

// makeDocument gives row N the text "text N", so after rows 2 and 3 go, the second row must carry
// "text 4".
TEST(Cut, keepsTextsWithTheirRows)
{
    SubtitleDocument document = makeDocument(kFour);
    ASSERT_TRUE(run(CutTitles(document, {2, 3}), document).isApplied());
    EXPECT_EQ(document.subtitle(1).text, "text 1");
    EXPECT_EQ(document.subtitle(2).text, "text 4");
}

TEST(Cut, refusesWithoutRangeOrForTheWholeList)
{
    SubtitleDocument document = makeDocument(kFour);
    const SubtitleDocument before = document;
    struct {
        SubtitleRange range;
        const char *message;
    } const cases[] = {
        {{0, 0}, "    You must select title range.   "},
        {{2, 0}, "    You must select title range.   "},
        {{1, 4}, "    You can`t cut whole subtitle, please select range inside subtitle.    "},
    };
    // A range with a zero end counts as no range, and {1,4} covers all four rows. checkCut and the
    // run must both refuse with the same text, and the document must still equal its copy.
    for (const auto &c : cases) {
        const CutCheck check = checkCut(document, c.range);
        ASSERT_TRUE(check.refusal);
        EXPECT_EQ(Ran(*check.refusal).message(), c.message);
        const Ran outcome = run(CutTitles(document, c.range), document);
        EXPECT_TRUE(outcome.isRefused());
        EXPECT_EQ(outcome.message(), c.message);
    }
    EXPECT_EQ(document.subtitles(), before.subtitles());
}

TEST(Cut, neverMovesATimeBelowZeroWhereverTheRangeBegins)
{
    // Cutting row 3 gives D = 20 s - 2 s = 18 s; row 4 starts only 5 s after row 2's end.
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:02,000"},
                                              {"00:00:03,000", "00:00:04,000"},
                                              {"00:00:05,000", "00:00:20,000"},
                                              {"00:00:07,000", "00:00:19,000"},
                                              {"00:00:30,000", "00:00:31,000"}});
    // Row 4 at 7-19 s lands at -11..1 s and keeps its end with its start held at zero, while row 5
    // moves from 30 s to 12 s.
    ASSERT_TRUE(run(CutTitles(document, {2, 3}), document).isApplied());
    EXPECT_EQ(spansOf(document), spans({{"00:00:01,000", "00:00:02,000"}, {"00:00:00,000", "00:00:01,000"}, {"00:00:12,000", "00:00:13,000"}}));
}

TEST(Cut, changesNothingWhenAMovedTimeWouldPassTheLargestTime)
{
    // Row 1 ends at 596:31:00,000, after the cut rows: the rows after them move that much later.
    std::vector<TimePair> times = kFour;
    times.front().second = "596:31:00,000";
    times.push_back({"00:01:00,000", "00:01:01,000"});
    SubtitleDocument document = makeDocument(times);
    const SubtitleDocument before = document;
    // D = 6000 - 596:31:00,000, so row 4 would reach 596:31:02,000, but row 5 at one minute would
    // start at 596:31:54,000, past the largest time. The whole cut fails and row 4 stays unchanged
    // as well.
    const Ran outcome = run(CutTitles(document, {2, 3}), document);
    EXPECT_TRUE(outcome.isFailed());
    EXPECT_NE(outcome.message().find("start time of row 5"), std::string::npos) << outcome.message();
    EXPECT_EQ(document.subtitles(), before.subtitles());
}
