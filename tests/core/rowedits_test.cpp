#include <gtest/gtest.h>

#include "core/rowedits.h"
#include "core/srtformat.h"
#include "core/srtreader.h"
#include "support/documents.h"

using namespace vorka;
using namespace vorka::testing;

struct BreakCase {
    const char *text;
    std::optional<std::size_t> at;
};

TEST(RowEdits, balancedBreakPrefersALineBreakThenTheSpaceThatHalvesTheCharacters)
{
    const BreakCase cases[] = {
        {"Hello there", 5},
        // A line break wins over a space that would halve the text better.
        {"- Hi.\r\n- Hello, how are you?", 5},
        {"Line one\nline two\nthree", 8},
        {"One two three four", 7},
        // Counted in characters, not bytes: by bytes the first space would halve it.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 ab cdef", 11},
        {"Nospace", std::nullopt},
        {"  edges  ", std::nullopt},
        {"", std::nullopt},
    };
    for (const BreakCase &c : cases)
        EXPECT_EQ(balancedBreak(c.text), c.at) << c.text;
}

struct SplitCase {
    const char *text;
    std::size_t at;
    const char *first;
    const char *second;
    const char *middle;
};

TEST(RowEdits, splitDividesTheTimeInProportionToTheCharactersOfEachPart)
{
    const SplitCase cases[] = {
        {"Hello there", 5, "Hello", "there", "00:00:11,000"},
        // 2 of 11 characters: 363.6 ms.
        {"Hi there you", 2, "Hi", "there you", "00:00:10,364"},
        // Tags are not read: 2 of 7.
        {"<i>Hi</i> there", 9, "<i>Hi</i>", "there", "00:00:10,571"},
        // Between the CR and the LF of a line break, or before it: the break goes.
        {"One\r\nTwo", 4, "One", "Two", "00:00:11,000"},
        {"One\r\nTwo", 3, "One", "Two", "00:00:11,000"},
        // Inside a character the split moves to its start.
        {"a\xC3\xA9z", 2, "a", "\xC3\xA9z", "00:00:10,667"},
        // A split inside a word is the user's to make.
        {"abcd", 1, "a", "bcd", "00:00:10,500"},
    };
    for (const SplitCase &c : cases) {
        const auto parts = splitSubtitle(subtitleOf("00:00:10,000", "00:00:12,000", c.text), c.at);
        ASSERT_TRUE(parts) << c.text;
        EXPECT_EQ(parts->first, subtitleOf("00:00:10,000", c.middle, c.first)) << c.text;
        EXPECT_EQ(parts->second, subtitleOf(c.middle, "00:00:12,000", c.second)) << c.text;
    }
    // Half of an odd length rounds half a millisecond away from zero.
    EXPECT_EQ(splitSubtitle(subtitleOf("00:00:00,000", "00:00:01,001", "ab cd"), 2)->first.end, at("00:00:00,501"));
}

TEST(RowEdits, splitRefusesToLeaveAPartWithoutText)
{
    const Subtitle subtitle = subtitleOf("00:00:10,000", "00:00:12,000", " Hello \r\n");
    for (const std::size_t at : {0, 1, 6, 7, 9, 100})
        EXPECT_FALSE(splitSubtitle(subtitle, at)) << at;
}

TEST(RowEdits, mergeSpansBothAndPutsTheTextsOnLinesOfTheirOwn)
{
    EXPECT_EQ(mergeSubtitles(subtitleOf("00:00:01,000", "00:00:02,000", "One\r\ntwo"),
                             subtitleOf("00:00:03,000", "00:00:04,500", "Three")),
              subtitleOf("00:00:01,000", "00:00:04,500", "One\r\ntwo\r\nThree"));
    EXPECT_EQ(mergeSubtitles(subtitleOf("00:00:01,000", "00:00:02,000", ""), subtitleOf("00:00:03,000", "00:00:04,000", "B")),
              subtitleOf("00:00:01,000", "00:00:04,000", "B"));
}

TEST(RowEdits, rowsAsSrtAreNumberedFromOneAndReadBackWithTheirFields)
{
    SubtitleDocument document = makeDocument(
        {{"00:00:01,000", "00:00:02,000"}, {"00:00:03,000", "00:00:04,000"}, {"00:00:05,000", "00:00:06,000"}});
    FormatFields position;
    position.set(SrtFormat::kPositionField, "X1:100 X2:600 Y1:20 Y2:80");
    document.setExtras(3, position);

    const std::string text = subtitlesAsSrt(document, 2, 3);
    EXPECT_EQ(text, "1\r\n00:00:03,000 --> 00:00:04,000\r\ntext 2\r\n\r\n"
                    "2\r\n00:00:05,000 --> 00:00:06,000 X1:100 X2:600 Y1:20 Y2:80\r\ntext 3\r\n\r\n\r\n");
    const ReadResult back = parseSrt(text);
    ASSERT_EQ(back.document.subtitleCount(), 2);
    EXPECT_EQ(back.document.subtitle(1), document.subtitle(2));
    EXPECT_EQ(back.document.subtitle(2), document.subtitle(3));
    ASSERT_TRUE(back.document.extras(2));
    EXPECT_EQ(*back.document.extras(2), position);
}
