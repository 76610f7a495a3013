/*
 * Checks SubtitleSpans::rowsWithin, which lists every row whose span touches the closed stretch
 * from to to. Rows come in start order, with equal starts kept in row order. Zero-length rows
 * count, unlike in SubtitleIndex. latestEnd gives the greatest end among all rows, or a default
 * Milliseconds for an empty document.
 */
#include <gtest/gtest.h>

#include "documents.h"
#include "timing/subtitlespans.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// Collects the rows for one stretch into a new vector, taking raw ms through
// Milliseconds::checked.
std::vector<int> within(const SubtitleSpans &spans, std::int64_t from, std::int64_t to)
{
    std::vector<int> rows;
    spans.rowsWithin(*Milliseconds::checked(from), *Milliseconds::checked(to), rows);
    return rows;
}

} // namespace

TEST(SubtitleSpans, findsEverySubtitleThatReachesIntoAStretch)
{
    SubtitleSpans spans;
    spans.rebuild(makeDocument({{"00:00:01,000", "00:00:02,000"},
                                {"00:00:00,500", "00:05:00,000"}, // long, and out of order
                                {"00:00:04,000", "00:00:04,000"}, // no length: still drawn
                                {"00:00:06,000", "00:00:07,000"},
                                {"00:00:03,000", "00:00:03,500"}}));
    const struct {
        std::int64_t from;
        std::int64_t to;
        std::vector<int> rows;
    } cases[] = {
        {0, 400, {}},
        {0, 1000, {2, 1}},          // by start; a start on the bound counts
        {2000, 2999, {2, 1}},       // an end on the bound counts
        {2001, 2999, {2}},          // the long one alone
        {3600, 4000, {2, 3}},
        {4001, 5999, {2}},
        {5000, 9000, {2, 4}},
        {300001, 400000, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(within(spans, c.from, c.to), c.rows) << c.from << ".." << c.to;
    EXPECT_EQ(spans.latestEnd(), *Milliseconds::checked(300000));
}

TEST(SubtitleSpans, equalStartsStayInRowOrderAndAnEmptyDocumentHasNone)
{
    SubtitleSpans spans;
    spans.rebuild(makeDocument({{"00:00:05,000", "00:00:06,000"},
                                {"00:00:01,000", "00:00:02,000"},
                                {"00:00:05,000", "00:00:05,500"}}));
    // Rows 1 and 3 both start at 5000 and keep row order after row 2.
    EXPECT_EQ(within(spans, 0, 10000), (std::vector<int>{2, 1, 3}));
    spans.rebuild(SubtitleDocument{});
    EXPECT_TRUE(within(spans, 0, 10000).empty());
    EXPECT_EQ(spans.latestEnd(), Milliseconds{});
}
