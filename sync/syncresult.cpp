#include "sync/syncresult.h"

namespace vorka::sync {

const std::vector<Ratio> &usualRates()
{
    // 23.976 frames per second is exactly 24000/1001.
    static const std::vector<Ratio> rates = {
        {1, 1}, {25 * 1001, 24000}, {24000, 25 * 1001}, {25, 24}, {24, 25}, {30, 25}, {25, 30},
    };
    return rates;
}

} // namespace vorka::sync
