#pragma once

#include <cstdint>
#include <vector>

namespace vorka::audio {

// A film's sound as a picture of its frequencies, for the timeline: one column per 20 ms, each
// of kBins cells from 60 Hz to 8 kHz spaced evenly on a log scale (so that the formants of
// speech, a few hundred hertz to a few kilohertz, take most of the height), each cell the
// loudness there, 0 (silence, 90 dB below full scale) to 255 (full scale).
struct Sonogram {
    static constexpr int kBins = 48;
    static constexpr int kColumnMs = 20;
    static constexpr double kLowestHz = 60.0;
    static constexpr double kHighestHz = 8000.0;

    std::vector<std::uint8_t> cells; // column after column, the lowest frequency first

    bool empty() const { return cells.empty(); }
    std::int64_t columns() const { return static_cast<std::int64_t>(cells.size() / kBins); }
    const std::uint8_t *column(std::int64_t index) const { return cells.data() + index * kBins; }
};

} // namespace vorka::audio
