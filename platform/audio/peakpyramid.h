#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorka::audio {

// The lowest and highest sample of a stretch of sound.
struct PeakPair {
    std::int16_t low = 0;
    std::int16_t high = 0;

    bool operator==(const PeakPair &) const = default;
};

// A film's sound at every zoom, for drawing its waveform: level k holds one PeakPair per
// 2^(kFinestShift + k) samples (at 16 kHz, 2 ms at level 0, then 4 ms, 8 ms...), each level
// half as long as the one below, up to a single pair for the whole film. Any stretch of
// time is then answered from a handful of pairs, however wide it is.
class PeakPyramid {
public:
    static constexpr int kFinestShift = 5;

    PeakPyramid() = default;
    explicit PeakPyramid(std::vector<PeakPair> finest)
    {
        if (finest.empty())
            return;
        m_levels.push_back(std::move(finest));
        while (m_levels.back().size() > 1) {
            const std::vector<PeakPair> &below = m_levels.back();
            std::vector<PeakPair> level((below.size() + 1) / 2);
            for (std::size_t k = 0; k < level.size(); ++k) {
                const PeakPair &a = below[2 * k];
                const PeakPair &b = 2 * k + 1 < below.size() ? below[2 * k + 1] : a;
                level[k] = {std::min(a.low, b.low), std::max(a.high, b.high)};
            }
            m_levels.push_back(std::move(level));
        }
    }

    bool empty() const { return m_levels.empty(); }
    int levels() const { return static_cast<int>(m_levels.size()); }
    const std::vector<PeakPair> &level(int k) const { return m_levels[static_cast<std::size_t>(k)]; }
    static std::int64_t samplesPerPair(int level) { return std::int64_t{1} << (kFinestShift + level); }
    // Samples covered by the finest level: the track's length rounded up to a whole pair.
    std::int64_t samples() const { return empty() ? 0 : static_cast<std::int64_t>(m_levels.front().size()) << kFinestShift; }

    // The lowest and highest sample in [firstSample, endSample), from the coarsest level whose
    // pairs are no wider than the stretch; pairs cut by either end count whole, so a stretch
    // may show a peak up to one pair's width beyond it. {0, 0} outside the sound.
    PeakPair range(std::int64_t firstSample, std::int64_t endSample) const
    {
        firstSample = std::max<std::int64_t>(firstSample, 0);
        endSample = std::min(endSample, samples());
        if (empty() || endSample <= firstSample)
            return {};
        int k = 0;
        while (k + 1 < levels() && samplesPerPair(k + 1) <= endSample - firstSample)
            ++k;
        const int shift = kFinestShift + k;
        const std::vector<PeakPair> &pairs = level(k);
        const auto last = std::min(static_cast<std::size_t>((endSample - 1) >> shift), pairs.size() - 1);
        PeakPair out = pairs[static_cast<std::size_t>(firstSample >> shift)];
        for (auto i = static_cast<std::size_t>(firstSample >> shift) + 1; i <= last; ++i)
            out = {std::min(out.low, pairs[i].low), std::max(out.high, pairs[i].high)};
        return out;
    }

private:
    std::vector<std::vector<PeakPair>> m_levels;
};

} // namespace vorka::audio
