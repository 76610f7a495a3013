#include "platform/video/cutpicker.h"

#include <algorithm>
#include <cstdlib>

namespace vorka::video {

namespace {

// A cut is at least this unlike its picture before, on the 0..255 scale of the cells...
constexpr double kLeastCut = 12.0;
// ...and this many times as unlike as any change of the pictures around it.
constexpr double kAboveAround = 2.5;
constexpr std::size_t kAround = 3; // pictures on either side

} // namespace

double PictureSketch::distance(const PictureSketch &other) const
{
    constexpr std::size_t luma = kLumaCols * kLumaRows;
    const std::size_t count = std::min(cells.size(), other.cells.size());
    if (count < luma)
        return 0;
    long brightness = 0;
    long colour = 0;
    for (std::size_t k = 0; k < count; ++k)
        (k < luma ? brightness : colour) += std::abs(int{cells[k]} - int{other.cells[k]});
    const double colourCells = static_cast<double>(std::max<std::size_t>(count - luma, 1));
    return static_cast<double>(brightness) / luma + static_cast<double>(colour) / colourCells;
}

std::vector<std::int64_t> pickCuts(const std::vector<PictureChange> &changes)
{
    std::vector<std::int64_t> cuts;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        const double here = changes[k].distance;
        if (here < kLeastCut)
            continue;
        double around = 0;
        const std::size_t from = k >= kAround ? k - kAround : 0;
        const std::size_t to = std::min(changes.size(), k + kAround + 1);
        for (std::size_t j = from; j < to; ++j) {
            if (j != k)
                around = std::max(around, changes[j].distance);
        }
        if (here >= kAboveAround * around)
            cuts.push_back(changes[k].ms);
    }
    return cuts;
}

} // namespace vorka::video
