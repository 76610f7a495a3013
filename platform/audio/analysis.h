#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/expected.h"
#include "platform/audio/audiodecoder.h"
#include "platform/audio/peakpyramid.h"
#include "platform/audio/sonogram.h"

namespace vorka::audio {

// What one pass over a film's sound can find; a request names any set of them.
enum Findings : unsigned {
    kSpeech = 1u << 0, // speech levels per 10 ms frame
    kPeaks = 1u << 1,  // the waveform's peak pyramid
    kSpectrum = 1u << 2, // the spectrogram
};

struct AnalysisRequest {
    unsigned findings = kSpeech;
    int track = 0;                     // which audio track, 0 for the first
    int threads = 0;                   // decoding parts; 0 for one per core
    std::filesystem::path cacheFolder; // empty: neither read nor write a cache
    // The share done, 0..1, from the decoding threads (one call at a time); 1 at the end, also
    // when the cache answered.
    std::function<void(double)> progress;
    // Checked between decoded chunks; once true the run ends with a Cancelled error and
    // stores nothing.
    const std::atomic<bool> *cancel = nullptr;
};

struct FilmAnalysis {
    std::vector<std::uint8_t> speech; // 0 (surely not) .. 100 (surely speech) per 10 ms
    PeakPyramid peaks;
    Sonogram spectrum;
    std::vector<AudioTrackInfo> tracks; // all the film's audio tracks; the one analysed is tracks[request.track]
    // Where the track could not be heard, and the film's length as its container states it
    // (-1 when it does not): see DecodeSummary. Kept in the cache with the findings.
    std::vector<SampleRange> unheard;
    std::int64_t statedSamples = -1;
    unsigned fromCache = 0; // the findings the cache answered
    // For a person: cache entries found damaged, dropped and computed again.
    std::vector<std::string> notes;
};

// The analysis as the programs see it. It lives in a library of its own, loaded only when a
// command needs it (analysisloader.h), so that neither program pays for FFmpeg's and WebRTC's
// libraries before then. Both sides are built together; the version below guards against a
// library left over from another build.
class FilmAnalyser {
public:
    virtual Expected<FilmAnalysis, AudioError> analyse(const std::string &film, const AnalysisRequest &request) const = 0;
    // The film's audio tracks, from its headers.
    virtual Expected<std::vector<AudioTrackInfo>, AudioError> tracks(const std::string &film) const = 0;

protected:
    ~FilmAnalyser() = default;
};

inline constexpr int kAnalyserInterface = 3;
inline constexpr char kAnalyserEntry[] = "vorka_film_analyser";
// The library's one entry point: the analyser, or null when it was built for another interface.
using AnalyserEntry = const FilmAnalyser *(*)(int interfaceVersion);

} // namespace vorka::audio
