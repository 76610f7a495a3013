/*
 * Tests reading frame-rate text into exact fractions and mapping times between two rates, where
 * each time is scaled by the source rate over the target rate. The tests fix the rounding, when a
 * map counts as the identity, and how ChangeFrameRate, through run, either applies a change to a
 * whole subtitle range or refuses it.
 */
#include <gtest/gtest.h>

#include "documents.h"
#include "timing/framerate.h"
#include "timing/shift.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// A parse failure is recorded as a test failure naming the text, and 1/1 is returned so the test
// can go on.
FrameRate rate(const char *text)
{
    const auto parsed = parseFrameRate(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(FrameRate{1, 1});
}

} // namespace

TEST(FrameRate, readsTheNtscNamesExactlyAndOtherDecimalsAsWritten)
{
    // The NTSC decimals, written with a dot or a comma, and the names ntsc-film and ntsc (also in
    // capitals) become the exact 1001 fractions. Other decimals, even 23.9760, stay as written
    // over a power of ten, and leading zeros are allowed.
    const std::pair<const char *, FrameRate> accepted[] = {
        {"25", {25, 1}},           {"23.976", {24000, 1001}}, {"29,97", {30000, 1001}},  {"59.94", {60000, 1001}},
        {"23,976", {24000, 1001}}, {"29.97", {30000, 1001}},  {"59,94", {60000, 1001}},  {"ntsc-film", {24000, 1001}},
        {"NTSC", {30000, 1001}},   {"23.9760", {239760, 10000}}, {"29.970", {29970, 1000}}, {"23.98", {2398, 100}},
        {".5", {5, 10}},           {"000030", {30, 1}},       {"999999.999999", {999999999999, 1000000}},
    };
    for (const auto &[text, expected] : accepted)
        EXPECT_EQ(parseFrameRate(text), expected) << text;
    // Refused: zero, a point with no digits after it, signs, units, spaces, two points, seven
    // digits on either side of the point, and unknown names.
    for (const char *text : {"", "0", "0.000", "25.", ".", "-25", "+25", "25fps", "2 5", "1.2.3", "1234567", "1.1234567", "ntsc film", "pal"})
        EXPECT_EQ(parseFrameRate(text), std::nullopt) << text;
}

TEST(FrameRate, mapsEachTimeByTheExactRatioHalvesAwayFromZero)
{
    struct Case {
        const char *from;
        const char *to;
        std::int64_t time;
        std::int64_t expected;
    };
    // 25 to 50 turns 3 ms into 1.5, which rounds away from zero to 2. ntsc-film to 25 turns 1001
    // into 1001 × 24000 / 1001 / 25 = 960 exactly.
    const Case cases[] = {
        {"25", "23.976", 1000, 1043},                 // 1042.709
        {"23.9760", "24", 1500, 1499},                // 1498.5, the decimal as written
        {"ntsc-film", "24", 1500, 1499},              // 1498.50149...
        {"ntsc-film", "25", 1001, 960},               // exactly
        {"25", "ntsc-film", 960, 1001},               // and back
        {"25", "50", 1, 1},                           // 0.5
        {"25", "50", 3, 2},                           // 1.5
        {"30", "29.97", 3600000, 3603600},            // an hour at 30 fps shown at 30000/1001
        {"30", "29.970", 3600000, 3603604},           // and at the decimal as written
        {"ntsc", "29.970", 3600000, 3600004},         // 29.97002997... against 29.970
        {"23.976", "25", 2147483647, 2059524776},     // the largest time, in 128 bits
        {"25", "25.000", 1234567, 1234567},
    };
    for (const Case &c : cases) {
        const auto map = frameRateMap(rate(c.from), rate(c.to));
        ASSERT_TRUE(map.has_value()) << c.from << " to " << c.to;
        EXPECT_EQ(map->apply(c.time), c.expected) << c.from << " to " << c.to << " at " << c.time;
    }
    // Rates that reduce to the same fraction give the identity: 25 and 25.000, and 29.97 and ntsc.
    EXPECT_TRUE(frameRateMap(rate("25"), rate("25.000"))->isIdentity());
    EXPECT_TRUE(frameRateMap(rate("29.97"), rate("ntsc"))->isIdentity());
}

TEST(FrameRate, aTwoHourFilmAt23976LandsWhereOtherEditorsPutIt)
{
    // 2 h at 24000/1001 shown at 25 fps: 6 905 094.9 ms; taken as the decimal 23.9760 it would be
    // 6 905 088, 7 ms earlier.
    EXPECT_EQ(frameRateMap(rate("23.976"), rate("25"))->apply(7200000), 6905095);
    EXPECT_EQ(frameRateMap(rate("23.9760"), rate("25"))->apply(7200000), 6905088);
}

TEST(FrameRate, changesTheRangeOrRefusesItAsAWhole)
{
    const std::vector<TimePair> times = {{"00:00:25,000", "00:00:26,000"}, {"00:00:50,000", "00:00:52,000"}, {"596:00:00,000", "596:00:01,000"}};
    struct Case {
        const char *name;
        SubtitleRange range;
        const char *from;
        const char *to;
        Outcome::Kind kind;
        std::vector<TimePair> expected;
        const char *message;
    };
    // Worked: 596:00:00,000 is 2 145 600 000 ms. Going 25 to 24 gives 2 235 000 000, which is past
    // the limit, so nothing changes. Going 24 to 25 gives 2 059 776 000, which is 572:09:36,000.
    // Ranges count from 1 and include both ends.
    const Case cases[] = {
        {"25 to 24 on the first two", {1, 2}, "25", "24", Outcome::Kind::Applied,
         {{"00:00:26,042", "00:00:27,083"}, {"00:00:52,083", "00:00:54,167"}, times[2]}, ""},
        {"24 to 25 on all", {1, 3}, "24", "25", Outcome::Kind::Applied,
         {{"00:00:24,000", "00:00:24,960"}, {"00:00:48,000", "00:00:49,920"}, {"572:09:36,000", "572:09:36,960"}}, ""},
        {"25 to 24 past the limit", {1, 3}, "25", "24", Outcome::Kind::Refused, times,
         "The new start of subtitle 3 would fall past 596:31:23,647, the largest time a subtitle can have; nothing was changed."},
        {"the same rate", {1, 3}, "29.97", "ntsc", Outcome::Kind::Unchanged, times, ""},
        {"no range", {0, 0}, "25", "24", Outcome::Kind::Refused, times, "You must select title range."},
    };
    for (const Case &c : cases) {
        SubtitleDocument document = makeDocument(times);
        // run changes the document, so each case builds its own.
        const Ran outcome = run(ChangeFrameRate(document, c.range, rate(c.from), rate(c.to)), document);
        EXPECT_EQ(outcome.kind(), c.kind) << c.name << ": " << outcome.message();
        EXPECT_EQ(outcome.message(), c.message) << c.name;
        EXPECT_EQ(spansOf(document), spans(c.expected)) << c.name;
    }
}
