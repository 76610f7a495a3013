#include "platform/audio/filmanalysis.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "platform/audio/analysiscache.h"
#include "platform/audio/consumers.h"

namespace vorka::audio {

namespace {

// Hands each decoded piece of a part to every consumer's sink for that part.
class FanOut : public SampleSink {
public:
    void consume(const std::int16_t *samples, std::size_t count) override
    {
        for (SampleSink *sink : sinks)
            sink->consume(samples, count);
    }
    std::vector<SampleSink *> sinks;
};

// The findings an entry may hold for this film: what its duration allows, a second over for
// rounding; without a stated duration, no more than one byte per byte of film, which still
// keeps a damaged length from costing more memory than the film's own size.
std::uint64_t mostBytes(const FilmConsumer &consumer, std::int64_t trackSamples, std::uint64_t filmSize)
{
    if (trackSamples < 0)
        return filmSize;
    return consumer.bytesPerSecond() * (static_cast<std::uint64_t>(trackSamples) / kSampleRate + 2);
}

} // namespace

Expected<FilmAnalysis, AudioError> analyseFilm(const std::string &film, const AnalysisRequest &request)
{
    SpeechConsumer speech;
    PeakConsumer peaks;
    std::vector<FilmConsumer *> wanted;
    if (request.findings & kSpeech)
        wanted.push_back(&speech);
    if (request.findings & kPeaks)
        wanted.push_back(&peaks);

    FilmAnalysis analysis;
    const AnalysisCache cache(request.cacheFolder);
    const auto key = request.cacheFolder.empty() ? std::nullopt : filmKey(film);
    std::vector<FilmConsumer *> toDecode;
    if (key) {
        const auto samples = audioTrackSamples(film, 0);
        if (!samples)
            return unexpected(samples.error());
        for (FilmConsumer *consumer : wanted) {
            CacheLookup found = cache.load(*key, consumer->name(), consumer->version(), mostBytes(*consumer, *samples, key->size));
            std::string damage;
            if (auto *bytes = std::get_if<std::vector<std::uint8_t>>(&found)) {
                if (consumer->restore(*bytes)) {
                    analysis.fromCache |= consumer == &speech ? kSpeech : kPeaks;
                    continue;
                }
                damage = "its findings are out of range";
            } else if (auto *damaged = std::get_if<CacheDamage>(&found)) {
                damage = damaged->reason;
            }
            if (!damage.empty()) {
                cache.remove(*key, consumer->name());
                analysis.notes.push_back("the cached " + std::string(consumer->name()) + " of " + film + " was damaged (" + damage
                                         + "); it was dropped and is computed again");
            }
            toDecode.push_back(consumer);
        }
    } else {
        toDecode = wanted;
    }

    if (!toDecode.empty()) {
        const int threads = request.threads > 0 ? request.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        std::vector<std::unique_ptr<FanOut>> parts;
        const auto decoded = decodeFirstAudioTrack(film, threads, [&](const AudioPart &part) -> SampleSink & {
            parts.push_back(std::make_unique<FanOut>());
            for (FilmConsumer *consumer : toDecode)
                parts.back()->sinks.push_back(&consumer->sinkFor(part));
            return *parts.back();
        }, DecodeControl{request.cancel, request.progress});
        if (!decoded)
            return unexpected(decoded.error());
        for (FilmConsumer *consumer : toDecode) {
            consumer->finish();
            if (key)
                cache.store(*key, consumer->name(), consumer->version(), consumer->saved());
        }
    } else if (request.progress) {
        request.progress(1.0);
    }
    analysis.speech = std::move(speech.levels());
    analysis.peaks = std::move(peaks.pyramid());
    return analysis;
}

} // namespace vorka::audio
