#include "sync/verdict.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "sync/breakfit.h"
#include "sync/correlation.h"

namespace vorka::sync {

namespace {

// A rival fit lies at least this far from the one found; nearer, it is the same fit.
constexpr std::int64_t kRivalApartFrames = 200;
constexpr std::int64_t kRefineFrames = 2 * kCoarseFrames;
constexpr std::size_t kRivalPeaks = 8;

struct Overlap {
    std::int64_t speech = 0;
    std::int64_t total = 0;
    double share() const { return total > 0 ? static_cast<double>(speech) / static_cast<double>(total) : 0.0; }
};

Overlap overlapOf(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, int first, int last, const Ratio &rate, Milliseconds offset)
{
    Overlap overlap;
    for (int i = first; i <= last; ++i) {
        const FrameSpan span = mapToFrames(subtitles[static_cast<std::size_t>(i)], rate, offset);
        overlap.speech += track.speechFrames(span.first, span.end);
        overlap.total += track.heardFrames(span.first, span.end);
    }
    return overlap;
}

// A subtitle's new start in ms exactly as applying the segment computes it, before any clamp.
std::int64_t movedStart(Milliseconds start, const SyncSegment &segment)
{
    return scaledTime(start, segment.rate) + segment.offset.count();
}

std::string secondsText(std::int64_t ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.3f s", static_cast<double>(ms) / 1000.0);
    return text;
}

bool outside(const SpeechTrack &track, const FrameSpan &span)
{
    return span.first < 0 || span.first >= track.frames();
}

// The best fit at least 2 s from the placed subtitles, the whole of them moved together, that
// leaves no more of them outside the film: its evidence and how far it lies.
struct Rival {
    std::int64_t fitEvidence = 0; // of the fit found, over the same subtitles
    std::int64_t evidence = std::numeric_limits<std::int64_t>::min();
    std::int64_t shiftFrames = 0;
};

Rival bestRival(const SpeechTrack &track, const std::vector<FrameSpan> &placed)
{
    Rival rival;
    if (placed.empty())
        return rival;
    // Subtitles far outside the film (typos of hours) stay outside at any shift worth a look;
    // left out, they keep the transform the film's size.
    std::vector<FrameSpan> near;
    for (const FrameSpan &span : placed) {
        if (span.first > -track.frames() && span.first < 2 * track.frames())
            near.push_back(span);
    }
    if (near.empty())
        return rival;
    int outsideNow = 0;
    for (const FrameSpan &span : near) {
        rival.fitEvidence += placedEvidence(track, span);
        outsideNow += outside(track, span) ? 1 : 0;
    }
    std::int64_t first = near.front().first, end = near.front().end;
    for (const FrameSpan &span : near) {
        first = std::min(first, span.first);
        end = std::max(end, span.end);
    }
    const SpeechCorrelator correlator(track, end - first);
    const auto curves = correlator.correlate(near, nullptr);
    for (const std::int64_t peak : curvePeaks(curves.front(), kRivalPeaks, 100)) {
        if (std::abs(peak) < kRivalApartFrames)
            continue;
        for (std::int64_t shift = peak - kRefineFrames; shift <= peak + kRefineFrames; ++shift) {
            std::int64_t evidence = 0;
            int out = 0;
            for (const FrameSpan &span : near) {
                const FrameSpan moved{span.first + shift, span.end + shift};
                evidence += placedEvidence(track, moved);
                out += outside(track, moved) ? 1 : 0;
            }
            if (out <= outsideNow && evidence > rival.evidence) {
                rival.evidence = evidence;
                rival.shiftFrames = shift;
            }
        }
    }
    return rival;
}

} // namespace

double speechShareUnder(const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, int first, int last, const Ratio &rate,
                        Milliseconds offset)
{
    return overlapOf(track, subtitles, first, last, rate, offset).share();
}

void judge(SyncResult &result, const SpeechTrack &track, const std::vector<TimeSpan> &subtitles, const std::vector<BlockFit> &blocks,
           Milliseconds global, const AlignOptions &options)
{
    SyncEvidence &evidence = result.evidence;
    Overlap after;
    const std::size_t count = subtitles.size();
    std::vector<FrameSpan> placed;
    std::vector<const SyncSegment *> segmentOf(count, nullptr);
    bool inOrder = true, atEdge = false, beyondRadius = false;
    std::int64_t previousStart = std::numeric_limits<std::int64_t>::min();
    for (SyncSegment &segment : result.segments) {
        const Overlap part = overlapOf(track, subtitles, segment.first, segment.last, segment.rate, segment.offset);
        segment.confidence = part.share();
        after.speech += part.speech;
        after.total += part.total;
        const std::int64_t radius = options.breaks.searchRadius.count();
        if (radius < Milliseconds::kMaxCount && std::abs(segment.offset.count() - global.count()) >= radius - 100)
            atEdge = true;
        for (int i = segment.first; i <= segment.last; ++i) {
            const auto index = static_cast<std::size_t>(i);
            segmentOf[index] = &segment;
            const FrameSpan span = mapToFrames(subtitles[index], segment.rate, segment.offset);
            placed.push_back(span);
            const std::int64_t start = movedStart(subtitles[index].start, segment);
            evidence.linesBeforeStart += start < 0 ? 1 : 0;
            evidence.linesPastEnd += span.first >= track.frames() ? 1 : 0;
            if (i > 0 && subtitles[index].start >= subtitles[index - 1].start && start < previousStart)
                inOrder = false;
            previousStart = start;
        }
    }
    result.scoreAfter = after.share();

    // Each run of subtitles, fitted on its own over the whole film, says where it belongs; a
    // right fit puts most runs there (or somewhere as good). Runs that tell nothing (no speech
    // under their best placement, or lying past the film's end) are not counted.
    for (const BlockFit &block : blocks) {
        if (block.evidence.empty() || block.evidence.front() <= 0)
            continue;
        std::int64_t applied = 0;
        bool inside = false;
        for (int i = block.first; i <= block.last; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (!segmentOf[index])
                continue;
            const FrameSpan span = mapToFrames(subtitles[index], segmentOf[index]->rate, segmentOf[index]->offset);
            applied += placedEvidence(track, span);
            inside = inside || span.first < track.frames();
        }
        if (!inside)
            continue;
        ++evidence.blocks;
        if (static_cast<double>(applied) >= options.blockAgreement * static_cast<double>(block.evidence.front()))
            ++evidence.agreeingBlocks;
        else if (std::abs(block.offsetFrames.front() * kFrameMs - global.count()) > options.breaks.searchRadius.count())
            beyondRadius = true;
    }

    // Speech that repeats fits as well a whole period away: then nothing says which is right.
    const Rival rival = bestRival(track, placed);
    if (rival.fitEvidence > 0 && rival.evidence > std::numeric_limits<std::int64_t>::min()) {
        evidence.rivalShare = std::max(0.0, static_cast<double>(rival.evidence) / static_cast<double>(rival.fitEvidence));
        evidence.rivalShift = Milliseconds::clamped(rival.shiftFrames * kFrameMs);
    }

    std::vector<std::string> reasons;
    if (evidence.linesBeforeStart > 0)
        reasons.push_back(std::to_string(evidence.linesBeforeStart) + " subtitle(s) would start before the film");
    if (!inOrder)
        reasons.push_back("the subtitles would come out of order");
    if (evidence.orderCost > options.maxOrderCost)
        reasons.push_back("some subtitles have no place in the film in their order (a scene it lacks?)");
    if (atEdge)
        reasons.push_back("a break reaches the edge of the search radius");
    // A part that fits best beyond the limit, and not where the fit put it, was cut off by the
    // limit: what the fit made of it instead is a guess.
    if (beyondRadius)
        reasons.push_back("part of the subtitles fits best beyond the search radius");
    if (!result.segments.empty() && evidence.rivalShare >= options.rivalShare) {
        const std::int64_t offset = result.segments.front().offset.count();
        reasons.push_back("two fits are about equally good: offsets " + secondsText(offset) + " and "
                          + secondsText(offset + evidence.rivalShift.count()));
    }
    if (result.margin < options.minMargin)
        reasons.push_back("the fit hardly beats the film played backwards");
    if (evidence.blocks > 0 && static_cast<double>(evidence.agreeingBlocks) < options.minAgreeing * static_cast<double>(evidence.blocks))
        reasons.push_back("most parts of the subtitles fit better elsewhere");
    if (result.scoreAfter < options.minScoreAfter)
        reasons.push_back("too little of the subtitles' time lies over speech");
    if (result.segments.empty())
        reasons.push_back("nothing fits");
    for (const std::string &reason : reasons)
        result.refusal += (result.refusal.empty() ? "" : "; ") + reason;
    result.trustworthy = reasons.empty();
}

} // namespace vorka::sync
