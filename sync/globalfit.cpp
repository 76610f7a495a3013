#include "sync/globalfit.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "sync/fft.h"

namespace vorka::sync {

namespace {

constexpr std::int64_t kCoarse = 4; // frames per correlation step: 40 ms
constexpr std::int64_t kRefineSteps = kCoarse * 2;
constexpr std::int64_t kOutlierSteps = 10 * 60 * 100 / kCoarse;
constexpr std::int64_t kEdgeSteps = (kOnsetFrames + kCoarse / 2) / kCoarse;

using Spectrum = std::vector<std::complex<double>>;

std::size_t powerOfTwoAtLeast(std::size_t size)
{
    std::size_t power = 1;
    while (power < size)
        power <<= 1;
    return power;
}

// Adds one rate's subtitles as a signal at 40 ms steps, times unit (1 or i); returns the steps
// it spans.
std::int64_t addSubtitleSignal(Spectrum &lines, const std::vector<FrameSpan> &spans, std::complex<double> unit)
{
    std::int64_t steps = 1;
    for (const FrameSpan &span : spans) {
        const std::int64_t first = std::max<std::int64_t>(0, span.first / kCoarse);
        const std::int64_t end = std::max(first + 1, span.end / kCoarse);
        for (std::int64_t step = std::max<std::int64_t>(0, first - kEdgeSteps); step < first; ++step)
            lines[static_cast<std::size_t>(step)] -= unit * static_cast<double>(kEdgeWeight);
        for (std::int64_t step = first; step < end; ++step)
            lines[static_cast<std::size_t>(step)] += unit * (step < first + kEdgeSteps ? 1.0 + kEdgeWeight : 1.0);
        steps = std::max(steps, end);
    }
    return steps;
}

} // namespace

std::int64_t totalEvidence(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate, Milliseconds offset)
{
    std::int64_t sum = 0;
    for (const TimeSpan &span : subtitles)
        sum += subtitleEvidence(track, mapToFrames(span, rate, offset));
    return sum;
}

namespace {

// The best lag of one rate's correlation (the real or imaginary part of correlation), refined
// at 10 ms around it.
GlobalFit refineBest(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate, const Spectrum &correlation,
                     std::int64_t lineSteps, std::int64_t speechSteps, bool imaginary)
{
    const auto size = static_cast<std::int64_t>(correlation.size());
    // Lags from "the last subtitle just reaches the film's start" to "the first reaches its end".
    double top = -std::numeric_limits<double>::infinity();
    std::int64_t topLag = 0;
    for (std::int64_t lag = -(lineSteps - 1); lag < speechSteps; ++lag) {
        const std::complex<double> value = correlation[static_cast<std::size_t>((lag + size) % size)];
        const double part = imaginary ? value.imag() : value.real();
        if (part > top) {
            top = part;
            topLag = lag;
        }
    }
    GlobalFit fit;
    fit.rate = rate;
    fit.evidence = std::numeric_limits<std::int64_t>::min();
    for (std::int64_t step = -kRefineSteps; step <= kRefineSteps; ++step) {
        const Milliseconds offset = Milliseconds::clamped((topLag * kCoarse + step) * kFrameMs);
        const std::int64_t evidence = totalEvidence(track, subtitles, rate, offset);
        if (evidence > fit.evidence) {
            fit.evidence = evidence;
            fit.offset = offset;
        }
    }
    return fit;
}

} // namespace

std::vector<GlobalFit> fitGlobal(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const std::vector<Ratio> &rates,
                                 const std::atomic<bool> *cancel)
{
    // The transforms are nearly all of a fit's time on a long film; each is worth a look.
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    std::vector<GlobalFit> fits;
    if (subtitles.empty() || rates.empty())
        return fits;
    const std::int64_t speechSteps = (track.frames() + kCoarse - 1) / kCoarse;
    std::vector<std::vector<FrameSpan>> mapped(rates.size());
    std::int64_t longest = 1;
    // A subtitle timed far beyond the film (a typo of a hundred hours) would blow the
    // transform up to gigabytes; it is left out of the correlation, not out of the refinement.
    const std::int64_t reach = 2 * speechSteps + kOutlierSteps;
    for (std::size_t r = 0; r < rates.size(); ++r) {
        for (const TimeSpan &span : subtitles) {
            const FrameSpan frames = mapToFrames(span, rates[r], Milliseconds{0});
            if (frames.end / kCoarse >= reach)
                continue;
            mapped[r].push_back(frames);
            longest = std::max(longest, frames.end / kCoarse + 1);
        }
    }
    const std::size_t size = powerOfTwoAtLeast(static_cast<std::size_t>(speechSteps + longest));

    Spectrum speech(size);
    for (std::int64_t step = 0; step < speechSteps; ++step)
        speech[static_cast<std::size_t>(step)] = static_cast<double>(track.weight(step * kCoarse, (step + 1) * kCoarse)) / (100.0 * kCoarse);
    fft(speech, false);

    // Two rates share each pair of transforms: one in the real part, one in the imaginary.
    // Their spectra are pulled apart by symmetry, and as both correlations are real, the
    // inverse transform hands them back the same way.
    Spectrum lines(size), product(size);
    const std::complex<double> i{0.0, 1.0};
    for (std::size_t r = 0; r < rates.size() && !cancelled(); r += 2) {
        const bool pair = r + 1 < rates.size();
        std::fill(lines.begin(), lines.end(), std::complex<double>{});
        const std::int64_t stepsFirst = addSubtitleSignal(lines, mapped[r], 1.0);
        const std::int64_t stepsSecond = pair ? addSubtitleSignal(lines, mapped[r + 1], i) : 1;
        fft(lines, false);
        if (cancelled())
            break;
        for (std::size_t k = 0; k < size; ++k) {
            const std::complex<double> mirrored = std::conj(lines[(size - k) % size]);
            const std::complex<double> first = (lines[k] + mirrored) / 2.0;
            const std::complex<double> second = (lines[k] - mirrored) / (2.0 * i);
            product[k] = speech[k] * std::conj(first) + i * speech[k] * std::conj(second);
        }
        fft(product, true);
        fits.push_back(refineBest(track, subtitles, rates[r], product, stepsFirst, speechSteps, false));
        if (pair)
            fits.push_back(refineBest(track, subtitles, rates[r + 1], product, stepsSecond, speechSteps, true));
    }
    std::stable_sort(fits.begin(), fits.end(), [](const GlobalFit &a, const GlobalFit &b) { return a.evidence > b.evidence; });
    return fits;
}

} // namespace vorka::sync
