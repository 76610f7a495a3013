#include <gtest/gtest.h>

#include <cmath>

#include "core/timecode.h"

using namespace vorka;

namespace {

struct MsToTime {
    long long milliseconds;
    const char *timeCode;
};

struct TextToMs {
    const char *text;
    long long milliseconds;
};

} // namespace

TEST(TimeCode, writesTimeCodesRoundedToHundredths)
{
    const MsToTime cases[] = {
        {0, "00:00:00,000"},       {4, "00:00:00,000"},         {5, "00:00:00,010"},
        {50, "00:00:00,050"},      {994, "00:00:00,990"},       {995, "00:00:01,000"},
        {1005, "00:00:01,010"},    {1234, "00:00:01,230"},      {61050, "00:01:01,050"},
        {3723004, "01:02:03,000"}, {3723005, "01:02:03,010"},   {359999999, "100:00:00,000"},
        {-1000, "-1:59:59,000"},   {2147483647, "596:31:23,650"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertMillisecondsToTime(*Milliseconds::checked(c.milliseconds), true), c.timeCode) << c.milliseconds;
    EXPECT_EQ(ConvertMillisecondsToTime(Milliseconds(3723004), false), "62:03,000");
}

TEST(TimeCode, aCaptionReadsBackToTheNearestTenMilliseconds)
{
    const MsToTime cases[] = {{1234, "1230"}, {1005, "1010"}, {59999, "60000"}, {61050, "61050"}};
    for (const auto &c : cases)
        EXPECT_EQ(parseTimeCode(ConvertMillisecondsToTime(*Milliseconds::checked(c.milliseconds)))->count(), std::stoll(c.timeCode));
}

TEST(TimeCode, wholeReaderReadsEveryHourWidthExactly)
{
    const TextToMs cases[] = {
        {"00:00:01,234", 1234},     {"01:02:03,999", 3723999},    {"100:00:00,000", 360000000},
        {"596:31:23,647", 2147483647}, {"0:00:01,000", 1000},     {"00:00:01.5", 1500},
        {" 00:00:02,05 ", 2050},    {"1234:00:00,000", -1},       {"00:00:01", -1},
        {"00:01:01,050", 61050},    {"1:2:3,4", 3723400},         {"00:00:01,5x", -1},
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
    EXPECT_EQ(parseTimeCode("700:00:00,000").error(), TimeError::Overflow);
    EXPECT_EQ(parseTimeCode("00:00:01").error(), TimeError::MissingComma);
}

TEST(TimeCode, padStringNeverCuts)
{
    EXPECT_EQ(PadString(5, 2, 0, "0"), "05");
    EXPECT_EQ(PadString(5, 3, 1, "0"), "500");
    EXPECT_EQ(PadString(12345, 2, 0, "0"), "12345");
    EXPECT_EQ(PadString(-1, 2, 0, "0"), "-1");
}

TEST(TimeCode, millisecondsStayInsideTheirThirtyTwoBits)
{
    EXPECT_EQ(Milliseconds::checked(2147483647)->count(), 2147483647);
    EXPECT_FALSE(Milliseconds::checked(2147483648LL));
    EXPECT_EQ(Milliseconds::checked(-2147483648LL)->count(), -2147483648LL);
    EXPECT_FALSE(Milliseconds::checked(-2147483649LL));
    EXPECT_EQ(Milliseconds::clamped(5000000000LL), Milliseconds::max());
}

TEST(TimeCode, exactWriterKeepsEveryMillisecondAndHourWidth)
{
    const MsToTime cases[] = {{0, "00:00:00,000"}, {1234, "00:00:01,234"}, {3723999, "01:02:03,999"},
                              {360000000, "100:00:00,000"}, {2147483647, "596:31:23,647"}, {-5, "00:00:00,000"}};
    for (const auto &c : cases) {
        EXPECT_EQ(formatTimeCode(*Milliseconds::checked(c.milliseconds)), c.timeCode) << c.milliseconds;
        std::string appended = "x";
        appendTimeCode(appended, *Milliseconds::checked(c.milliseconds));
        EXPECT_EQ(appended, std::string("x") + c.timeCode) << c.milliseconds;
    }
}

TEST(TimeCode, computedNumbersRoundToTheNearestMillisecondHalvesAwayFromZero)
{
    const struct {
        double milliseconds;
        long long expected;
    } cases[] = {{1.5, 2},      {2.5, 3},   {-1.5, -2}, {-2.5, -3},          {0.4999, 0},         {1042.708, 1043},
                 {1e12, 2147483647}, {-1e12, -2147483648LL}, {2147483646.5, 2147483647}, {std::nan(""), 0}};
    for (const auto &c : cases)
        EXPECT_EQ(roundToMilliseconds(c.milliseconds).count(), c.expected) << c.milliseconds;
    EXPECT_EQ(secondsToMilliseconds(61.05).count(), 61050);
    EXPECT_EQ(secondsToMilliseconds(2.17).count(), 2170);
    EXPECT_EQ(secondsToMilliseconds(-0.0006).count(), -1);
    EXPECT_EQ(secondsToMilliseconds(0.0004).count(), 0);
}

TEST(TimeCode, typedTimeFieldsReadDigitsWithinTheirLimits)
{
    const struct {
        const char *text;
        TimeFieldRule rule;
        int value;
    } cases[] = {{"", kOffsetFields[0], 0},    {"05", kOffsetFields[0], 5},  {"23", kOffsetFields[0], 23},
                 {"24", kOffsetFields[0], 0},  {"59", kOffsetFields[1], 59}, {"60", kOffsetFields[2], 0},
                 {"999", kOffsetFields[3], 999}, {"1000", kOffsetFields[3], 0}, {" 7 ", kOffsetFields[3], 7},
                 {"1a", kOffsetFields[1], 0},  {"-1", kOffsetFields[0], 0},  {"1.5", kOffsetFields[0], 0},
                 {"596", {596, 2}, 596},       {"597", {596, 2}, 0},         {"0596", {596, 2}, 596}};
    for (const auto &c : cases)
        EXPECT_EQ(parseTimeField(c.text, c.rule), c.value) << c.text << " up to " << c.rule.maximum;
    EXPECT_EQ(formatTimeField(5, kOffsetFields[0]), "05");
    EXPECT_EQ(formatTimeField(7, kOffsetFields[3]), "007");
    EXPECT_EQ(formatTimeField(123, {596, 2}), "123");
    EXPECT_EQ(offsetFromFields({"01", "02", "03", "004"}).count(), 3723004);
    EXPECT_EQ(offsetFromFields({"24", "02", "03", "004"}).count(), 123004);
}
