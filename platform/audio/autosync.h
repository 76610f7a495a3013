#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/expected.h"
#include "platform/audio/filmspeech.h"
#include "sync/aligner.h"

namespace vorka {

// Where the speech to sync to comes from: a film's sound, or another subtitle file that is
// already right for the film (its subtitles stand in for the speech).
enum class SyncSource { Film, Reference };

// Reads a film's speech; audio::filmSpeech in the programs, a stand-in in the tests.
using SpeechReader = std::function<Expected<audio::FilmSpeech, audio::AudioError>(const std::string &film,
                                                                                    const audio::FilmSpeechOptions &options)>;

struct AutoSyncRequest {
    SyncSource source = SyncSource::Film;
    std::string path;
    // The document's subtitles as they stood when the sync started: the worker never reads
    // the document itself.
    std::vector<sync::TimeSpan> subtitles;
    sync::AlignOptions options;
    std::filesystem::path cacheFolder;
};

struct AutoSyncOutcome {
    enum class Status {
        Found,        // result holds the fit, trustworthy or not
        Cancelled,
        NoSpeech,     // the film is silent or speechless, or the reference has no subtitles
        NoAudioTrack, // a video without sound
        CannotRead,   // missing, broken or unreadable; detail says why
    };
    Status status = Status::CannotRead;
    std::string detail;
    sync::SyncResult result;
    bool speechFromCache = false;
    std::vector<std::string> notes; // what a person should know about the cache
};

// The whole sync, for the window (on a thread of its own) and the batch tool alike: reads the
// speech (or the reference file), then fits the subtitles to it. progress gets the share done,
// 0..1, from whichever thread does the work; once cancel is true the run ends as soon as it
// can, as Cancelled, the fit included. A reference sync never loads the audio analysis.
AutoSyncOutcome runAutoSync(const AutoSyncRequest &request, const SpeechReader &readSpeech,
                            const std::function<void(double)> &progress, const std::atomic<bool> &cancel);

} // namespace vorka
