// The status bar's sentence for what each command did, from the operations' real outcomes.
#include <gtest/gtest.h>

#include "documents.h"
#include "messages/outcometext.h"
#include "timing/cut.h"
#include "timing/fixoverlaps.h"
#include "timing/replace.h"
#include "timing/shift.h"
#include "timing/stretch.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// Three subtitles; the second runs into the third.
SubtitleDocument threeSubtitles()
{
    return makeDocument({{"00:00:01,000", "00:00:02,000"},
                         {"00:00:03,000", "00:00:05,500"},
                         {"00:00:05,000", "00:00:06,000"}});
}

} // namespace

// Each case runs the real command on the same document and passes its outcome, the subtitle count
// and the amount to outcomeSummary. Commands that take no amount pass 0 ms.
TEST(OutcomeSummary, saysWhatEachCommandDid)
{
    // The document is const, so every command here only reads it and each case sees the same three
    // subtitles.
    const SubtitleDocument document = threeSubtitles();
    const SubtitleRange all{1, 3};
    // Subtitle 2 ends at 5,500 while subtitle 3 starts at 5,000, which is the one overlap
    // reported. Each text from makeDocument holds "text" once, so replacing it in all three gives
    // 3.
    const struct {
        const char *name;
        TimingResult result;
        long long subtitles;
        Milliseconds amount;
        std::string expected;
    } cases[] = {
        {"later", ShiftLater(document, all, 2500_ms), 3, 2500_ms, "Shifted 3 subtitles by +00:00:02,500"},
        {"earlier", ShiftEarlier(document, {2, 2}, 500_ms), 1, 500_ms, "Shifted 1 subtitle by -00:00:00,500"},
        {"stretch", StretchRange(document, all, 1000_ms), 3, 1000_ms, "Stretched 3 subtitles by 00:00:01,000"},
        {"shrink", ShrinkRange(document, all, 1000_ms), 3, 1000_ms, "Shrank 3 subtitles by 00:00:01,000"},
        {"cut", CutTitles(document, {1, 2}), 2, 0_ms, "Cut 2 subtitles"},
        {"fix overlaps", FixOverlaps(document, all), 3, 0_ms, "Fixed 1 overlap and 0 short subtitles"},
        {"replace", ZamjeniString(document, all, "text", "line"), 3, 0_ms, "3 replacements"},
        // "t" twice in each text: occurrences are counted, not subtitles.
        {"replace twice", ZamjeniString(document, {2, 3}, "t", "T"), 2, 0_ms, "4 replacements"},
        {"replace once", ZamjeniString(document, {1, 1}, "1", "one"), 1, 0_ms, "1 replacement"},
        {"no match", ZamjeniString(document, all, "absent", "line"), 3, 0_ms, "Nothing to replace"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(outcomeSummary(c.result.outcome, c.subtitles, c.amount), c.expected) << c.name;
}

TEST(OutcomeSummary, leavesRefusalsAndFailuresToTheirMessages)
{
    const SubtitleDocument document = threeSubtitles();
    // No range, and a range that is the whole list, which cannot be cut.
    EXPECT_EQ(outcomeSummary(ShiftLater(document, {0, 0}, 1000_ms).outcome, 0, 1000_ms), "");
    // Cutting every subtitle is refused, and a refusal gets no summary: its own message says why.
    EXPECT_EQ(outcomeSummary(CutTitles(document, {1, 3}).outcome, 3, 0_ms), "");
    const TimingResult clean = FixOverlaps(makeDocument({{"00:00:01,000", "00:00:02,000"}}), {1, 1});
    // Nothing to fix is not a refusal, so it gets a sentence of its own.
    EXPECT_EQ(outcomeSummary(clean.outcome, 1, 0_ms), "No overlaps or short subtitles to fix");
}
