/*
 * Tests the time conversions: the writer and readers that round to hundredths
 * (ConvertMillisecondsToTime, ConvertTimeToMilliseconds and the Konv* string helpers), the exact
 * readers and writers (parseTimeCode, formatTimeCode and the player-time pair), the offset fields,
 * and the Milliseconds type that holds a count within 32 signed bits. Several tests tie these
 * together by writing with one and reading with another.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "core/timecode.h"

using namespace vorka;

namespace {

// Rows of the tables below, each pairing an input with the result it must give.
struct MsToTime {
    long long milliseconds;
    const char *timeCode;
};

struct TextToMs {
    const char *text;
    long long milliseconds;
};

struct TextToText {
    const char *input;
    const char *output;
};

} // namespace

TEST(TimeCode, writesTimeCodesRoundedToHundredths)
{
    // Milliseconds round to the nearest hundredth with halves going up, so 4 gives ,000 and 5
    // gives ,010, while 995 carries into the next second; hours grow past two digits instead of
    // wrapping.
    const MsToTime cases[] = {
        {0, "00:00:00,000"},       {4, "00:00:00,000"},         {5, "00:00:00,010"},
        {50, "00:00:00,050"},      {994, "00:00:00,990"},       {995, "00:00:01,000"},
        {1005, "00:00:01,010"},    {1234, "00:00:01,230"},      {61050, "00:01:01,050"},
        {3723004, "01:02:03,000"}, {3723005, "01:02:03,010"},   {359999999, "100:00:00,000"},
        {-1000, "-1:59:59,000"},   {2147483647, "596:31:23,650"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertMillisecondsToTime(*Milliseconds::checked(c.milliseconds), true), c.timeCode) << c.milliseconds;
    // Without hours, minutes run past 59: 3723004 ms is 62 minutes 3 seconds.
    EXPECT_EQ(ConvertMillisecondsToTime(Milliseconds(3723004), false), "62:03,000");
}

TEST(TimeCode, fieldWalkerReadsFieldsLikeTheClassicReader)
{
    // With true, three fields are hours, minutes and seconds and a fourth is hundredths; a comma
    // part is ignored. "01:02:03" gives 3723000 − 10 = 3722990, while "1:2:3:45" adds 450 exactly.
    // Both 1.5 and 2.5 hours read as 2 hours, so halves go to the even number.
    const TextToMs cases[] = {
        {"00:00:01", 990},       {"01:02:03", 3722990}, {"1:2:3:45", 3723450}, {"00:00:01,500", 990},
        {"00:00:", -1010},       {"", 0},               {"1.5:0:0", 7199990},  {"2.5:0:0", 7199990},
        {"596:00:00", 2145599990},
    };
    for (const auto &c : cases) {
        const auto result = ConvertTimeToMilliseconds(c.text, true);
        ASSERT_TRUE(result) << c.text;
        EXPECT_EQ(result->count(), c.milliseconds) << c.text;
    }
    // With false the three fields are minutes, seconds and hundredths: 60000 + 2000 + 30 = 62030.
    EXPECT_EQ(ConvertTimeToMilliseconds("01:02:03", false)->count(), 62030);
}

TEST(TimeCode, fieldWalkerReportsOverflowAbove596Hours)
{
    // 596 hours is 2145600000 ms, still under 2147483647; 597 hours is 2149200000 and no longer
    // fits in 32 bits, nor do the far larger texts.
    for (const char *text : {"597:00:00", "99999999999:00:00", "1e30:00:00"}) {
        const auto result = ConvertTimeToMilliseconds(text, true);
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.error(), TimeError::Overflow) << text;
    }
}

TEST(TimeCode, gridToMillisecondsAndPlayerTime)
{
    // KonvG2Msec gives the milliseconds as decimal text; KonvG2PTime gives seconds and thousandths
    // with a comma and drops a zero seconds part, hence ",000".
    const TextToText toMs[] = {{"00:01:01,050", "61050"}, {"01:02:03,999", "3723999"}, {"00:00:00,000", "0"}};
    for (const auto &c : toMs)
        EXPECT_EQ(*KonvG2Msec(c.input), c.output) << c.input;
    const TextToText toPlayer[] = {
        {"00:01:01,050", "61,050"}, {"01:02:03,999", "3723,999"}, {"00:00:00,000", ",000"}, {"00:00:00,500", ",500"}};
    for (const auto &c : toPlayer)
        EXPECT_EQ(*KonvG2PTime(c.input), c.output) << c.input;
}

TEST(TimeCode, gridReadersRefuseATimeWithoutComma)
{
    EXPECT_EQ(KonvG2Msec("00:00:01").error(), TimeError::MissingComma);
    EXPECT_EQ(KonvG2PTime("00:00:01").error(), TimeError::MissingComma);
    // 700 hours is past the 32-bit range, reported as Overflow even though the comma is present.
    EXPECT_EQ(KonvG2Msec("700:00:00,000").error(), TimeError::Overflow);
}

TEST(TimeCode, playerTimeConversions)
{
    // A player time is seconds with a decimal fraction; digits past the thousandths round half up,
    // so ,0523 gives 52 ms, ,0525 gives 53 and 0,9996 carries to 1000.
    const TextToText toMs[] = {{"61,05", "61050"}, {"61,0523", "61052"}, {"61,0525", "61053"}, {"0,9996", "1000"}, {"7", "7000"}};
    for (const auto &c : toMs) {
        EXPECT_EQ(KonvP2Msec(c.input), c.output) << c.input;
        EXPECT_EQ(parsePlayerTime(c.input), std::stoll(c.output)) << c.input;
    }
    // Going to grid time rounds to hundredths again, so 4 ms drops and 5 ms becomes 10.
    const TextToText toGrid[] = {{"61,05", "00:01:01,050"}, {"0,004", "00:00:00,000"}, {"0,005", "00:00:00,010"}};
    for (const auto &c : toGrid)
        EXPECT_EQ(KonvP2GTime(c.input), c.output) << c.input;
}

TEST(TimeCode, writtenTimeReadsBackToTheNearestTenMilliseconds)
{
    // Writing rounds to hundredths and reading keeps them, so a round trip lands on the nearest 10
    // ms: 59999 goes up to 60000.
    const MsToTime cases[] = {{1234, "1230"}, {1005, "1010"}, {59999, "60000"}};
    for (const auto &c : cases)
        EXPECT_EQ(*KonvG2Msec(ConvertMillisecondsToTime(*Milliseconds::checked(c.milliseconds))), c.timeCode);
}

TEST(TimeCode, wholeReaderReadsEveryHourWidthExactly)
{
    // parseTimeCode keeps every millisecond: hours take one to three digits, "." may stand for the
    // comma, a short fraction counts as leading digits (",05" is 50 ms) and surrounding spaces are
    // skipped; a four-digit hour, a missing fraction, a letter or a fourth fraction digit is
    // refused.
    const TextToMs cases[] = {
        {"00:00:01,234", 1234},     {"01:02:03,999", 3723999},    {"100:00:00,000", 360000000},
        {"596:31:23,647", 2147483647}, {"0:00:01,000", 1000},     {"00:00:01.5", 1500},
        {" 00:00:02,05 ", 2050},    {"1234:00:00,000", -1},       {"00:00:01", -1},
        {"00:0a:01,000", -1},       {"", -1},                     {"00:00:01,0000", -1},
    };
    for (const auto &c : cases) {
        const auto result = parseTimeCode(c.text);
        if (c.milliseconds < 0) {
            EXPECT_FALSE(result) << c.text;
            continue;
        }
        ASSERT_TRUE(result) << c.text;
        EXPECT_EQ(result->count(), c.milliseconds) << c.text;
    }
    EXPECT_EQ(parseTimeCode("597:00:00,000").error(), TimeError::Overflow);
}

TEST(TimeCode, wholeReaderAgreesWithTheClassicRuleBelow100Hours)
{
    // Codes written exactly below 100 hours must read the same through parseTimeCode and
    // KonvG2Msec; 359999999 is the last millisecond before 100 hours.
    for (long long ms : {0LL, 10LL, 999LL, 61050LL, 3723999LL, 359999999LL}) {
        const std::string code = formatTimeCode(*Milliseconds::checked(ms));
        EXPECT_EQ(parseTimeCode(code)->count(), std::stoll(*KonvG2Msec(code))) << code;
    }
}

TEST(TimeCode, numericValueReadsTheLeadingNumber)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {{"02,345", 2}, {" 12 3x", 123}, {"-4.5e1", -45}, {"&H1F", 31}, {"&O17", 15}, {"abc", 0}, {".5", 0.5}, {"1e", 1}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << c.text;
}

TEST(TimeCode, padStringNeverCuts)
{
    // The value is padded to the width with the given string; with 1 as the third argument the
    // padding goes after the digits, so 5 becomes "500". A value already wider, or negative, comes
    // out whole.
    EXPECT_EQ(PadString(5, 2, 0, "0"), "05");
    EXPECT_EQ(PadString(5, 3, 1, "0"), "500");
    EXPECT_EQ(PadString(12345, 2, 0, "0"), "12345");
    EXPECT_EQ(PadString(-1, 2, 0, "0"), "-1");
}

TEST(TimeCode, millisecondsStayInsideTheirThirtyTwoBits)
{
    EXPECT_EQ(Milliseconds::checked(2147483647)->count(), 2147483647);
    // The valid range is that of a 32-bit signed int: checked refuses one past either end, while
    // clamped pins 5000000000 to max.
    EXPECT_FALSE(Milliseconds::checked(2147483648LL));
    EXPECT_EQ(Milliseconds::checked(-2147483648LL)->count(), -2147483648LL);
    EXPECT_FALSE(Milliseconds::checked(-2147483649LL));
    EXPECT_EQ(Milliseconds::clamped(5000000000LL), Milliseconds::max());
}

TEST(TimeCode, exactWriterKeepsEveryMillisecondAndHourWidth)
{
    // Unlike the rounding writer, formatTimeCode keeps thousandths, so 1234 stays ,234 and
    // 2147483647 ends in ,647; a negative count writes as zero. appendTimeCode must give the same
    // text after what the string already held.
    const MsToTime cases[] = {{0, "00:00:00,000"}, {1234, "00:00:01,234"}, {3723999, "01:02:03,999"},
                              {360000000, "100:00:00,000"}, {2147483647, "596:31:23,647"}, {-5, "00:00:00,000"}};
    for (const auto &c : cases) {
        EXPECT_EQ(formatTimeCode(*Milliseconds::checked(c.milliseconds)), c.timeCode) << c.milliseconds;
        std::string appended = "x";
        appendTimeCode(appended, *Milliseconds::checked(c.milliseconds));
        EXPECT_EQ(appended, std::string("x") + c.timeCode) << c.milliseconds;
    }
}

TEST(TimeCode, playerTimeTextRoundTrips)
{
    const struct {
        long long milliseconds;
        const char *text;
    } cases[] = {{0, ",000"}, {500, ",500"}, {61050, "61,050"}, {2147483647, "2147483,647"}};
    for (const auto &c : cases) {
        EXPECT_EQ(formatPlayerTime(c.milliseconds), c.text) << c.milliseconds;
        EXPECT_EQ(parsePlayerTime(c.text), c.milliseconds) << c.text;
    }
    // The decimal point is "," or "." whatever the locale says.
    EXPECT_EQ(parsePlayerTime("61.05"), 61050);
}

TEST(TimeCode, offsetFieldsReadDigitsWithinTheirLimits)
{
    const struct {
        const char *text;
        int field;
        int value;
    } cases[] = {{"", 0, 0},     {"05", 0, 5},   {"23", 0, 23},   {"24", 0, 0},  {"59", 1, 59}, {"60", 2, 0},
                 {"999", 3, 999}, {"1000", 3, 0}, {" 7 ", 3, 7},   {"1a", 1, 0},  {"-1", 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(parseOffsetField(c.text, kOffsetFields[static_cast<std::size_t>(c.field)]), c.value) << c.text << " in field " << c.field;
    EXPECT_EQ(formatOffsetField(5, kOffsetFields[0]), "05");
    EXPECT_EQ(formatOffsetField(7, kOffsetFields[3]), "007");
    EXPECT_EQ(offsetFromFields({"01", "02", "03", "004"}).count(), 3723004);
    // "24" hours reads as 0, so only 2 min 3 s 4 ms remain: 120000 + 3000 + 4 = 123004.
    EXPECT_EQ(offsetFromFields({"24", "02", "03", "004"}).count(), 123004);
    EXPECT_EQ(offsetFieldTexts(Milliseconds(3723004)), (std::array<std::string, 4>{"01", "02", "03", "004"}));
    // Turning a count into field texts does not cap the hours: 360000000 ms gives "100".
    EXPECT_EQ(offsetFieldTexts(Milliseconds(360000000))[0], "100");
}

TEST(TimeCode, numbersReadTheSameUnderACommaDecimalLocale)
{
    // The old setting is copied into a string because a later setlocale call may overwrite the
    // text the returned pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated on this machine";
    const double value = numericValue("2.5");
    const auto walked = ConvertTimeToMilliseconds("1.5:0:0", true);
    // The locale is put back before the checks, so a failing ASSERT cannot leave it changed for
    // later tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_DOUBLE_EQ(value, 2.5);
    ASSERT_TRUE(walked);
    EXPECT_EQ(walked->count(), 7199990);
}
