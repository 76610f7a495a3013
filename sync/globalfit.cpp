/*
 * For each rate, fitGlobal maps every subtitle to frames at offset zero and builds one correlator
 * sized to the widest spread of subtitles that remain. It correlates the rates two at a time and
 * takes each curve's first peak as a frame offset. refineFit then searches the frames around that
 * offset for the highest totalEvidence. The fits come back sorted by evidence, highest first, and
 * the cancel flag is checked only between pairs of rates.
 */
#include "sync/globalfit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sync/correlation.h"

namespace vorka::sync {

namespace {

// Half-width of the refinement search, in 10 ms frames either side of the correlation peak.
constexpr std::int64_t kRefineFrames = 2 * kCoarseFrames;
// 10 * 60 * 100 frames of 10 ms is ten minutes of slack past twice the film's length.
constexpr std::int64_t kOutlierFrames = 10 * 60 * 100;

} // namespace

std::int64_t totalEvidence(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate, Milliseconds offset)
{
    std::int64_t sum = 0;
    for (const TimeSpan &span : subtitles)
        sum += subtitleEvidence(track, mapToFrames(span, rate, offset));
    return sum;
}

GlobalFit refineFit(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate, std::int64_t offsetFrames)
{
    GlobalFit fit;
    fit.rate = rate;
    // Starting at the lowest value lets the first step always win; the strict comparison then
    // keeps the earliest offset among equal evidence.
    fit.evidence = std::numeric_limits<std::int64_t>::min();
    for (std::int64_t step = -kRefineFrames; step <= kRefineFrames; ++step) {
        // Clamped because a frame count times kFrameMs may leave the range of Milliseconds.
        const Milliseconds offset = Milliseconds::clamped((offsetFrames + step) * kFrameMs);
        const std::int64_t evidence = totalEvidence(track, subtitles, rate, offset);
        if (evidence > fit.evidence) {
            fit.evidence = evidence;
            fit.offset = offset;
        }
    }
    return fit;
}

std::vector<GlobalFit> fitGlobal(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const std::vector<Ratio> &rates,
                                 const std::atomic<bool> *cancel)
{
    // The transforms are nearly all of a fit's time on a long film; each is worth a look.
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    std::vector<GlobalFit> fits;
    if (subtitles.empty() || rates.empty())
        return fits;
    std::vector<std::vector<FrameSpan>> mapped(rates.size());
    // Starts at 1 so the correlator never gets a zero length, even when every subtitle is dropped
    // as an outlier.
    std::int64_t longest = 1;
    // A subtitle timed far beyond the film (a typo of a hundred hours) would blow the
    // transform up to gigabytes; it is left out of the correlation, not out of the refinement.
    const std::int64_t reach = 2 * track.frames() + kOutlierFrames;
    for (std::size_t r = 0; r < rates.size(); ++r) {
        std::int64_t first = std::numeric_limits<std::int64_t>::max(), end = 0;
        for (const TimeSpan &span : subtitles) {
            // Offset zero: the correlation curve supplies the offset.
            const FrameSpan frames = mapToFrames(span, rates[r], Milliseconds{0});
            if (frames.end >= reach)
                continue;
            mapped[r].push_back(frames);
            first = std::min(first, frames.first);
            end = std::max(end, frames.end);
        }
        if (!mapped[r].empty())
            longest = std::max(longest, end - first);
    }
    const SpeechCorrelator correlator(track, longest);
    // Each pass handles up to two rates, so cancellation is seen at most one pass late.
    for (std::size_t r = 0; r < rates.size() && !cancelled(); r += 2) {
        const bool pair = r + 1 < rates.size();
        // One curve per rate passed: two for a pair, one for a last odd rate; curves[k] belongs to
        // rates[r + k].
        const auto curves = correlator.correlate(mapped[r], pair ? &mapped[r + 1] : nullptr);
        for (std::size_t k = 0; k < curves.size(); ++k) {
            const auto peaks = curvePeaks(curves[k], 1, 1);
            if (!peaks.empty())
                fits.push_back(refineFit(track, subtitles, rates[r + k], peaks.front()));
        }
    }
    // Stable, so fits with equal evidence keep the order of their rates.
    std::stable_sort(fits.begin(), fits.end(), [](const GlobalFit &a, const GlobalFit &b) { return a.evidence > b.evidence; });
    return fits;
}

} // namespace vorka::sync
