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

} // namespace

std::int64_t totalEvidence(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate, Milliseconds offset)
{
    std::int64_t sum = 0;
    for (const TimeSpan &span : subtitles)
        sum += subtitleEvidence(track, mapToFrames(span, rate, offset));
    return sum;
}

std::vector<GlobalFit> fitGlobal(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const std::vector<Ratio> &rates)
{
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

    Spectrum lines(size);
    for (std::size_t r = 0; r < rates.size(); ++r) {
        std::fill(lines.begin(), lines.end(), std::complex<double>{});
        std::int64_t lineSteps = 1;
        for (const FrameSpan &span : mapped[r]) {
            const std::int64_t first = std::max<std::int64_t>(0, span.first / kCoarse);
            const std::int64_t end = std::max(first + 1, span.end / kCoarse);
            for (std::int64_t step = std::max<std::int64_t>(0, first - kEdgeSteps); step < first; ++step)
                lines[static_cast<std::size_t>(step)] -= static_cast<double>(kEdgeWeight);
            for (std::int64_t step = first; step < end; ++step)
                lines[static_cast<std::size_t>(step)] += step < first + kEdgeSteps ? 1.0 + kEdgeWeight : 1.0;
            lineSteps = std::max(lineSteps, end);
        }
        fft(lines, false);
        for (std::size_t k = 0; k < size; ++k)
            lines[k] = speech[k] * std::conj(lines[k]);
        fft(lines, true);

        // Lags from "the last subtitle just reaches the film's start" to "the first reaches its end".
        double top = -std::numeric_limits<double>::infinity();
        std::int64_t topLag = 0;
        for (std::int64_t lag = -(lineSteps - 1); lag < speechSteps; ++lag) {
            const double value = lines[static_cast<std::size_t>((lag + static_cast<std::int64_t>(size)) % static_cast<std::int64_t>(size))].real();
            if (value > top) {
                top = value;
                topLag = lag;
            }
        }

        GlobalFit fit;
        fit.rate = rates[r];
        fit.evidence = std::numeric_limits<std::int64_t>::min();
        for (std::int64_t step = -kRefineSteps; step <= kRefineSteps; ++step) {
            const Milliseconds offset{(topLag * kCoarse + step) * kFrameMs};
            const std::int64_t evidence = totalEvidence(track, subtitles, rates[r], offset);
            if (evidence > fit.evidence) {
                fit.evidence = evidence;
                fit.offset = offset;
            }
        }
        fits.push_back(fit);
    }
    std::stable_sort(fits.begin(), fits.end(), [](const GlobalFit &a, const GlobalFit &b) { return a.evidence > b.evidence; });
    return fits;
}

} // namespace vorka::sync
