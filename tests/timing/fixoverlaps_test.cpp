/*
 * Checks FixOverlaps over a row range. An end past the next row's start is set to that start,
 * unless the next row starts earlier. A short span is lengthened by the rules' shortSpanRepair
 * (700 ms by default), but never past the next start, even one outside the range. An end before
 * its own start becomes the start plus one second. The last row of the list is repaired even when
 * the range leaves it out. Each run reports both counts in a message ending in CRLF, and a refusal
 * or a time past the largest leaves the document untouched.
 */
#include <gtest/gtest.h>

#include "documents.h"
#include "timing/fixoverlaps.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// message is the whole expected report, CRLF included.
struct FixCase {
    const char *name;
    std::vector<TimePair> before;
    SubtitleRange range;
    std::vector<TimePair> after;
    const char *message;
};

} // namespace

TEST(FixOverlaps, repairsOverlapsAndShortSpans)
{
    // A 200 ms span from 10,000 grows to 10,900, while the 2 s row stays. With the range {1,1},
    // row 3 lies outside it but ends at 59 s before its 60 s start, so it becomes 60-61 s and is
    // counted as an overlap. When the next row starts at 5 s, before row 1, the end still grows to
    // 10,900.
    const FixCase cases[] = {
        {"overlap copies the next start",
         {{"00:00:01,000", "00:00:03,500"}, {"00:00:03,000", "00:00:05,000"}, {"00:00:06,000", "00:00:08,000"}},
         {1, 3},
         {{"00:00:01,000", "00:00:03,000"}, {"00:00:03,000", "00:00:05,000"}, {"00:00:06,000", "00:00:08,000"}},
         "1 overlaps and 0 spans fixed.\r\n"},
        {"short span grows by 700 ms",
         {{"00:00:10,000", "00:00:10,200"}, {"00:00:20,000", "00:00:22,000"}},
         {1, 2},
         {{"00:00:10,000", "00:00:10,900"}, {"00:00:20,000", "00:00:22,000"}},
         "0 overlaps and 1 spans fixed.\r\n"},
        {"single-row range: last of the range lengthened, last of the list repaired",
         {{"00:00:10,000", "00:00:10,200"}, {"00:00:20,000", "00:00:22,000"}, {"00:01:00,000", "00:00:59,000"}},
         {1, 1},
         {{"00:00:10,000", "00:00:10,900"}, {"00:00:20,000", "00:00:22,000"}, {"00:01:00,000", "00:01:01,000"}},
         "1 overlaps and 1 spans fixed.\r\n"},
        {"last subtitle ending before its start",
         {{"00:00:10,000", "00:00:12,000"}, {"00:01:00,000", "00:00:59,000"}},
         {1, 2},
         {{"00:00:10,000", "00:00:12,000"}, {"00:01:00,000", "00:01:01,000"}},
         "1 overlaps and 0 spans fixed.\r\n"},
        {"a short last row of the list",
         {{"00:00:10,000", "00:00:12,000"}, {"00:00:20,000", "00:00:20,100"}},
         {1, 2},
         {{"00:00:10,000", "00:00:12,000"}, {"00:00:20,000", "00:00:20,800"}},
         "0 overlaps and 1 spans fixed.\r\n"},
        {"a later row that starts earlier is not a limit",
         {{"00:00:10,000", "00:00:10,200"}, {"00:00:05,000", "00:00:06,000"}},
         {1, 2},
         {{"00:00:10,000", "00:00:10,900"}, {"00:00:05,000", "00:00:06,000"}},
         "1 overlaps and 1 spans fixed.\r\n"},
    };
    // Each case starts from a fresh document, and both the report and every time are compared.
    for (const FixCase &c : cases) {
        SubtitleDocument document = makeDocument(c.before);
        const Ran outcome = run(FixOverlaps(document, c.range), document);
        EXPECT_TRUE(outcome.isApplied()) << c.name;
        EXPECT_EQ(outcome.message(), c.message) << c.name;
        EXPECT_EQ(spansOf(document), spans(c.after)) << c.name;
    }
}

TEST(FixOverlaps, lengthensByTheRulesRepairSpan)
{
    TimingRules rules;
    rules.shortSpanRepair = 1500_ms;
    SubtitleDocument document = makeDocument({{"00:00:10,000", "00:00:11,200"}, {"00:00:20,000", "00:00:22,000"}});
    const Ran outcome = run(FixOverlaps(document, {1, 2}, rules), document);
    EXPECT_EQ(outcome.message(), "0 overlaps and 1 spans fixed.\r\n");
    // The 1200 ms span grows by the 1500 ms rule, from 11,200 to 12,700.
    EXPECT_EQ(document.subtitle(1).end, at("00:00:12,700"));
    EXPECT_EQ(document.subtitle(2).end, at("00:00:22,000")); // 2 s is long enough
}

TEST(FixOverlaps, lengtheningStopsAtTheNextStart)
{
    // 3,500 passes the next start at 3,205, so the end becomes 3,205 and counts only as an
    // overlap. 10,200 + 700 would pass 10,555, so the end stops there. With the range {1,1}, row 2
    // lies outside it but still caps the end at 10,500.
    const FixCase cases[] = {
        // Overlapping and short: the repaired end stays at the next start and is no span.
        {"overlapping and short",
         {{"00:00:03,000", "00:00:03,500"}, {"00:00:03,205", "00:00:05,000"}},
         {1, 2},
         {{"00:00:03,000", "00:00:03,205"}, {"00:00:03,205", "00:00:05,000"}},
         "1 overlaps and 0 spans fixed.\r\n"},
        {"short with the next start near",
         {{"00:00:10,000", "00:00:10,200"}, {"00:00:10,555", "00:00:12,000"}},
         {1, 2},
         {{"00:00:10,000", "00:00:10,555"}, {"00:00:10,555", "00:00:12,000"}},
         "0 overlaps and 1 spans fixed.\r\n"},
        {"last of the range, next outside it",
         {{"00:00:10,000", "00:00:10,200"}, {"00:00:10,500", "00:00:12,000"}},
         {1, 1},
         {{"00:00:10,000", "00:00:10,500"}, {"00:00:10,500", "00:00:12,000"}},
         "0 overlaps and 1 spans fixed.\r\n"},
    };
    for (const FixCase &c : cases) {
        SubtitleDocument document = makeDocument(c.before);
        const Ran outcome = run(FixOverlaps(document, c.range), document);
        EXPECT_TRUE(outcome.isApplied()) << c.name;
        EXPECT_EQ(outcome.message(), c.message) << c.name;
        EXPECT_EQ(spansOf(document), spans(c.after)) << c.name;
    }
}

TEST(FixOverlaps, leavesTouchingSubtitlesAlone)
{
    // Equal times are no overlap, and a short subtitle that already touches the next one
    // cannot grow, so nothing is fixed.
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:03,000"}, {"00:00:03,000", "00:00:03,200"}, {"00:00:03,200", "00:00:05,000"}});
    const SubtitleDocument before = document;
    const Ran outcome = run(FixOverlaps(document, {1, 3}), document);
    // Nothing was fixed, so the kind is Unchanged, yet the count message is still given.
    EXPECT_EQ(outcome.kind(), Outcome::Kind::Unchanged);
    EXPECT_EQ(outcome.message(), "0 overlaps and 0 spans fixed.\r\n");
    EXPECT_EQ(document.subtitles(), before.subtitles());
}

TEST(FixOverlaps, refusesWithoutRangeAndChangesNothingOnATimePastTheLargest)
{
    // The last subtitle ends before it starts; its repaired end would pass 596:31:23,647.
    SubtitleDocument document =
        makeDocument({{"00:00:01,000", "00:00:03,500"}, {"00:00:03,000", "00:00:05,000"}, {"596:31:23,000", "00:00:00,000"}});
    const SubtitleDocument before = document;
    const Ran refused = run(FixOverlaps(document, {2, 0}), document);
    EXPECT_TRUE(refused.isRefused());
    EXPECT_EQ(refused.message(), "Please select title range.");

    // Row 3 lies outside the range but is the last of the list, which the run also repairs.
    const Ran failed = run(FixOverlaps(document, {1, 2}), document);
    EXPECT_TRUE(failed.isFailed());
    EXPECT_NE(failed.message().find("end time of row 3"), std::string::npos) << failed.message();
    EXPECT_EQ(document.subtitles(), before.subtitles());
}
