#include "sync/aligner.h"

#include <algorithm>
#include <future>
#include <limits>

#include "sync/globalfit.h"
#include "sync/speechtrack.h"

namespace vorka::sync {

namespace {

constexpr std::size_t kRatesWithBreaks = 3;

struct Overlap {
    std::int64_t speech = 0;
    std::int64_t total = 0;
    double share() const { return total > 0 ? static_cast<double>(speech) / static_cast<double>(total) : 0.0; }
};

Overlap overlapOf(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, int first, int last, const Ratio &rate,
                  Milliseconds offset)
{
    Overlap overlap;
    for (int i = first; i <= last; ++i) {
        const FrameSpan span = mapToFrames(subtitles[static_cast<std::size_t>(i)], rate, offset);
        // Time past either end of the film says nothing either way: a film cut short, or
        // subtitles for a longer version, must not make a good fit look poor.
        overlap.speech += track.speechFrames(span.first, span.end);
        overlap.total += std::max<std::int64_t>(0, std::min(span.end, track.frames()) - std::max<std::int64_t>(span.first, 0));
    }
    return overlap;
}

// The best placement of the subtitles over one track and what it earned.
BreakFit bestFit(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const AlignOptions &options, std::size_t ratesWithBreaks)
{
    const std::vector<GlobalFit> fits = fitGlobal(track, subtitles, options.rates, options.cancel);
    BreakFit best;
    if (fits.empty())
        return best;
    if (!options.allowBreaks) {
        SyncSegment whole;
        whole.last = static_cast<int>(subtitles.size()) - 1;
        whole.offset = fits.front().offset;
        whole.rate = fits.front().rate;
        best.segments.push_back(whole);
        best.objective = fits.front().evidence;
        return best;
    }
    // With breaks, the rate whose single fit wins can lose to one that fits every run between
    // breaks; the best few rates each get their own search.
    best.objective = std::numeric_limits<std::int64_t>::min();
    for (std::size_t k = 0; k < std::min(fits.size(), ratesWithBreaks); ++k) {
        BreakFit fit = fitWithBreaks(track, subtitles, fits[k].rate, fits[k].offset, options.breaks, options.cancel);
        if (fit.objective > best.objective)
            best = std::move(fit);
    }
    return best;
}

} // namespace

SyncResult alignSubtitles(const SpeechActivity &activity, const std::vector<TimeSpan> &subtitles, const AlignOptions &options)
{
    SyncResult result;
    const auto cancelled = [&options] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };
    if (cancelled()) {
        result.cancelled = true;
        return result;
    }
    if (subtitles.empty())
        return result;
    const SpeechTrack track(activity);
    const int last = static_cast<int>(subtitles.size()) - 1;
    result.scoreBefore = overlapOf(track, subtitles, 0, last, Ratio{}, Milliseconds{0}).share();

    // What the same search earns by chance: the film played backwards has speech of the same
    // amount and rhythm, but nothing in it belongs to these subtitles. A real fit earns well
    // above it; subtitles of another film, or a film without their dialogue, do not. It runs
    // beside the real search, on the core the decoder no longer needs.
    auto chanceSearch = std::async(std::launch::async, [&activity, &subtitles, &options] {
        SpeechActivity reversed = activity;
        std::reverse(reversed.level.begin(), reversed.level.end());
        return bestFit(SpeechTrack(reversed), subtitles, options, 1);
    });
    BreakFit fit = bestFit(track, subtitles, options, kRatesWithBreaks);
    const BreakFit chance = chanceSearch.get();
    if (cancelled()) {
        result.cancelled = true;
        return result;
    }
    result.segments = std::move(fit.segments);
    if (fit.objective > 0)
        result.margin = std::max(0.0, 1.0 - static_cast<double>(std::max<std::int64_t>(chance.objective, 0)) / static_cast<double>(fit.objective));

    Overlap after;
    for (SyncSegment &segment : result.segments) {
        const Overlap part = overlapOf(track, subtitles, segment.first, segment.last, segment.rate, segment.offset);
        segment.confidence = part.share();
        after.speech += part.speech;
        after.total += part.total;
    }
    result.scoreAfter = after.share();
    result.trustworthy = result.margin >= options.minMargin && result.scoreAfter >= options.minScoreAfter
        && result.scoreAfter - activity.speechShare() >= options.minLift;
    return result;
}

} // namespace vorka::sync
