/*
 * Tests fixQuality, which returns an edit that brings the chosen subtitles closer to the timing
 * rules, along with the findings it fixed and those still left. The edit is applied to a copy, so
 * the original stays for comparison and the edit's revert can be checked against it. A table pins
 * each kind of fix, and a seeded random run checks the limits every fix must keep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/documents.h"
#include "timing/qualityfix.h"

namespace vorka {
// Readable failures: a subtitle as "1000-2000 \"text\"".
inline void PrintTo(const Subtitle &subtitle, std::ostream *out)
{
    *out << subtitle.start.count() << '-' << subtitle.end.count() << " \"" << subtitle.text << '"';
}
} // namespace vorka

using namespace vorka;
using namespace vorka::testing;

namespace {

TimingRules rules()
{
    TimingRules r;
    r.minimumDuration = 1000_ms;
    r.maximumDuration = 5000_ms;
    r.minimumGap = 100_ms;
    r.chainingGap = 500_ms;
    r.maximumCharactersPerSecond = 10;
    r.maximumCharactersPerLine = 12;
    r.maximumLines = 2;
    return r;
}

// No edit means nothing changes, so the copy is returned as it is. The original document is never
// touched.
SubtitleDocument fixed(const SubtitleDocument &document, const QualityFixResult &result)
{
    SubtitleDocument copy = document;
    if (result.edit)
        result.edit->apply(copy);
    return copy;
}

} // namespace

TEST(QualityFix, eachFixUsesOnlyTheFreeTimeAndTheRightWordBreak)
{
    struct Case {
        const char *name;
        std::vector<Subtitle> before;
        bool moveStarts;
        std::vector<Subtitle> after;
        std::vector<QualityRule> left; // rules still broken afterwards, in order
    };
    // In the second case the end can grow only to 1700, 100 ms before the next start, so 700 ms
    // stays too short. In the fourth, a full 1000 ms would start at 1300 and leave a 200 ms gap,
    // under the chaining gap, so the start goes to 1200, the minimum gap after 1100. Three stays
    // unchained because ending at 9500 would show it 5100 ms. "aa bbbbbb" and "cccccc" (9 and 6)
    // are more even than 2 and 13. Hello and you join because together they are shorter than you
    // and the end.
    const Case cases[] = {
        {"a short subtitle grows into the free time after it",
         {{1000_ms, 1300_ms, "Hi"}, {5000_ms, 6000_ms, "There"}}, false,
         {{1000_ms, 2000_ms, "Hi"}, {5000_ms, 6000_ms, "There"}}, {}},
        {"no further than the gap before the next start; the start stays unless allowed",
         {{1000_ms, 1300_ms, "Hi"}, {1800_ms, 3000_ms, "There"}}, false,
         {{1000_ms, 1700_ms, "Hi"}, {1800_ms, 3000_ms, "There"}}, {QualityRule::TooShort}},
        {"allowed, the start moves back into the free time before",
         {{0_ms, 1000_ms, "One"}, {2200_ms, 2500_ms, "Hi"}, {2600_ms, 3600_ms, "There"}}, true,
         {{0_ms, 1000_ms, "One"}, {1500_ms, 2500_ms, "Hi"}, {2600_ms, 3600_ms, "There"}}, {}},
        {"so far back that no gap to chain is left behind it",
         {{0_ms, 1100_ms, "One"}, {1600_ms, 1900_ms, "Hi"}, {2400_ms, 3400_ms, "There"}}, true,
         {{0_ms, 1100_ms, "One"}, {1200_ms, 2300_ms, "Hi"}, {2400_ms, 3400_ms, "There"}}, {}},
        {"an overlap ends the gap before the next start",
         {{1000_ms, 3500_ms, "Hello"}, {3000_ms, 4500_ms, "There"}}, false,
         {{1000_ms, 2900_ms, "Hello"}, {3000_ms, 4500_ms, "There"}}, {}},
        {"too long is cut to the maximum; reading speed asks for time",
         {{0_ms, 9000_ms, "Long"}, {10000_ms, 11000_ms, "Fifteen letters"}}, false,
         {{0_ms, 5000_ms, "Long"}, {10000_ms, 11500_ms, "Fifteen\r\nletters"}}, {}},
        {"a small gap is chained to the minimum gap, unless that makes the subtitle too long",
         {{0_ms, 2000_ms, "One"}, {2300_ms, 4000_ms, "Two"}, {4400_ms, 9300_ms, "Three"}, {9600_ms, 10600_ms, "Four"}}, false,
         {{0_ms, 2200_ms, "One"}, {2300_ms, 4300_ms, "Two"}, {4400_ms, 9300_ms, "Three"}, {9600_ms, 10600_ms, "Four"}},
         {QualityRule::Unchained}},
        {"a long line splits at its most even word break",
         {{0_ms, 4000_ms, "aa bbbbbb cccccc"}}, false,
         {{0_ms, 4000_ms, "aa bbbbbb\r\ncccccc"}}, {}},
        {"a long line without a word break stays",
         {{0_ms, 4000_ms, "abcdefghijklmnop"}}, false,
         {{0_ms, 4000_ms, "abcdefghijklmnop"}}, {QualityRule::LineTooLong}},
        {"the two shortest neighbouring lines join",
         {{0_ms, 4000_ms, "Hello\nyou\nthe end"}}, false,
         {{0_ms, 4000_ms, "Hello you\nthe end"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SubtitleDocument document = documentOf(c.before);
        QualityFixOptions options;
        options.moveStarts = c.moveStarts;
        // Every case fixes the whole document, from 1 to subtitleCount.
        const QualityFixResult result = fixQuality(document, 1, document.subtitleCount(), rules(), options);
        const SubtitleDocument after = fixed(document, result);
        EXPECT_EQ(after.subtitles(), documentOf(c.after).subtitles());
        std::vector<QualityRule> left;
        for (const QualityFinding &finding : result.left)
            left.push_back(finding.rule);
        EXPECT_EQ(left, c.left);
        // What the result reports as left must be exactly what a fresh check of the fixed document
        // finds.
        EXPECT_EQ(result.left, checkQuality(after, rules()));
    }
}

// Over many random files: a fix never makes an overlap or a gap under the minimum, never moves a
// start it may not move, never touches a subtitle outside the range, and undoes to the original.
TEST(QualityFix, neverMakesAnythingWorseAndUndoesExactly)
{
    // A fixed seed keeps every trial the same from run to run, so a failure can be repeated.
    std::mt19937 random(20261213);
    const char *texts[] = {"Hi", "Hello there", "A rather long line of words", "One\r\ntwo\r\nthree", "x"};
    for (int trial = 0; trial < 200; ++trial) {
        SubtitleDocument document;
        std::int64_t at = 0;
        for (int k = 0; k < 12; ++k) {
            // A start may step back by up to 800 ms, which makes overlaps. Each subtitle shows for
            // 0 to 8000 ms, which makes empty and overlong subtitles. The clamp keeps every start
            // at 0 or later.
            at += std::uniform_int_distribution<int>(-800, 3000)(random);
            at = std::max<std::int64_t>(at, 0);
            const int shown = std::uniform_int_distribution<int>(0, 8000)(random);
            document.append({Milliseconds(static_cast<int>(at)), Milliseconds(static_cast<int>(at + shown)),
                             texts[std::uniform_int_distribution<int>(0, 4)(random)]});
        }
        QualityFixOptions options;
        // Using trial % 2 for moving starts and trial % 4 for the kind of choice makes all four
        // pairings come up.
        options.moveStarts = trial % 2 == 1;
        // Half the trials fix a range, half a scattered choice of subtitles (as selected
        // findings give them); nothing outside what is chosen may change.
        std::vector<bool> chosen(13, false);
        QualityFixResult result;
        if (trial % 4 < 2) {
            const int first = std::uniform_int_distribution<int>(1, 6)(random);
            const int last = std::uniform_int_distribution<int>(first, 12)(random);
            // chosen has 13 entries so it can be indexed by subtitle number from 1 to 12; index 0
            // stays unused.
            std::fill(chosen.begin() + first, chosen.begin() + last + 1, true);
            result = fixQuality(document, first, last, rules(), options);
        } else {
            std::vector<int> numbers;
            // Numbers are drawn with replacement, so the list can name a subtitle twice and in any
            // order.
            for (int pick = std::uniform_int_distribution<int>(1, 8)(random); pick > 0; --pick)
                numbers.push_back(std::uniform_int_distribution<int>(1, 12)(random));
            for (const int number : numbers)
                chosen[static_cast<std::size_t>(number)] = true;
            result = fixQuality(document, numbers, rules(), options);
        }
        SubtitleDocument after = fixed(document, result);
        for (int number = 1; number <= document.subtitleCount(); ++number) {
            SCOPED_TRACE(::testing::Message() << "trial " << trial << ", subtitle " << number);
            const Subtitle &was = document.subtitle(number);
            const Subtitle &is = after.subtitle(number);
            if (!chosen[static_cast<std::size_t>(number)]) {
                EXPECT_EQ(is, was);
            }
            if (!options.moveStarts) {
                EXPECT_EQ(is.start, was.start);
            }
            EXPECT_LE(is.start, is.end);
            if (number < document.subtitleCount()) {
                // The gap after a subtitle may shrink, but not below the minimum gap. A gap
                // already smaller than that, an overlap included, may not get smaller still.
                const Milliseconds wasGap(static_cast<int>(document.subtitle(number + 1).start.count() - was.end.count()));
                const Milliseconds isGap(static_cast<int>(after.subtitle(number + 1).start.count() - is.end.count()));
                EXPECT_GE(isGap, std::min(wasGap, rules().minimumGap));
            }
        }
        // Fixed is what was found in the chosen subtitles before and is not found after.
        const std::vector<QualityFinding> wasFound = checkQuality(document, rules());
        const std::vector<QualityFinding> isFound = checkQuality(after, rules());
        std::vector<QualityFinding> gone;
        // A finding counts as gone when no finding after the fix has the same subtitle and rule,
        // even if the values differ. result.fixed must list exactly these, in the checker's order.
        for (const QualityFinding &finding : wasFound) {
            const bool stays = std::any_of(isFound.begin(), isFound.end(), [&](const QualityFinding &now) {
                return now.subtitle == finding.subtitle && now.rule == finding.rule;
            });
            if (chosen[static_cast<std::size_t>(finding.subtitle)] && !stays)
                gone.push_back(finding);
        }
        EXPECT_EQ(result.fixed, gone) << "trial " << trial;
        if (result.edit) {
            // Reverting the edit on the fixed copy must give back every subtitle as it was.
            result.edit->revert(after);
            EXPECT_EQ(after.subtitles(), document.subtitles());
        }
    }
}
