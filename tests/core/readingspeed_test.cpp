#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/readingspeed.h"

using namespace vorka;

TEST(ReadingSpeed, countsTheCharactersAViewerReads)
{
    const struct {
        const char *text;
        std::int64_t characters;
    } cases[] = {
        {"", 0},
        {"Hello", 5},
        {"Two\r\nlines", 8},
        {"\xC4\x8D" "a\xC5\xA1" "a", 4},                   // two-byte letters count once
        {"\xF0\x9F\x98\x80!", 2},                        // and four-byte ones
        {"<i>Hi</i> <font color=\"red\">you</font>", 6}, // tags are not read
        {"{\\an8}Top", 3},
        {"a < b > c", 9},       // not a tag: no letter after "<"
        {"<i>open\r\nend</i>", 7},
        {"x <b\r\n> y", 7},     // a tag never spans a line break
        {"{not a tag}", 11},
    };
    for (const auto &c : cases)
        EXPECT_EQ(readableCharacters(c.text), c.characters) << c.text;
}

TEST(ReadingSpeed, measuresLinesAsTheyAreRead)
{
    const struct {
        const char *text;
        TextMeasure measure;
    } cases[] = {
        {"", {0, 0, 0}},
        {"Hello", {5, 5, 1}},
        {"Short\r\nthe longer one", {19, 14, 2}},
        {"a\nbb\rccc", {6, 3, 3}},                          // any line end breaks a line
        {"<i>\xC4\x8D" "au</i>\r\n{\\an8}x", {4, 3, 2}}, // tags and UTF-8 as the CPS column counts
        {"one\r\n\r\n", {3, 3, 3}},                       // blank lines are lines
    };
    for (const auto &c : cases) {
        EXPECT_EQ(measureText(c.text), c.measure) << c.text;
        EXPECT_EQ(measureText(c.text).characters, readableCharacters(c.text)) << c.text;
    }
}

// Plain text is measured eight bytes at a time: a tag, a break or a two-byte letter lands at
// every place in such a block and across two of them.
TEST(ReadingSpeed, measuresAlikeWhereverATagOrBreakFalls)
{
    for (std::int64_t before = 0; before <= 17; ++before) {
        const std::string text = std::string(static_cast<std::size_t>(before), 'x') + "<i>\xC4\x8D" "a</i>\r\n"
                                 + "\xC5\xA1" "bcdefghij{\\an8}" + std::string(static_cast<std::size_t>(before), '\xC3');
        // The last run is continuation-free lead bytes: each one counts as a character.
        const TextMeasure expected{before + 2 + 10 + before, std::max<std::int64_t>(before + 2, 10 + before), 2};
        EXPECT_EQ(measureText(text), expected) << before;
        EXPECT_EQ(readableCharacters(text), expected.characters) << before;
    }
}

TEST(ReadingSpeed, writesSecondsAndCharactersPerSecond)
{
    EXPECT_EQ(formatSeconds(2500), "2.500");
    EXPECT_EQ(formatSeconds(7), "0.007");
    EXPECT_EQ(formatSeconds(-250), "-0.250");
    EXPECT_EQ(formatSeconds(2147483647), "2147483.647");

    EXPECT_EQ(formatCharactersPerSecond(35, 2000), "17.5");
    EXPECT_EQ(formatCharactersPerSecond(10, 3000), "3.3");
    EXPECT_EQ(formatCharactersPerSecond(1, 1500), "0.7"); // 0.666.. rounds up
    EXPECT_EQ(formatCharactersPerSecond(1, 4000), "0.3"); // 0.25 rounds half up
    EXPECT_EQ(formatCharactersPerSecond(0, 1000), "0.0");
    EXPECT_EQ(formatCharactersPerSecond(5, 0), "");
}
