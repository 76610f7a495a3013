/*
 * Tests AppendJoined, which appends another document's subtitles after a table's last subtitle.
 * Each joined time is moved by the table's last end, and its extras go with it. The call returns
 * how many subtitles it added, and it refuses the whole join, leaving the table as it was, when a
 * moved time would pass the largest time code.
 */
#include <gtest/gtest.h>

#include "core/join.h"
#include "core/srtreader.h"
#include "support/documents.h"

using namespace vorka;
using namespace vorka::testing;

TEST(Join, movesJoinedTimesByTheLastEndAndNumbersByRow)
{
    SubtitleDocument document;
    document.append(subtitleOf("01:10:00,000", "01:10:01,000", "first"));
    document.append(subtitleOf("01:10:05,250", "01:10:07,000", "last"));
    // The second time line carries a position, which parseSrt keeps as that subtitle's extras.
    const SubtitleDocument joined =
        parseSrt("1\n00:00:02,000 --> 00:00:04,500\nA\nB\n\n2\n00:00:02,004 --> 00:00:03,996 X1:1 X2:2 Y1:3 Y2:4\nC\n").document;

    const auto appended = AppendJoined(document, joined);
    ASSERT_TRUE(appended);
    EXPECT_EQ(*appended, 2);
    ASSERT_EQ(document.subtitleCount(), 4);
    // The last end, 01:10:07,000, plus 00:00:02,000 gives 01:10:09,000. The text is expected with
    // CR LF between its lines though the input used LF.
    EXPECT_EQ(document.subtitle(3), (subtitleOf("01:10:09,000", "01:10:11,500", "A\r\nB")));
    // 01:10:07,000 plus 00:00:02,004 is 01:10:09,004: the odd millisecond survives the move.
    EXPECT_EQ(document.subtitle(4), (subtitleOf("01:10:09,004", "01:10:10,996", "C")));
    // The joined file's position travels with its subtitle.
    EXPECT_EQ(document.extras(3), nullptr);
    ASSERT_NE(document.extras(4), nullptr);
    EXPECT_EQ(*document.extras(4), *joined.extras(2));
}

TEST(Join, keepsTheMillisecondAndStartsAtZeroOnAnEmptyTable)
{
    SubtitleDocument document;
    // With no subtitles the offset is zero, so the joined times stay as read.
    const SubtitleDocument joined = parseSrt("1\n00:00:02,004 --> 00:00:03,996\nC\n").document;
    ASSERT_TRUE(AppendJoined(document, joined));
    EXPECT_EQ(document.subtitle(1), (subtitleOf("00:00:02,004", "00:00:03,996", "C")));
}

TEST(Join, readsHoursOfThreeDigits)
{
    SubtitleDocument document;
    document.append(subtitleOf("99:59:00,000", "100:00:00,000", "long film"));
    const SubtitleDocument joined = parseSrt("1\n00:00:01,000 --> 00:00:02,000\nX\n").document;
    ASSERT_TRUE(AppendJoined(document, joined));
    // 100:00:00,000 plus one second must format with three hour digits.
    EXPECT_EQ(formatTimeCode(document.subtitle(2).start), "100:00:01,000");
}

TEST(Join, nothingToJoinOrATimePastTheLargestChangesNothing)
{
    SubtitleDocument document;
    document.append(subtitleOf("00:00:01,000", "596:31:00,000", "x"));
    const SubtitleDocument before = document;
    // An empty document to join adds nothing and still succeeds.
    EXPECT_EQ(*AppendJoined(document, SubtitleDocument{}), 0);

    // The joined subtitle's end, 30 s after the last end, would pass 596:31:23,647.
    const SubtitleDocument joined = parseSrt("1\n00:00:01,000 --> 00:00:30,000\nX\n").document;
    // 596:31:00,000 plus 30 s is 596:31:30,000, past 596:31:23,647. The error names the joined
    // subtitle, and the table must be unchanged, as the join is all or nothing.
    const auto failed = AppendJoined(document, joined);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("subtitle 1"), std::string::npos);
    EXPECT_EQ(document.subtitles(), before.subtitles());
}
