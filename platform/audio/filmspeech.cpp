#include "platform/audio/filmspeech.h"

#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/speechcache.h"
#include "sync/speechdetector.h"

namespace vorka::audio {

namespace {

// Names the detector and its settings in cache entries: change it whenever they change.
constexpr char kDetectorVersion[] = "webrtc-vad low-likelihood quiet-gate-60 above-background-6dB smooth-3";

class DetectorSink : public SampleSink {
public:
    explicit DetectorSink(const AudioPart &part) : m_part(part) {}
    void consume(const std::int16_t *samples, std::size_t count) override { m_detector.feed(samples, count); }

    const AudioPart &part() const { return m_part; }
    const std::vector<std::uint8_t> &decisions() const { return m_detector.decisions(); }
    const std::vector<float> &energies() const { return m_detector.energies(); }

private:
    AudioPart m_part;
    sync::SpeechDetector m_detector;
};

} // namespace

Expected<FilmSpeech, AudioError> filmSpeech(const std::string &film, const FilmSpeechOptions &options)
{
    const SpeechCache cache(options.cacheFolder, kDetectorVersion);
    const auto key = options.cacheFolder.empty() ? std::nullopt : filmKey(film);
    if (key) {
        if (auto levels = cache.load(*key)) {
            FilmSpeech speech;
            speech.activity.level = std::move(*levels);
            speech.fromCache = true;
            if (options.progress)
                options.progress(1.0);
            return speech;
        }
    }

    const int threads = options.threads > 0 ? options.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::unique_ptr<DetectorSink>> sinks;
    const auto decoded = decodeFirstAudioTrack(film, threads, [&sinks](const AudioPart &part) -> SampleSink & {
        sinks.push_back(std::make_unique<DetectorSink>(part));
        return *sinks.back();
    }, DecodeControl{options.cancel, options.progress});
    if (!decoded)
        return unexpected(decoded.error());

    // Each part's frames go where its first sample lies; a part that ended early leaves silence.
    std::vector<std::uint8_t> decisions;
    std::vector<float> energies;
    for (const auto &sink : sinks) {
        const auto firstFrame = static_cast<std::size_t>(sink->part().firstSample / (kSampleRate / 100));
        decisions.resize(firstFrame, 0);
        energies.resize(firstFrame, -120.0f);
        decisions.insert(decisions.end(), sink->decisions().begin(), sink->decisions().end());
        energies.insert(energies.end(), sink->energies().begin(), sink->energies().end());
    }
    FilmSpeech speech;
    speech.activity.level = sync::smoothDecisions(sync::keepAboveBackground(decisions, energies));
    if (key)
        cache.store(*key, speech.activity.level);
    return speech;
}

} // namespace vorka::audio
