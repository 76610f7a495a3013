#pragma once

#include <cstdint>
#include <vector>

namespace vorka::video {

// A picture seen small: the mean of each cell of a grid over its brightness (kLumaCols by
// kLumaRows) and over each of its two colours (half as fine), 0..255 each.
struct PictureSketch {
    static constexpr int kLumaCols = 32, kLumaRows = 18;
    static constexpr int kColourCols = 16, kColourRows = 9;
    std::vector<std::uint8_t> cells; // brightness, then the two colours

    // How unlike two pictures are: the mean difference of their cells' brightness plus that of
    // their colours; 0 for equal pictures.
    double distance(const PictureSketch &other) const;
};

// How unlike a picture is from the one shown before it.
struct PictureChange {
    std::int64_t ms = 0; // when the picture is shown
    double distance = 0;
    std::int64_t beforeMs = 0; // when the picture it is compared with is shown
};

// The pictures that start a new shot: a change well above the changes of the pictures around
// it (movement within a shot changes every picture a little; a cut changes one a lot). Sorted
// by time; changes must be sorted too.
std::vector<std::int64_t> pickCuts(const std::vector<PictureChange> &changes);

} // namespace vorka::video
