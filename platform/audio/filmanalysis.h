#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/analysis.h"

namespace vorka::audio {

// One kind of finding made from a film's sound while it is decoded. Each decoding part gets
// its own sink; finish() puts the parts together once all are done. What it found is kept in
// the cache under its name and version, as bytes it can check and take back.
class FilmConsumer {
public:
    virtual ~FilmConsumer() = default;

    virtual const char *name() const = 0;
    // Names the algorithm and its settings: change it whenever they change, and older entries
    // are no longer used.
    virtual std::string version() const = 0;
    // The most bytes its findings take per second of film; a cache entry larger than that for
    // the film's duration is damaged.
    virtual std::uint64_t bytesPerSecond() const = 0;

    virtual SampleSink &sinkFor(const AudioPart &part) = 0;
    virtual void finish() = 0;

    virtual std::vector<std::uint8_t> saved() const = 0;
    // False when the bytes cannot be its findings.
    virtual bool restore(const std::vector<std::uint8_t> &bytes) = 0;
};

// The findings asked for, of the audio track the request names: each from the cache where it
// holds a sound entry, the rest from one decode of that track that feeds them all. Damaged entries are dropped,
// computed again and named in the notes.
Expected<FilmAnalysis, AudioError> analyseFilm(const std::string &film, const AnalysisRequest &request);

} // namespace vorka::audio
