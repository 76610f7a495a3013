/*
 * Decodes one audio track in parallel slices of time and adds up what they report. The track's
 * stated length, from partableSamples, sets how many parts there are and where their frame-aligned
 * borders fall. Each PartDecoder gets its part's sink and a SharedRun they all share; through it,
 * one failing part stops the others. Part 0 runs on the calling thread and the rest on threads of
 * their own. The summary is built only after every thread is joined.
 */
#include "platform/audio/audiodecoder.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/audiotracks.h"
#include "platform/audio/decoderun.h"
#include "platform/audio/partdecoder.h"

namespace vorka::audio {

namespace {

// Stretches closer than this are one stretch to a person; shorter ones are not worth telling.
constexpr std::int64_t kJoinedSamples = kSampleRate / 2;
constexpr std::int64_t kShortestToTell = kSampleRate / 10;

// Merging comes before the length filter. [0,1000) and [5000,9000) are 4000 samples apart, within
// 8000, so they join as [0,9000) and are kept. A lone [20000,21000) is dropped as shorter than
// 1600 samples.
std::vector<SampleRange> joined(std::vector<SampleRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](const SampleRange &a, const SampleRange &b) { return a.first < b.first; });
    std::vector<SampleRange> merged;
    for (const SampleRange &range : ranges) {
        if (!merged.empty() && range.first - merged.back().end <= kJoinedSamples)
            merged.back().end = std::max(merged.back().end, range.end);
        else
            merged.push_back(range);
    }
    std::erase_if(merged, [](const SampleRange &range) { return range.end - range.first < kShortestToTell; });
    return merged;
}

} // namespace

Expected<DecodeSummary, AudioError> decodeAudioTrack(const std::string &path, int track, int maxParts, const SinkForPart &sinkFor,
                                                     const DecodeControl &control)
{
    std::optional<AudioError> problem;
    const std::int64_t total = partableSamples(path, track, problem);
    if (problem)
        return unexpected(*problem);
    // Parts shorter than a minute would spend more on opening and seeking than they save.
    int parts = std::max(1, maxParts);
    if (total < 0)
        parts = 1;
    else
        parts = static_cast<int>(std::clamp<std::int64_t>(total / (60 * kSampleRate), 1, parts));

    SharedRun run(control, total);
    std::vector<std::unique_ptr<PartDecoder>> decoders;
    for (int k = 0; k < parts; ++k) {
        AudioPart part;
        part.index = k;
        // Part k's end and part k+1's start come from the same expression, so the parts meet
        // without gap or overlap. The last part runs to -1, so samples past the stated length
        // still land in it.
        part.firstSample = k == 0 ? 0 : total * k / parts / kFrameSamples * kFrameSamples;
        part.endSample = k + 1 == parts ? -1 : total * (k + 1) / parts / kFrameSamples * kFrameSamples;
        decoders.push_back(std::make_unique<PartDecoder>(path, track, part, total, sinkFor(part), run));
    }
    // Each thread writes only its own slot, so no lock is needed; the slots are read only after
    // every join.
    std::vector<std::optional<AudioError>> failures(decoders.size());
    std::vector<std::thread> threads;
    const auto decodePart = [&](std::size_t k) {
        failures[k] = decoders[k]->run();
        if (failures[k])
            run.fail();
    };
    for (std::size_t k = 1; k < decoders.size(); ++k)
        threads.emplace_back(decodePart, k);
    decodePart(0);
    for (std::thread &thread : threads)
        thread.join();
    // A cancel is answered before any part's failure is looked at. Otherwise the lowest-numbered
    // failing part's error is the one returned.
    if (run.cancelled())
        return unexpected(cancelledError());

    DecodeSummary summary;
    summary.parts = parts;
    summary.statedSamples = total;
    std::vector<SampleRange> unheard;
    for (std::size_t k = 0; k < decoders.size(); ++k) {
        if (failures[k])
            return unexpected(*failures[k]);
        summary.samples += decoders[k]->delivered();
        unheard.insert(unheard.end(), decoders[k]->unheard().begin(), decoders[k]->unheard().end());
    }
    summary.unheard = joined(std::move(unheard));
    run.finish();
    return summary;
}

} // namespace vorka::audio
