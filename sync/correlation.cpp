/*
 * Builds the film's speech spectrum once at 40 ms steps. Each call turns one or two subtitle lists
 * into weighted step signals, correlates them with the speech by FFT, and returns one score curve
 * per list, indexed by offset. Each list is written relative to its own origin from originOf, so
 * the curve's offsets subtract that origin again. curvePeaks then picks the best well-separated
 * offsets from a curve.
 */
#include "sync/correlation.h"

#include <algorithm>

#include "sync/fft.h"

namespace vorka::sync {

namespace {

using Spectrum = std::vector<std::complex<double>>;

// The onset in whole 40 ms steps, rounded to nearest: an onset of 30 frames would give (30 + 2) /
// 4 = 8 steps.
constexpr std::int64_t kEdgeSteps = (kOnsetFrames + kCoarseFrames / 2) / kCoarseFrames;

// fft needs a power-of-two length: 5 gives 8, and 0 gives 1.
std::size_t powerOfTwoAtLeast(std::size_t size)
{
    std::size_t power = 1;
    while (power < size)
        power <<= 1;
    return power;
}

// Where a list's signal starts, in frames: a whole step before its first onset's edge.
std::int64_t originOf(const std::vector<FrameSpan> &spans)
{
    std::int64_t first = spans.empty() ? 0 : spans.front().first;
    for (const FrameSpan &span : spans)
        first = std::min(first, span.first);
    // Leaves room for the negative edge steps before the earliest onset, then rounds down to a
    // whole step, so offsets stay multiples of 4 frames. A first onset at 10 with 8 edge steps
    // gives 10 - 36 = -26, rounded to -28.
    const std::int64_t edge = first - (kEdgeSteps + 1) * kCoarseFrames;
    return edge >= 0 ? edge / kCoarseFrames * kCoarseFrames : -((-edge + kCoarseFrames - 1) / kCoarseFrames * kCoarseFrames);
}

// Adds a list as a signal at 40 ms steps from its origin, times unit (1 or i); returns the
// steps it spans.
std::int64_t addSignal(Spectrum &lines, const std::vector<FrameSpan> &spans, std::int64_t origin, std::int64_t limitSteps,
                       std::complex<double> unit)
{
    std::int64_t steps = 1;
    for (const FrameSpan &span : spans) {
        const std::int64_t first = (span.first - origin) / kCoarseFrames;
        // A span covers at least one step and is cut at limitSteps, so signal and speech together
        // fit the buffer and the circular correlation cannot wrap one lag onto another.
        const std::int64_t end = std::min(limitSteps, std::max(first + 1, (span.end - origin) / kCoarseFrames));
        if (first >= limitSteps)
            continue;
        // Speech just before an onset counts against it.
        for (std::int64_t step = std::max<std::int64_t>(0, first - kEdgeSteps); step < first; ++step)
            lines[static_cast<std::size_t>(step)] -= unit * static_cast<double>(kEdgeWeight);
        // A subtitle's first kEdgeSteps steps weigh 1 + kEdgeWeight; later steps weigh 1.
        for (std::int64_t step = first; step < end; ++step)
            lines[static_cast<std::size_t>(step)] += unit * (step < first + kEdgeSteps ? 1.0 + kEdgeWeight : 1.0);
        steps = std::max(steps, end);
    }
    return steps;
}

} // namespace

SpeechCorrelator::SpeechCorrelator(const SpeechTrack &track, std::int64_t lineFrames)
    : m_speechSteps((track.frames() + kCoarseFrames - 1) / kCoarseFrames), m_lineFrames(std::max<std::int64_t>(lineFrames, 1))
{
    // The longest list in steps, plus its lead of edge steps and slack for the origin's rounding.
    const std::int64_t lineSteps = m_lineFrames / kCoarseFrames + kEdgeSteps + 3;
    m_speech.resize(powerOfTwoAtLeast(static_cast<std::size_t>(m_speechSteps + lineSteps)));
    for (std::int64_t step = 0; step < m_speechSteps; ++step) {
        m_speech[static_cast<std::size_t>(step)]
            = static_cast<double>(track.weight(step * kCoarseFrames, (step + 1) * kCoarseFrames)) / (100.0 * kCoarseFrames);
    }
    fft(m_speech, false);
}

std::vector<SpeechCorrelator::Curve> SpeechCorrelator::correlate(const std::vector<FrameSpan> &first, const std::vector<FrameSpan> *second) const
{
    // Two lists share each pair of transforms: one in the real part, one in the imaginary.
    // Their spectra are pulled apart by symmetry, and as both correlations are real, the
    // inverse transform hands them back the same way.
    const std::size_t size = m_speech.size();
    const auto limitSteps = static_cast<std::int64_t>(size) - m_speechSteps;
    Spectrum lines(size);
    const std::complex<double> i{0.0, 1.0};
    const std::int64_t originFirst = originOf(first);
    const std::int64_t stepsFirst = addSignal(lines, first, originFirst, limitSteps, 1.0);
    const std::int64_t originSecond = second ? originOf(*second) : 0;
    const std::int64_t stepsSecond = second ? addSignal(lines, *second, originSecond, limitSteps, i) : 1;
    fft(lines, false);
    Spectrum product(size);
    for (std::size_t k = 0; k < size; ++k) {
        // With L the transform of first + i·second, first's spectrum is (L[k] + conj L[-k]) / 2
        // and second's is (L[k] - conj L[-k]) / 2i. Multiplying the speech by each conjugate
        // correlates them. The factor i sends the second's real result to the imaginary part after
        // the inverse transform.
        const std::complex<double> mirrored = std::conj(lines[(size - k) % size]);
        const std::complex<double> a = (lines[k] + mirrored) / 2.0;
        const std::complex<double> b = (lines[k] - mirrored) / (2.0 * i);
        product[k] = m_speech[k] * std::conj(a) + i * m_speech[k] * std::conj(b);
    }
    // Frees the buffer before the inverse transform.
    lines = {};
    fft(product, true);

    const auto curveOf = [&](std::int64_t steps, std::int64_t origin, bool imaginary) {
        Curve curve;
        // Lag runs from -(steps - 1), where the list's last step meets speech step 0. A lag puts
        // frame origin + 4n onto 4(n + lag), so the offset is 4·lag - origin. For example, steps 3
        // and origin -28 give a first offset of 20 frames.
        const std::int64_t lowest = -(steps - 1);
        curve.firstOffsetFrames = lowest * kCoarseFrames - origin;
        curve.value.reserve(static_cast<std::size_t>(m_speechSteps - lowest));
        const auto wrap = static_cast<std::int64_t>(size);
        for (std::int64_t lag = lowest; lag < m_speechSteps; ++lag) {
            // Negative lags sit at the top of the circular result.
            const std::complex<double> value = product[static_cast<std::size_t>((lag + wrap) % wrap)];
            curve.value.push_back(imaginary ? value.imag() : value.real());
        }
        return curve;
    };
    std::vector<Curve> curves;
    curves.push_back(curveOf(stepsFirst, originFirst, false));
    if (second)
        curves.push_back(curveOf(stepsSecond, originSecond, true));
    return curves;
}

std::vector<std::int64_t> curvePeaks(const SpeechCorrelator::Curve &curve, std::size_t count, std::int64_t apartFrames)
{
    const std::vector<double> &value = curve.value;
    std::vector<std::size_t> maxima;
    for (std::size_t k = 0; k < value.size(); ++k) {
        // One maximum per plateau, at its left end. The curve's ends count when their single
        // neighbour is not higher.
        if ((k == 0 || value[k] > value[k - 1]) && (k + 1 == value.size() || value[k] >= value[k + 1]))
            maxima.push_back(k);
    }
    const auto higher = [&value](std::size_t a, std::size_t b) { return value[a] > value[b]; };
    // The few highest maxima nearly always hold the peaks wanted; all of them are sorted only
    // when they do not.
    const std::size_t head = std::min(maxima.size(), 64 * count);
    std::partial_sort(maxima.begin(), maxima.begin() + static_cast<std::ptrdiff_t>(head), maxima.end(), higher);
    std::vector<std::int64_t> peaks;
    // Best first; a peak within apartFrames of one already taken is skipped. A count of 0 returns
    // nothing.
    for (std::size_t n = 0; n < maxima.size() && peaks.size() < count; ++n) {
        if (n == head)
            std::sort(maxima.begin() + static_cast<std::ptrdiff_t>(head), maxima.end(), higher);
        const std::int64_t offset = curve.firstOffsetFrames + static_cast<std::int64_t>(maxima[n]) * kCoarseFrames;
        if (std::none_of(peaks.begin(), peaks.end(), [&](std::int64_t peak) { return std::abs(peak - offset) < apartFrames; }))
            peaks.push_back(offset);
    }
    return peaks;
}

} // namespace vorka::sync
