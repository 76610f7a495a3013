/*
 * Tests the timing quality checker, the rules it checks against, and the text forms of both.
 * checkQuality reports each finding as a subtitle number, a rule, a measured value and a limit.
 * checkSubtitle checks one row, so a list of findings can be updated row by row. Presets and rules
 * files both turn into TimingRules, and rule keys and finding texts turn rules into words and
 * back.
 */
#include <gtest/gtest.h>

#include "messages/qualitytext.h"
#include "support/documents.h"
#include "timing/quality.h"
#include "timing/qualityrules.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// Small limits so short texts break them: at most 10 characters a line and 10 a second, gaps of at
// least 100 ms, and gaps under 500 ms to be chained.
TimingRules strictRules()
{
    TimingRules rules;
    rules.minimumDuration = 1000_ms;
    rules.maximumDuration = 5000_ms;
    rules.minimumGap = 100_ms;
    rules.chainingGap = 500_ms;
    rules.maximumCharactersPerSecond = 10;
    rules.maximumCharactersPerLine = 10;
    rules.maximumLines = 2;
    return rules;
}

} // namespace

TEST(Quality, eachRuleFindsWhatBreaksItAndNothingElse)
{
    struct Case {
        const char *name;
        std::vector<Subtitle> subtitles;
        std::vector<QualityFinding> expected;
    };
    // A gap belongs to the earlier subtitle, so an overlap is reported on subtitle 1 with its
    // length and a limit of 0. A gap of exactly 100 or 500 ms breaks nothing. Reading speed is
    // kept in tenths of a character a second: 11 characters in 1 s is 110 against a limit of 100.
    const Case cases[] = {
        {"clean", {{1000_ms, 3000_ms, "Hello"}, {3100_ms, 5000_ms, "There"}}, {}},
        {"overlap is not also a small gap",
         {{1000_ms, 3200_ms, "Hello"}, {3000_ms, 5000_ms, "There"}},
         {{1, QualityRule::Overlap, 200, 0}}},
        {"gap under the minimum",
         {{1000_ms, 3000_ms, "Hello"}, {3050_ms, 5000_ms, "There"}},
         {{1, QualityRule::TooClose, 50, 100}}},
        {"a gap to chain, above the minimum and under the chaining gap; at either edge none",
         {{1000_ms, 3000_ms, "Hello"}, {3400_ms, 5000_ms, "There"}, {5500_ms, 7000_ms, "You"}, {7100_ms, 9000_ms, "Me"}},
         {{1, QualityRule::Unchained, 400, 500}}},
        {"too short and too long",
         {{1000_ms, 1400_ms, "Hi"}, {2000_ms, 9000_ms, "Long"}},
         {{1, QualityRule::TooShort, 400, 1000}, {2, QualityRule::TooLong, 7000, 5000}}},
        // Tags and line breaks are not read: "<i>Hello</i>\r\nthere" is 10 characters.
        {"reading speed counts as the CPS column does",
         {{0_ms, 1000_ms, "<i>Hello</i>\r\nthere"}, {2000_ms, 3000_ms, "<i>Hello</i>\r\nthere!"}},
         {{2, QualityRule::ReadsTooFast, 110, 100}}},
        {"text shown for no time at all",
         {{1000_ms, 1000_ms, "x"}},
         {{1, QualityRule::TooShort, 0, 1000}, {1, QualityRule::ReadsTooFast, Milliseconds::kMaxCount, 100}}},
        {"a long line and too many lines, tags not counted",
         {{0_ms, 4000_ms, "{\\an8}abcdefghijk"}, {5000_ms, 9000_ms, "a\r\nb\r\nc"}},
         {{1, QualityRule::LineTooLong, 11, 10}, {2, QualityRule::TooManyLines, 3, 2}}},
        {"the last subtitle has no next one to overlap", {{1000_ms, 3000_ms, "Hello"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkQuality(documentOf(c.subtitles), strictRules()), c.expected);
    }
}

// An edit of subtitle n changes the findings of n - 1 and n only, which is what lets a list of
// findings be kept up to date row by row.
TEST(Quality, checkingTheEditedRowAndTheOneBeforeIsEnough)
{
    // Moving subtitle 3 to 4550 ms leaves 50 ms after subtitle 2, which is a finding on row 2, and
    // its longer text breaks the line limit on row 3. Rows 1 and 4 keep their findings.
    SubtitleDocument document = documentOf(
        {{0_ms, 2000_ms, "One"}, {2500_ms, 4500_ms, "Two"}, {5000_ms, 7000_ms, "Three"}, {7500_ms, 9000_ms, "Four"}});
    const TimingRules rules = strictRules();
    document.subtitle(3).start = 4550_ms; // now 50 ms after subtitle 2
    document.subtitle(3).text = "Three, and more words"; // and a line too long
    std::vector<QualityFinding> rows;
    // checkSubtitle appends one row's findings to rows, so checking rows 2 and 3 in order must
    // give the whole checker's list.
    for (int number : {2, 3})
        checkSubtitle(document, number, rules, rows);
    EXPECT_EQ(rows, checkQuality(document, rules));
}

TEST(QualityRules, presetsAndRulesFilesRoundTrip)
{
    ASSERT_GE(qualityPresets().size(), 4u);
    // The default preset equals a default-built TimingRules, and an unknown name gives no preset.
    EXPECT_EQ(qualityPreset("default"), TimingRules{});
    EXPECT_FALSE(qualityPreset("nonsense"));
    for (const QualityPreset &preset : qualityPresets()) {
        SCOPED_TRACE(preset.name);
        const auto read = parseRules(rulesText(preset.rules));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, preset.rules);
    }
    // A preset first, then single limits over it; comments and blanks ignored.
    const auto read = parseRules("# house style\npreset = broadcast\n\nmaximum-lines = 3  # songs\r\n");
    ASSERT_TRUE(read);
    TimingRules expected = *qualityPreset("broadcast");
    expected.maximumLines = 3;
    EXPECT_EQ(*read, expected);
}

TEST(QualityRules, aGapInFramesFollowsTheFilmsFrameRate)
{
    struct Case {
        const char *preset;
        double frameRate;
        std::int64_t gap;
    };
    // At 25 fps streaming's 80 ms is two 40 ms frames, and at 23.976 two frames of 41.7 ms round
    // to 83. Broadcast at 30 fps is three frames, 100 ms. A rate of 0 still gives each preset a
    // gap, and the default preset has none.
    const Case cases[] = {
        {"streaming", 25, 80}, {"streaming", 23.976, 83}, {"streaming", 0, 83},
        {"broadcast", 30, 100}, {"broadcast", 0, 120}, {"default", 25, 0},
    };
    for (const Case &c : cases) {
        const QualityPreset *preset = nullptr;
        for (const QualityPreset &known : qualityPresets())
            if (std::string_view(known.name) == c.preset)
                preset = &known;
        ASSERT_NE(preset, nullptr) << c.preset;
        const TimingRules rules = presetRules(*preset, c.frameRate);
        EXPECT_EQ(rules.minimumGap.count(), c.gap) << c.preset << " at " << c.frameRate;
        TimingRules others = rules;
        others.minimumGap = preset->rules.minimumGap;
        EXPECT_EQ(others, preset->rules) << "only the gap follows the frame rate";
    }
}

TEST(QualityRules, aBadRulesFileSaysWhereAndWhy)
{
    struct Case {
        const char *text;
        RulesFileError error;
        const char *said;
    };
    // An error holds its kind, the line number counted from 1 with blank lines included, and the
    // key or preset name at fault. A line limit of zero and a gap too large to hold are both bad
    // values.
    const Case cases[] = {
        {"maximum-lines = 2\nmax-cps = 17\n", {RulesFileError::UnknownKey, 2, "max-cps"}, "line 2: unknown key \"max-cps\""},
        {"maximum-lines\n", {RulesFileError::Syntax, 1, "maximum-lines"}, "line 1: expected"},
        {"maximum-lines = two\n", {RulesFileError::BadValue, 1, "maximum-lines"}, "line 1: the value"},
        {"maximum-lines = 0\n", {RulesFileError::BadValue, 1, "maximum-lines"}, "line 1: the value"},
        {"minimum-gap-ms = 99999999999\n", {RulesFileError::BadValue, 1, "minimum-gap-ms"}, "line 1: the value"},
        {"\npreset = cinema\n", {RulesFileError::UnknownPreset, 2, "cinema"}, "line 2: unknown preset \"cinema\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = parseRules(c.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), c.error);
        EXPECT_NE(rulesFileErrorText(read.error()).find(c.said), std::string::npos) << rulesFileErrorText(read.error());
    }
}

TEST(QualityText, everyRuleHasAKeyThatReadsBack)
{
    // Every rule from 0 to kQualityRuleCount - 1 must map to a key that maps back to the same
    // rule.
    for (int rule = 0; rule < kQualityRuleCount; ++rule) {
        const auto r = static_cast<QualityRule>(rule);
        EXPECT_EQ(qualityRuleFromKey(qualityRuleKey(r)), r);
    }
    // Durations print as seconds with three decimals. Reading speed, kept in tenths, prints with
    // one decimal, so 215 becomes 21.5.
    EXPECT_EQ(qualityFindingText({4, QualityRule::TooShort, 300, 700}), "shown 0.300 s, under 0.700 s");
    EXPECT_EQ(qualityFindingText({4, QualityRule::ReadsTooFast, 215, 200}), "21.5 characters a second, over 20.0");
}
