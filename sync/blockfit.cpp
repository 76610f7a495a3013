/*
 * Cuts the subtitles into runs and correlates each run with the film's speech to find its
 * likeliest offsets. Each offset is then refined by trying every offset within a few coarse steps,
 * and a run's placements are kept sorted by evidence. Runs go to one correlator two at a time, and
 * that correlator is built for the widest run's span. The refinement scores with placedEvidence
 * over all of a run's subtitles.
 */
#include "sync/blockfit.h"

#include <algorithm>
#include <limits>

#include "sync/breakfit.h"
#include "sync/correlation.h"

namespace vorka::sync {

namespace {

constexpr int kBlocks = 40;
constexpr int kLeastBlockSize = 12;
constexpr std::int64_t kRefineFrames = 2 * kCoarseFrames;
// A subtitle this far past the film is a typo; it would stretch a run's transform for nothing.
constexpr std::int64_t kOutlierFrames = 10 * 60 * 100;

} // namespace

std::int64_t placedEvidence(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, int first, int last, const Ratio &rate,
                            std::int64_t offsetFrames)
{
    std::int64_t sum = 0;
    const Milliseconds offset = Milliseconds::clamped(offsetFrames * kFrameMs);
    for (int i = first; i <= last; ++i)
        sum += placedEvidence(track, mapToFrames(subtitles[static_cast<std::size_t>(i)], rate, offset));
    return sum;
}

std::vector<BlockFit> fitBlocks(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const Ratio &rate, std::size_t peaks,
                                const std::atomic<bool> *cancel)
{
    const int count = static_cast<int>(subtitles.size());
    // Example: 1000 subtitles give runs of max(12, 1039 / 40 = 25) = 25, so 40 runs; 100 subtitles
    // give runs of 12.
    const int size = std::max(kLeastBlockSize, (count + kBlocks - 1) / kBlocks);
    // Spans past this reach on either side are left out of the correlation signal only; the
    // refinement still scores every subtitle of the run.
    const std::int64_t reach = 2 * track.frames() + kOutlierFrames;
    std::vector<BlockFit> blocks;
    std::vector<std::vector<FrameSpan>> signals;
    std::int64_t longest = 1;
    for (int first = 0; first < count; first += size) {
        BlockFit block;
        block.first = first;
        // Example: with 29 subtitles at size 12, the run 12..23 would leave 5, under 6, so it
        // becomes 12..28 and the loop ends.
        block.last = std::min(count, first + size) - 1;
        // The last run takes a short remainder rather than standing on a few subtitles.
        if (count - block.last - 1 < size / 2) {
            block.last = count - 1;
            first = count;
        }
        std::vector<FrameSpan> spans;
        for (int i = block.first; i <= block.last; ++i) {
            const FrameSpan frames = mapToFrames(subtitles[static_cast<std::size_t>(i)], rate, Milliseconds{0});
            if (frames.end < reach && frames.first > -reach)
                spans.push_back(frames);
        }
        if (!spans.empty()) {
            const auto [low, high] = std::minmax_element(spans.begin(), spans.end(), [](const FrameSpan &a, const FrameSpan &b) { return a.first < b.first; });
            std::int64_t end = high->end;
            for (const FrameSpan &span : spans)
                end = std::max(end, span.end);
            // longest ends as the widest frame span of any run, from its earliest start to its
            // latest end, and is at least 1.
            longest = std::max(longest, end - low->first);
        }
        blocks.push_back(block);
        signals.push_back(std::move(spans));
    }
    const SpeechCorrelator correlator(track, longest);
    for (std::size_t b = 0; b < blocks.size(); b += 2) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            // Runs from b on were never correlated, so they are dropped rather than returned
            // without placements.
            blocks.resize(b);
            break;
        }
        const bool pair = b + 1 < blocks.size();
        const auto curves = correlator.correlate(signals[b], pair ? &signals[b + 1] : nullptr);
        for (std::size_t k = 0; k < curves.size(); ++k) {
            BlockFit &block = blocks[b + k];
            // A run whose every subtitle fell outside the reach has no signal; it is kept, but
            // with no placements.
            if (signals[b + k].empty())
                continue;
            // Each peak is refined by direct evidence over every step within kRefineFrames; the
            // strict comparison keeps the lowest offset on ties.
            for (const std::int64_t peak : curvePeaks(curves[k], peaks, 100)) {
                std::int64_t best = std::numeric_limits<std::int64_t>::min(), bestOffset = peak;
                for (std::int64_t step = -kRefineFrames; step <= kRefineFrames; ++step) {
                    const std::int64_t evidence = placedEvidence(track, subtitles, block.first, block.last, rate, peak + step);
                    if (evidence > best) {
                        best = evidence;
                        bestOffset = peak + step;
                    }
                }
                block.offsetFrames.push_back(bestOffset);
                block.evidence.push_back(best);
            }
            // Refined, a lower peak can come out on top.
            std::vector<std::size_t> order(block.evidence.size());
            for (std::size_t k2 = 0; k2 < order.size(); ++k2)
                order[k2] = k2;
            std::sort(order.begin(), order.end(), [&block](std::size_t a, std::size_t c) { return block.evidence[a] > block.evidence[c]; });
            // Copying and then overwriting keeps each offset paired with its own evidence by index
            // after the sort.
            BlockFit sorted = block;
            for (std::size_t k2 = 0; k2 < order.size(); ++k2) {
                sorted.offsetFrames[k2] = block.offsetFrames[order[k2]];
                sorted.evidence[k2] = block.evidence[order[k2]];
            }
            block = std::move(sorted);
        }
    }
    return blocks;
}

} // namespace vorka::sync
