/*
 * Checks text replacement two ways: replaceAll on plain strings, and ZamjeniString run as an edit
 * against a document range. Replacement goes left to right without overlapping matches, and
 * inserted text is never searched again. Only the rows in the range change. A blank search or
 * replacement string, or no match, leaves the document Unchanged with no message. A range starting
 * at 0 is refused.
 */
#include <gtest/gtest.h>

#include "documents.h"
#include "timing/replace.h"

using namespace vorka;
using namespace vorka::testing;

TEST(Replace, replacesLeftToRightWithoutOverlapsOrRescanning)
{
    // Each row holds source, search, replacement and expected result. With "aaaa" and "aa"→"a",
    // matches at 0 and 2 each become "a", giving "aa". Rescanning would shrink it on to "a".
    // Likewise "a b a" with "a"→"aa" must not search the inserted "aa".
    struct {
        const char *text;
        const char *find;
        const char *with;
        const char *result;
    } const cases[] = {
        {"it is", "i", "I", "It Is"},
        {"Is it", "i", "I", "Is It"},
        {"aaaa", "aa", "a", "aa"},
        {"a b a", "a", "aa", "aa b aa"},
        {"a cat, a dog, banana", " a ", " one ", "a cat, one dog, banana"},
        {"line one\r\nline two", "line", "row", "row one\r\nrow two"},
        {"nothing here", "xyz", "abc", "nothing here"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(replaceAll(c.text, c.find, c.with), c.result) << c.text << ": " << c.find << " -> " << c.with;
}

TEST(Replace, changesOnlyTheTextsOfTheRange)
{
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:02,000"}, {"00:00:03,000", "00:00:04,000"}, {"00:00:05,000", "00:00:06,000"}});
    const SubtitleDocument before = document;
    // Range {2,2} touches only row 2, so its "text 2" becomes "Text 2" while rows 1 and 3 match
    // the copy taken before.
    const Ran outcome = run(ZamjeniString(document, {2, 2}, "text", "Text"), document);
    EXPECT_TRUE(outcome.isApplied());
    EXPECT_TRUE(outcome.messages().empty());
    EXPECT_EQ(document.subtitle(1), before.subtitle(1));
    EXPECT_EQ(document.subtitle(2), (subtitleOf("00:00:03,000", "00:00:04,000", "Text 2")));
    EXPECT_EQ(document.subtitle(3), before.subtitle(3));
}

TEST(Replace, blankTextsOrNoMatchChangeNothing)
{
    SubtitleDocument document = makeDocument({{"00:00:01,000", "00:00:02,000"}});
    const SubtitleDocument before = document;
    struct {
        const char *find;
        const char *with;
    } const cases[] = {{"text", ""}, {"text", "   "}, {"", "x"}, {"  ", "x"}, {"TEXT", "x"}};
    for (const auto &c : cases) {
        const Ran outcome = run(ZamjeniString(document, {1, 1}, c.find, c.with), document);
        EXPECT_EQ(outcome.kind(), Outcome::Kind::Unchanged) << c.find << " -> " << c.with;
        EXPECT_TRUE(outcome.messages().empty());
    }
    // A range whose first row is 0 is refused rather than left unchanged, and the refusal text is
    // compared exactly, spaces included.
    const Ran refused = run(ZamjeniString(document, {0, 1}, "text", "x"), document);
    EXPECT_TRUE(refused.isRefused());
    EXPECT_EQ(refused.message(), " Please select title range.   ");
    EXPECT_EQ(document.subtitles(), before.subtitles());
}
