#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/expected.h"
#include "platform/audio/audiodecoder.h"
#include "sync/speechactivity.h"

namespace vorka::audio {

struct FilmSpeechOptions {
    int track = 0;                     // which audio track, 0 for the first
    int threads = 0;                   // decoding parts; 0 for one per core
    std::filesystem::path cacheFolder; // empty: no cache
    // The share done, 0..1, from the decoding threads (one call at a time); 1 at the end, also
    // when the cache answered.
    std::function<void(double)> progress;
    // Checked between decoded chunks; once true the run ends with a Cancelled error and
    // stores nothing in the cache.
    const std::atomic<bool> *cancel = nullptr;
};

struct FilmSpeech {
    // Runs to the film's stated end; what could not be heard is in activity.unheard.
    sync::SpeechActivity activity;
    bool fromCache = false;
    std::vector<std::string> notes; // damaged cache entries dropped, for a person
    std::vector<AudioTrackInfo> tracks; // all the film's audio tracks, the one read among them
};

// The speech activity of one of a film's audio tracks, from the analysis library (loaded on
// first use): decoded in parallel parts, or read from the cache when this film was seen before.
Expected<FilmSpeech, AudioError> filmSpeech(const std::string &film, const FilmSpeechOptions &options);

// The film's audio tracks as its container names them, through the same library; reads the
// headers only.
Expected<std::vector<AudioTrackInfo>, AudioError> filmTracks(const std::string &film);

} // namespace vorka::audio
