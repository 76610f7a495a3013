#include "sync/syncresult.h"

namespace vorka::sync {

std::int64_t scaledTime(Milliseconds time, const Ratio &rate)
{
    // Exact in integers: times fit 32 bits and the ratios' terms stay below 2^16.
    const std::int64_t scaled = time.count() * rate.numerator;
    const std::int64_t half = rate.denominator / 2;
    return (scaled >= 0 ? scaled + half : scaled - half) / rate.denominator;
}

const std::vector<Ratio> &usualRates()
{
    // 23.976 frames per second is exactly 24000/1001, 29.97 is 30000/1001: a copy at 24 of a
    // film at 23.976 (or at 30 of one at 29.97) runs 1001/1000 as fast.
    static const std::vector<Ratio> rates = {
        {1, 1}, {25 * 1001, 24000}, {24000, 25 * 1001}, {25, 24}, {24, 25}, {30, 25}, {25, 30}, {1001, 1000}, {1000, 1001},
    };
    return rates;
}

} // namespace vorka::sync
