#pragma once

#include <filesystem>
#include <string>

#include "core/expected.h"
#include "platform/audio/audiodecoder.h"
#include "sync/speechactivity.h"

namespace vorka::audio {

struct FilmSpeechOptions {
    int threads = 0;                 // decoding parts; 0 for one per core
    std::filesystem::path cacheFolder; // empty: no cache
};

struct FilmSpeech {
    sync::SpeechActivity activity;
    bool fromCache = false;
};

// The speech activity of a film's first audio track: decoded in parallel parts, each part
// through its own speech detector, or read from the cache when this film was seen before.
Expected<FilmSpeech, AudioError> filmSpeech(const std::string &film, const FilmSpeechOptions &options);

} // namespace vorka::audio
