/*
 * Checks how sync segments rewrite subtitle times. applySegments changes the document in place and
 * returns a message only when it fails, segmentsEdit builds an edit that can be applied and
 * reverted without touching the document first, and documentSpans reads the times back. Each
 * segment names a first and a last row counted from zero, a shift in milliseconds, a ratio applied
 * before the shift, and a confidence. Rows that no segment covers keep their times.
 */
#include <gtest/gtest.h>

#include "support/documents.h"
#include "sync/documentsync.h"

namespace vorka::sync {
namespace {

using vorka::testing::makeDocument;
using vorka::testing::timesOf;

TEST(ApplySegments, eachSegmentScalesThenMovesItsOwnRowsAndTimesStopAtZero)
{
    SubtitleDocument document = makeDocument({{"00:00:10,000", "00:00:12,000"},
                                              {"00:01:00,000", "00:01:02,500"},
                                              {"00:02:00,000", "00:02:01,000"},
                                              {"00:00:01,000", "00:00:03,000"}});
    // Rows 0 and 1 only shift, so 10 s less 1.5 s gives 8.5 s. Row 3's start of 1 s would become
    // −1 s and is held at zero, while its end of 3 s becomes 1 s.
    const std::vector<SyncSegment> segments = {
        {0, 1, Milliseconds{-1500}, {1, 1}, 0.9},
        {2, 2, Milliseconds{250}, {25, 24}, 0.9}, // 120 s x 25/24 = 125 s, 121 s x 25/24 = 126.0417 s
        {3, 3, Milliseconds{-2000}, {1, 1}, 0.9},
    };
    // An empty result means success; a filled one holds the text of what went wrong.
    ASSERT_FALSE(applySegments(document, segments));
    EXPECT_EQ(timesOf(document), (std::vector<vorka::testing::TimePair>{{"00:00:08,500", "00:00:10,500"},
                                                                       {"00:00:58,500", "00:01:01,000"},
                                                                       {"00:02:05,250", "00:02:06,292"},
                                                                       {"00:00:00,000", "00:00:01,000"}}));
}

TEST(ApplySegments, aTimePastTheLargestChangesNothingAndNamesItsRow)
{
    // The last end is 2,147,483,000 ms, so a 1 s shift carries it past 2^31 − 1 ms.
    SubtitleDocument document = makeDocument({{"00:00:10,000", "00:00:12,000"}, {"00:00:20,000", "596:31:23,000"}});
    const SubtitleDocument before = document;
    const auto problem = applySegments(document, {{0, 0, Milliseconds{1000}, {1, 1}, 1.0}, {1, 1, Milliseconds{1000}, {1, 1}, 1.0}});
    ASSERT_TRUE(problem);
    // The message counts rows from one, so index 1 is named row 2. The first row, which would fit,
    // is left unchanged as well, because the whole change is refused.
    EXPECT_NE(problem->find("row 2"), std::string::npos) << *problem;
    EXPECT_EQ(timesOf(document), timesOf(before));
}

TEST(SegmentsEdit, leavesTheDocumentAloneUntilAppliedAndRevertsExactly)
{
    SubtitleDocument document = makeDocument({{"00:00:10,000", "00:00:12,000"},
                                              {"00:00:20,000", "00:00:21,000"},
                                              {"00:00:30,000", "00:00:31,000"},
                                              {"00:02:00,000", "00:02:01,000"}});
    const SubtitleDocument before = document;
    // Row 3's segment was left out, as an unticked one is.
    auto edit = segmentsEdit(document, {{0, 1, Milliseconds{2000}, {1, 1}, 0.9}, {3, 3, Milliseconds{0}, {25, 24}, 0.9}});
    ASSERT_TRUE(edit) << edit.error();
    // Building the edit leaves every time as it was; only apply writes them, and revert must
    // restore each one exactly.
    EXPECT_EQ(timesOf(document), timesOf(before));
    (*edit)->apply(document);
    // Row 2 keeps its times. Row 3 is only scaled: 120 s and 121 s x 25/24 give 125 s and 126.0417
    // s, kept to the millisecond.
    EXPECT_EQ(timesOf(document), (std::vector<vorka::testing::TimePair>{{"00:00:12,000", "00:00:14,000"},
                                                                       {"00:00:22,000", "00:00:23,000"},
                                                                       {"00:00:30,000", "00:00:31,000"},
                                                                       {"00:02:05,000", "00:02:06,042"}}));
    (*edit)->revert(document);
    EXPECT_EQ(timesOf(document), timesOf(before));

    // No shift and a 1:1 ratio change no time, so the edit holds nothing.
    const auto unchanged = segmentsEdit(document, {{0, 3, Milliseconds{0}, {1, 1}, 1.0}});
    ASSERT_TRUE(unchanged);
    EXPECT_TRUE((*unchanged)->isEmpty());
    // Both segments claim row 2, and the edit is refused with a message about overlap.
    const auto overlapping = segmentsEdit(document, {{0, 2, Milliseconds{0}, {1, 1}, 1.0}, {2, 3, Milliseconds{0}, {1, 1}, 1.0}});
    ASSERT_FALSE(overlapping);
    EXPECT_NE(overlapping.error().find("overlap"), std::string::npos);
}

TEST(ApplySegments, roundsEachTimeToTheNearestMillisecondHalvesAwayFromZero)
{
    // x 25/24: 1020 ms is 1062.5 and 1044 ms is 1087.5, both rounded up; 1001 ms is 1042.7.
    SubtitleDocument document = makeDocument({{"00:00:01,020", "00:00:01,044"}, {"00:00:01,001", "00:00:02,000"}});
    ASSERT_FALSE(applySegments(document, {{0, 1, Milliseconds{0}, {25, 24}, 1.0}}));
    // subtitle() counts rows from one.
    EXPECT_EQ(document.subtitle(1).start, Milliseconds{1063});
    EXPECT_EQ(document.subtitle(1).end, Milliseconds{1088});
    EXPECT_EQ(document.subtitle(2).start, Milliseconds{1043});
}

TEST(DocumentSpans, readsEveryRowInOrder)
{
    // Spans follow row order, not time order: the second row starts first yet stays at index 1.
    const auto spans = documentSpans(makeDocument({{"00:00:01,500", "00:00:02,000"}, {"00:00:00,250", "00:00:00,900"}}));
    ASSERT_TRUE(spans);
    ASSERT_EQ(spans->size(), 2u);
    EXPECT_EQ((*spans)[1].start, Milliseconds{250});
    EXPECT_EQ((*spans)[0].end, Milliseconds{2000});
}

} // namespace
} // namespace vorka::sync
