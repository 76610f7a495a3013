#include "sync/aligner.h"

#include <algorithm>
#include <cstdlib>
#include <future>
#include <limits>

#include "sync/blockfit.h"
#include "sync/boundaries.h"
#include "sync/globalfit.h"
#include "sync/speechtrack.h"
#include "sync/verdict.h"

namespace vorka::sync {

namespace {

constexpr std::size_t kRatesWithBreaks = 3;
constexpr std::size_t kPeaksPerBlock = 3;
// Around each run's own best placements the breaks may settle this far either way: a whole
// segment's best lies a few steps from those of its runs.
constexpr std::int64_t kCandidateFrames = 15;
// Every offset this near the overall fit is a candidate too: a break of a few seconds moves
// too few subtitles to stand out in a run's own fit.
constexpr std::int64_t kNearFrames = 60 * 100;

// The best placement of the subtitles over one track, what it earned, and the runs of
// subtitles fitted on their own that it was made from.
struct Search {
    BreakFit fit;
    std::vector<BlockFit> blocks;
    Milliseconds global{0};
    std::vector<std::int64_t> candidates; // the offsets the breaks were chosen from, in frames
};

std::vector<std::int64_t> candidatesFrom(const std::vector<BlockFit> &blocks, std::int64_t globalFrames, std::int64_t radiusFrames)
{
    std::vector<std::int64_t> centres = {globalFrames};
    for (const BlockFit &block : blocks)
        centres.insert(centres.end(), block.offsetFrames.begin(), block.offsetFrames.end());
    std::vector<std::int64_t> candidates;
    for (std::int64_t step = -std::min(kNearFrames, radiusFrames); step <= std::min(kNearFrames, radiusFrames); ++step)
        candidates.push_back(globalFrames + step);
    for (const std::int64_t centre : centres) {
        for (std::int64_t step = -kCandidateFrames; step <= kCandidateFrames; ++step) {
            if (std::abs(centre + step - globalFrames) <= radiusFrames)
                candidates.push_back(centre + step);
        }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    return candidates;
}

// The evidence the fit's subtitles earn from the speech alone, without the costs of breaks or
// of subtitles outside the film: what chance is measured against.
std::int64_t speechEvidence(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const std::vector<SyncSegment> &segments)
{
    std::int64_t sum = 0;
    for (const SyncSegment &segment : segments) {
        for (int i = segment.first; i <= segment.last; ++i) {
            const FrameSpan span = mapToFrames(subtitles[static_cast<std::size_t>(i)], segment.rate, segment.offset);
            sum += span.first < 0 || span.first >= track.frames() ? 0 : subtitleEvidence(track, span);
        }
    }
    return sum;
}

Search bestFit(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const AlignOptions &options, std::size_t ratesWithBreaks)
{
    const std::vector<GlobalFit> fits = fitGlobal(track, subtitles, options.rates, options.cancel);
    Search best;
    if (fits.empty())
        return best;
    if (!options.allowBreaks) {
        SyncSegment whole;
        whole.last = static_cast<int>(subtitles.size()) - 1;
        whole.offset = fits.front().offset;
        whole.rate = fits.front().rate;
        best.fit.segments.push_back(whole);
        best.fit.objective = fits.front().evidence;
        best.blocks = fitBlocks(track, subtitles, whole.rate, 1, options.cancel);
        best.global = whole.offset;
        return best;
    }
    // With breaks, the rate whose single fit wins can lose to one that fits every run between
    // breaks; the best few rates each get their own search.
    best.fit.objective = std::numeric_limits<std::int64_t>::min();
    const std::int64_t radius = options.breaks.searchRadius.count() / kFrameMs;
    for (std::size_t k = 0; k < std::min(fits.size(), ratesWithBreaks); ++k) {
        // A rate whose single fit is poor is not the rate of breaks far apart either; its runs
        // are not worth their transforms, and the offsets near its fit are searched alone.
        std::vector<BlockFit> blocks;
        if (k == 0 || fits[k].evidence >= fits.front().evidence / 2)
            blocks = fitBlocks(track, subtitles, fits[k].rate, kPeaksPerBlock, options.cancel);
        const std::int64_t global = fits[k].offset.count() / kFrameMs;
        std::vector<std::int64_t> candidates = candidatesFrom(blocks, global, radius);
        BreakFit fit = fitWithBreaks(track, subtitles, fits[k].rate, candidates, options.breaks, options.cancel);
        if (fit.objective > best.fit.objective) {
            best.fit = std::move(fit);
            best.blocks = std::move(blocks);
            best.global = fits[k].offset;
            best.candidates = std::move(candidates);
        }
    }
    // The runs weigh the fit found, whatever found it.
    if (best.blocks.empty() && !best.fit.segments.empty())
        best.blocks = fitBlocks(track, subtitles, best.fit.segments.front().rate, 1, options.cancel);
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
    result.scoreBefore = speechShareUnder(track, subtitles, 0, last, Ratio{}, Milliseconds{0});

    // What the same search earns by chance: the film played backwards has speech of the same
    // amount and rhythm, but nothing in it belongs to these subtitles. A real fit earns well
    // above it; subtitles of another film, or a film without their dialogue, do not. It runs
    // beside the real search, on the core the decoder no longer needs.
    auto chanceSearch = std::async(std::launch::async, [&activity, &subtitles, &options] {
        SpeechActivity reversed = activity;
        std::reverse(reversed.level.begin(), reversed.level.end());
        const Milliseconds length = activity.duration();
        reversed.unheard.clear();
        for (auto span = activity.unheard.rbegin(); span != activity.unheard.rend(); ++span)
            reversed.unheard.push_back({Milliseconds::clamped(length.count() - span->end.count()), Milliseconds::clamped(length.count() - span->start.count())});
        const SpeechTrack backwards(reversed);
        return speechEvidence(backwards, subtitles, bestFit(backwards, subtitles, options, 1).fit.segments);
    });
    Search search = bestFit(track, subtitles, options, kRatesWithBreaks);
    const std::int64_t chance = chanceSearch.get();
    if (cancelled()) {
        result.cancelled = true;
        return result;
    }
    // The same search with the order let go, over the subtitles the fit puts inside the film:
    // what it gains, the order cost the fit, and that means subtitles with no place in the film
    // in their order, a scene it lacks. (Those outside the film, or over sound that was not
    // heard, would gain whatever chance offers them anywhere; the cost of lying outside is
    // counted elsewhere.)
    if (!search.candidates.empty() && !search.fit.segments.empty()) {
        std::vector<TimeSpan> inside;
        const auto breakCost = static_cast<std::int64_t>(options.breaks.breakCostSubtitles * static_cast<double>(kPerfectStart));
        std::int64_t ordered = -breakCost * static_cast<std::int64_t>(search.fit.segments.size() - 1);
        for (const SyncSegment &segment : search.fit.segments) {
            for (int i = segment.first; i <= segment.last; ++i) {
                const FrameSpan span = mapToFrames(subtitles[static_cast<std::size_t>(i)], segment.rate, segment.offset);
                if (span.first < 0 || span.first >= track.frames() || !track.heard(span.first))
                    continue;
                inside.push_back(subtitles[static_cast<std::size_t>(i)]);
                ordered += subtitleEvidence(track, span);
            }
        }
        BreakOptions unordered = options.breaks;
        unordered.keepOrder = false;
        const BreakFit free = fitWithBreaks(track, inside, search.fit.segments.front().rate, search.candidates, unordered, options.cancel);
        if (!free.segments.empty())
            result.evidence.orderCost = static_cast<double>(std::max<std::int64_t>(0, free.objective - ordered)) / static_cast<double>(kPerfectStart);
    }
    result.segments = std::move(search.fit.segments);
    settleBoundaries(track, subtitles, result.segments);
    if (const std::int64_t earned = speechEvidence(track, subtitles, result.segments); earned > 0)
        result.margin = std::max(0.0, 1.0 - static_cast<double>(std::max<std::int64_t>(chance, 0)) / static_cast<double>(earned));
    judge(result, track, subtitles, search.blocks, search.global, options);
    return result;
}

} // namespace vorka::sync
