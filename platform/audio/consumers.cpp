/*
 * Two film consumers, each feeding one decoding part's samples into a Part sink of its own, then
 * in finish() joining the parts into whole-film findings placed by each part's first sample.
 * SpeechConsumer gives every part its own speech detector and turns the joined decisions and
 * measures into smoothed levels. PeakConsumer keeps running min/max pairs and builds a PeakPyramid
 * from them. finish() must come after all the samples are consumed; it empties the parts and
 * leaves only the result, which is what saved() and restore() deal in.
 */
#include "platform/audio/consumers.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "sync/speechdetector.h"

namespace vorka::audio {

namespace {

// One 10 ms frame in samples, the unit that speech decisions and measures are counted in.
constexpr std::int64_t kFrameSamples = kSampleRate / 100;
// Samples per finest peak pair: 2 to the power of the pyramid's finest shift.
constexpr std::int64_t kPairSamples = std::int64_t{1} << PeakPyramid::kFinestShift;

} // namespace

class SpeechConsumer::Part : public SampleSink {
public:
    explicit Part(const AudioPart &part) : info(part) {}
    void consume(const std::int16_t *samples, std::size_t count) override { detector.feed(samples, count); }

    AudioPart info;
    sync::SpeechDetector detector;
};

SpeechConsumer::SpeechConsumer() = default;
SpeechConsumer::~SpeechConsumer() = default;

std::string SpeechConsumer::version() const
{
    return "webrtc-vad low-likelihood quiet-gate-60 centred-32ms top-hat-120ms-above-background-6dB share-0.1 near-voiced-0.7-100ms dense-half-of-510ms grow-250ms fill-200ms smooth-3 centre-or-mid";
}

SampleSink &SpeechConsumer::sinkFor(const AudioPart &part)
{
    // The consumer owns the sink. The returned reference stays valid while the vector grows,
    // because unique_ptr keeps each Part in place, and it lasts until finish() clears m_parts.
    m_parts.push_back(std::make_unique<Part>(part));
    return *m_parts.back();
}

void SpeechConsumer::finish()
{
    // Each part's frames go where its first sample lies; a part that ended early leaves silence.
    std::vector<std::uint8_t> decisions;
    std::vector<float> fluctuations, shares, voicing;
    // Pads 'to' with the silence value up to index 'at', then appends. If an earlier part already
    // runs past 'at', resize cuts 'to' back to 'at'.
    const auto append = [](std::vector<float> &to, const std::vector<float> &from, std::size_t at, float silence) {
        to.resize(at, silence);
        to.insert(to.end(), from.begin(), from.end());
    };
    for (const auto &part : m_parts) {
        // Integer division: a part starting 30 s in begins at frame 3000.
        const auto firstFrame = static_cast<std::size_t>(part->info.firstSample / kFrameSamples);
        part->detector.finish();
        decisions.resize(firstFrame, 0);
        decisions.insert(decisions.end(), part->detector.decisions().begin(), part->detector.decisions().end());
        const sync::FluctuationMeter &measures = part->detector.measures();
        // Padding frames take -120 for fluctuation and 0 for share and voicing.
        append(fluctuations, measures.fluctuations(), firstFrame, -120.0f);
        append(shares, measures.shares(), firstFrame, 0.0f);
        append(voicing, measures.voicing(), firstFrame, 0.0f);
    }
    m_parts.clear();
    m_levels = sync::smoothDecisions(sync::speechFrames(decisions, fluctuations, shares, voicing));
}

bool SpeechConsumer::restore(const std::vector<std::uint8_t> &bytes)
{
    // Levels are only taken as 0..100; a single byte above that rejects the whole entry.
    if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t level) { return level > 100; }))
        return false;
    m_levels = bytes;
    return true;
}

class PeakConsumer::Part : public SampleSink {
public:
    explicit Part(const AudioPart &part) : info(part) {}

    void consume(const std::int16_t *samples, std::size_t count) override
    {
        for (std::size_t k = 0; k < count; ++k) {
            // A count of 0 starts a new pair seeded with this sample, and the later samples widen
            // it. The count carries over between consume() calls, so one pair can span two chunks.
            if (filled == 0)
                pairs.push_back({samples[k], samples[k]});
            else
                pairs.back() = {std::min(pairs.back().low, samples[k]), std::max(pairs.back().high, samples[k])};
            filled = (filled + 1) % kPairSamples;
        }
    }

    AudioPart info;
    std::vector<PeakPair> pairs;
    std::int64_t filled = 0; // samples in the last pair so far
};

PeakConsumer::PeakConsumer() = default;
PeakConsumer::~PeakConsumer() = default;

std::string PeakConsumer::version() const
{
    return "min-max int16 16kHz-centre-or-mid finest-" + std::to_string(kPairSamples);
}

std::uint64_t PeakConsumer::bytesPerSecond() const
{
    // Samples per second divided by samples per pair, in integers, times the byte size of one
    // pair.
    return kSampleRate / kPairSamples * sizeof(PeakPair);
}

SampleSink &PeakConsumer::sinkFor(const AudioPart &part)
{
    m_parts.push_back(std::make_unique<Part>(part));
    return *m_parts.back();
}

void PeakConsumer::finish()
{
    // Parts start on whole 10 ms frames, which are whole pairs; a part that ended early leaves
    // silence, as it does for speech.
    std::vector<PeakPair> finest;
    for (const auto &part : m_parts) {
        // Zero pairs pad the gap up to this part's first pair; a vector that is already longer is
        // cut back to it.
        finest.resize(static_cast<std::size_t>(part->info.firstSample / kPairSamples));
        finest.insert(finest.end(), part->pairs.begin(), part->pairs.end());
    }
    m_parts.clear();
    m_pyramid = PeakPyramid(std::move(finest));
}

std::vector<std::uint8_t> PeakConsumer::saved() const
{
    if (m_pyramid.empty())
        return {};
    const std::vector<PeakPair> &finest = m_pyramid.level(0);
    std::vector<std::uint8_t> bytes(finest.size() * sizeof(PeakPair));
    // These are the raw bytes of the finest level in the machine's own layout; restore() copies
    // them back the same way.
    std::memcpy(bytes.data(), finest.data(), bytes.size());
    return bytes;
}

bool PeakConsumer::restore(const std::vector<std::uint8_t> &bytes)
{
    // A size that is not a whole number of pairs cannot hold findings.
    if (bytes.size() % sizeof(PeakPair) != 0)
        return false;
    std::vector<PeakPair> finest(bytes.size() / sizeof(PeakPair));
    std::memcpy(finest.data(), bytes.data(), bytes.size());
    // consume() never makes a pair whose low is above its high, so such a pair marks the entry as
    // damaged.
    if (std::any_of(finest.begin(), finest.end(), [](const PeakPair &pair) { return pair.low > pair.high; }))
        return false;
    m_pyramid = PeakPyramid(std::move(finest));
    return true;
}

} // namespace vorka::audio
