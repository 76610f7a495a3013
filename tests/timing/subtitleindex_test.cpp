/*
 * Checks SubtitleIndex::rowAt, which after rebuild maps a time to the 1-based row on show or 0
 * when none is. A row shows from its start up to but not including its end. Where spans overlap,
 * the latest start wins and equal starts go to the lower row. Rows whose end is not after their
 * start are left out of the index. Each rebuild replaces whatever the index held before.
 */
#include <gtest/gtest.h>

#include "documents.h"
#include "timing/subtitleindex.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// Takes a raw ms count through Milliseconds::checked and dereferences the result; the cases
// include -5000, which it accepts.
int rowAt(const SubtitleIndex &index, std::int64_t ms)
{
    return index.rowAt(*Milliseconds::checked(ms));
}

} // namespace

TEST(SubtitleIndex, findsTheSubtitleWhoseSpanHoldsTheTime)
{
    SubtitleIndex index;
    index.rebuild(makeDocument({{"00:00:01,000", "00:00:02,000"},
                                {"00:00:03,000", "00:00:20,000"},  // long: seeks land inside it
                                {"00:00:20,000", "00:00:21,500"},  // starts where 2 ends
                                {"00:01:00,000", "00:01:01,000"}}));
    const struct {
        std::int64_t ms;
        int row;
    } cases[] = {
        {0, 0},     {999, 0},   {1000, 1},  {1999, 1},  {2000, 0}, // end is not on show
        {3000, 2},  {11234, 2}, {19999, 2}, {20000, 3}, {21499, 3},
        {21500, 0}, {59999, 0}, {60500, 4}, {61000, 0}, {-5000, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rowAt(index, c.ms), c.row) << c.ms << " ms";
}

TEST(SubtitleIndex, overlapsShowTheLatestStartAndReachBackToLongSpans)
{
    SubtitleIndex index;
    index.rebuild(makeDocument({{"00:00:00,000", "00:10:00,000"},  // a note over everything
                                {"00:00:05,000", "00:00:06,000"},
                                {"00:00:05,000", "00:00:07,000"},  // same start as row 2
                                {"00:00:08,000", "00:00:09,000"},
                                {"00:00:08,500", "00:00:08,800"}}));
    // Rows 1, 2 and 3 all cover 5500; rows 2 and 3 share the latest start, so the lower row 2
    // wins. At 7500 rows 2 and 3 have ended, and the lookup must reach back to row 1, which began
    // long before.
    EXPECT_EQ(rowAt(index, 5500), 2);  // equal starts: the lower row
    EXPECT_EQ(rowAt(index, 6500), 3);  // row 2 has ended
    EXPECT_EQ(rowAt(index, 7500), 1);  // back to the long one
    EXPECT_EQ(rowAt(index, 8600), 5);  // nested: the one that started last
    EXPECT_EQ(rowAt(index, 8900), 4);
    EXPECT_EQ(rowAt(index, 500000), 1);
    // 600000 is row 1's end, so nothing shows.
    EXPECT_EQ(rowAt(index, 600000), 0);
}

TEST(SubtitleIndex, rowsOutOfTimeOrderAndEmptySpans)
{
    SubtitleIndex index;
    index.rebuild(makeDocument({{"00:00:09,000", "00:00:10,000"},
                                {"00:00:01,000", "00:00:02,000"},
                                {"00:00:05,000", "00:00:05,000"},  // shown for no time at all
                                {"00:00:04,000", "00:00:03,000"},  // ends before it starts
                                {"00:00:06,000", "00:00:00,000"}}));
    // Only rows 1 and 2 are kept. Row 3 has zero length, and rows 4 and 5 end before they start,
    // so 3500 and 6500 find nothing.
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(rowAt(index, 9500), 1);
    EXPECT_EQ(rowAt(index, 1500), 2);
    EXPECT_EQ(rowAt(index, 3500), 0);
    EXPECT_EQ(rowAt(index, 6500), 0);
}

TEST(SubtitleIndex, rebuildForgetsTheOldDocument)
{
    SubtitleIndex index;
    index.rebuild(makeDocument({{"00:00:01,000", "00:00:02,000"}}));
    index.rebuild(makeDocument({{"00:00:05,000", "00:00:06,000"}}));
    // The first document's row no longer answers at 1500.
    EXPECT_EQ(rowAt(index, 1500), 0);
    EXPECT_EQ(rowAt(index, 5500), 1);
    index.rebuild(SubtitleDocument{});
    EXPECT_EQ(rowAt(index, 5500), 0);
}
