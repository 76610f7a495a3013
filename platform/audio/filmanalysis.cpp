/*
 * Makes the findings asked for from one audio track of a film, with one FilmConsumer for each
 * kind. Given a cache folder and a film key, each wanted consumer first tries its own entry,
 * capped in size by the track's length. It is counted as cached only when the report of unheard
 * ranges also restores. Damaged entries are removed and noted. The consumers left over are fed
 * together by a single parallel decode: each part gets a FanOut that passes its samples to every
 * such consumer's sink for that part. Those consumers are then finished and stored, together with
 * a new report. The results are moved out of the consumers into the FilmAnalysis.
 */
#include "platform/audio/filmanalysis.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/audio/analysiscache.h"
#include "platform/audio/consumers.h"
#include "platform/audio/sonogramconsumer.h"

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
    // Not owned: each pointer refers to a Part held by its consumer.
    std::vector<SampleSink *> sinks;
};

// The findings an entry may hold for this film: what its duration allows, a second over for
// rounding; without a stated duration, no more than one byte per byte of film, which still
// keeps a damaged length from costing more memory than the film's own size.
std::uint64_t mostBytes(const FilmConsumer &consumer, std::int64_t trackSamples, std::uint64_t filmSize)
{
    // A negative count means the track states no duration.
    if (trackSamples < 0)
        return filmSize;
    // Whole seconds rounded down, plus two. A track of 90.5 s at 100 bytes per second allows 100 ×
    // 92 = 9200 bytes.
    return consumer.bytesPerSecond() * (static_cast<std::uint64_t>(trackSamples) / kSampleRate + 2);
}

// What the decoder could not hear, kept beside the findings: a film read from the cache must
// say it as a decoded one does.
constexpr char kReportName[] = "unheard";
constexpr char kReportVersion[] = "stated-length ranges int64";

std::vector<std::uint8_t> savedReport(std::int64_t statedSamples, const std::vector<SampleRange> &unheard)
{
    // The layout is the stated length, then a first/end pair for each range, all int64 in host
    // byte order.
    std::vector<std::int64_t> values{statedSamples};
    for (const SampleRange &range : unheard) {
        values.push_back(range.first);
        values.push_back(range.end);
    }
    std::vector<std::uint8_t> bytes(values.size() * sizeof(std::int64_t));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

bool restoreReport(const std::vector<std::uint8_t> &bytes, FilmAnalysis &analysis)
{
    // Valid sizes hold an odd number of int64s, the length plus whole pairs: 8, 24, 40 bytes and
    // so on.
    if (bytes.size() % (2 * sizeof(std::int64_t)) != sizeof(std::int64_t))
        return false;
    std::vector<std::int64_t> values(bytes.size() / sizeof(std::int64_t));
    std::memcpy(values.data(), bytes.data(), bytes.size());
    analysis.statedSamples = values.front();
    analysis.unheard.clear();
    for (std::size_t k = 1; k + 1 < values.size(); k += 2) {
        // Each range must start at 0 or later, be non-empty, and not begin before the previous one
        // ends, so the list stays sorted and free of overlap.
        if (values[k] < 0 || values[k + 1] <= values[k] || (!analysis.unheard.empty() && values[k] < analysis.unheard.back().end))
            return false;
        analysis.unheard.push_back({values[k], values[k + 1]});
    }
    return true;
}

} // namespace

Expected<FilmAnalysis, AudioError> analyseFilm(const std::string &film, const AnalysisRequest &request)
{
    SpeechConsumer speech;
    PeakConsumer peaks;
    SonogramConsumer spectrum;
    // The order of this table sets the order in which consumers are looked up and fed; each one is
    // paired with its Findings bit.
    const std::pair<FilmConsumer *, Findings> consumers[] = {{&speech, kSpeech}, {&peaks, kPeaks}, {&spectrum, kSpectrum}};
    std::vector<FilmConsumer *> wanted;
    for (const auto &[consumer, finding] : consumers) {
        if (request.findings & finding)
            wanted.push_back(consumer);
    }
    // Maps a consumer back to its bit. It is only called with pointers taken from the table, so
    // the search always finds a match.
    const auto findingOf = [&consumers](const FilmConsumer *consumer) {
        return std::find_if(std::begin(consumers), std::end(consumers), [consumer](const auto &c) { return c.first == consumer; })->second;
    };

    FilmAnalysis analysis;
    auto tracks = audioTracks(film);
    if (!tracks)
        return unexpected(tracks.error());
    analysis.tracks = std::move(*tracks);
    const int track = request.track;
    const AnalysisCache cache(request.cacheFolder);
    // With no cache folder, or no key for the film, every wanted finding is decoded.
    const auto key = request.cacheFolder.empty() ? std::nullopt : filmKey(film);
    std::vector<FilmConsumer *> toDecode;
    if (key) {
        // The track's sample count caps each entry's size; if it cannot be had, the whole analysis
        // fails.
        const auto samples = audioTrackSamples(film, track);
        if (!samples)
            return unexpected(samples.error());
        // Without the report, findings from the cache could not say what was not heard.
        const CacheLookup report = cache.load(*key, kReportName, kReportVersion, 16 * 1024 * 1024, track);
        const auto *reportBytes = std::get_if<std::vector<std::uint8_t>>(&report);
        // restoreReport may fill statedSamples and unheard; a decode later on overwrites both.
        const bool reported = reportBytes && restoreReport(*reportBytes, analysis);
        for (FilmConsumer *consumer : wanted) {
            CacheLookup found = cache.load(*key, consumer->name(), consumer->version(), mostBytes(*consumer, *samples, key->size), track);
            std::string damage;
            if (auto *bytes = std::get_if<std::vector<std::uint8_t>>(&found)) {
                // A finding that restores is only used when the report restored too. Otherwise it
                // joins the decode without being counted as damaged.
                if (consumer->restore(*bytes)) {
                    if (reported) {
                        analysis.fromCache |= findingOf(consumer);
                        continue;
                    }
                } else {
                    damage = "its findings are out of range";
                }
            } else if (auto *damaged = std::get_if<CacheDamage>(&found)) {
                damage = damaged->reason;
            }
            // Only damaged entries are removed and noted. A missing entry, or one set aside for
            // want of the report, simply joins the decode.
            if (!damage.empty()) {
                cache.remove(*key, consumer->name(), track);
                analysis.notes.push_back("the cached " + std::string(consumer->name()) + " of " + film + " was damaged (" + damage
                                         + "); it was dropped and is computed again");
            }
            toDecode.push_back(consumer);
        }
    } else {
        toDecode = wanted;
    }

    if (!toDecode.empty()) {
        // A thread count of 0 or less means one per core; the max with 1 covers
        // hardware_concurrency() returning 0.
        const int threads = request.threads > 0 ? request.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        std::vector<std::unique_ptr<FanOut>> parts;
        // Called once for each decoding part. It builds a FanOut from every to-be-decoded
        // consumer's sink for that part, and 'parts' keeps the FanOuts alive until the decode
        // returns.
        const auto decoded = decodeAudioTrack(film, track, threads, [&](const AudioPart &part) -> SampleSink & {
            parts.push_back(std::make_unique<FanOut>());
            for (FilmConsumer *consumer : toDecode)
                parts.back()->sinks.push_back(&consumer->sinkFor(part));
            return *parts.back();
        }, DecodeControl{request.cancel, request.progress});
        // A failed decode returns before any finish() or store, so the cache is left untouched.
        if (!decoded)
            return unexpected(decoded.error());
        analysis.unheard = decoded->unheard;
        analysis.statedSamples = decoded->statedSamples;
        for (FilmConsumer *consumer : toDecode) {
            consumer->finish();
            if (key)
                cache.store(*key, consumer->name(), consumer->version(), consumer->saved(), track);
        }
        // The report is stored after the findings, so a later run from the cache can say what this
        // decode left unheard.
        if (key)
            cache.store(*key, kReportName, kReportVersion, savedReport(analysis.statedSamples, analysis.unheard), track);
    } else if (request.progress) {
        request.progress(1.0);
    }
    analysis.speech = std::move(speech.levels());
    analysis.peaks = std::move(peaks.pyramid());
    analysis.spectrum = std::move(spectrum.spectrogram());
    return analysis;
}

} // namespace vorka::audio
