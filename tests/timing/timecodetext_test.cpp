/*
 * Compares setTimeCode, which writes a time code into an existing string, with
 * ConvertMillisecondsToTime over ±100 s, a second either side of each hour up to 120, 200000
 * pseudo-random times and the 32-bit extremes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "timing/timecodetext.h"

using namespace vorka;

// The fast writer must give the very text of the general conversion, rounding included.
TEST(TimeCodeText, matchesTheGeneralConversion)
{
    std::vector<std::int64_t> times;
    for (std::int64_t ms = -100000; ms <= 100000; ++ms)
        times.push_back(ms);
    for (std::int64_t hour = 1; hour <= 120; ++hour) {
        for (std::int64_t ms = hour * 3600000 - 1000; ms <= hour * 3600000 + 1000; ++ms)
            times.push_back(ms);
    }
    std::uint64_t seed = 12345;
    for (int k = 0; k < 200000; ++k) {
        // One 64-bit linear congruential step. Shifting right by 33 keeps 31 bits, and subtracting
        // 2^30 spreads the values around zero, negatives included.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        times.push_back(static_cast<std::int64_t>(seed >> 33) - (std::int64_t{1} << 30));
    }
    times.push_back(INT32_MAX);
    times.push_back(INT32_MIN);

    // The cell starts longer than any time code, so each write must replace the whole text rather
    // than leave a tail behind.
    std::string cell = "something longer than a time code";
    int mismatches = 0;
    for (const std::int64_t ms : times) {
        setTimeCode(cell, Milliseconds{ms});
        const std::string expected = ConvertMillisecondsToTime(Milliseconds{ms}, true);
        // Every mismatch is counted, but only the first five are printed.
        if (cell != expected && ++mismatches <= 5)
            ADD_FAILURE() << ms << " ms: " << cell << " instead of " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}
