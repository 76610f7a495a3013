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
// Lists a film's audio tracks; audio::filmTracks in the programs.
using TrackLister = std::function<Expected<std::vector<audio::AudioTrackInfo>, audio::AudioError>(const std::string &film)>;

struct AutoSyncRequest {
    SyncSource source = SyncSource::Film;
    std::string path;
    // The document's subtitles as they stood when the sync started: the worker never reads
    // the document itself.
    std::vector<sync::TimeSpan> subtitles;
    sync::AlignOptions options;
    std::filesystem::path cacheFolder;
    // The film's audio track to sync to, from 0; -1 tries each and keeps the most trustworthy fit.
    int track = -1;
};

// What one audio track of the film gave.
struct TrackFit {
    audio::AudioTrackInfo track;
    bool speech = false; // some speech was found: result holds a fit
    sync::SyncResult result;
    bool speechFromCache = false;
    // For a person: where the track could not be heard, and what became of the subtitles there.
    std::vector<std::string> unheard;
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
    sync::SyncResult result; // the chosen track's fit
    bool speechFromCache = false;
    std::vector<std::string> notes; // what a person should know about the cache
    // Each audio track tried, in the film's order, and which of them gave result; none for a
    // sync to a reference.
    std::vector<TrackFit> tracks;
    int chosen = -1;
    std::size_t filmTracks = 0; // how many audio tracks the film has, when known
};

// "track 2 (eng, “Dialogue”, ac3 6 channels)", or "track 2 of 3 (…)" when given the count.
std::string trackName(const audio::AudioTrackInfo &track, std::size_t count = 0);

// The whole sync, for the window (on a thread of its own) and the batch tool alike: reads the
// speech (or the reference file), then fits the subtitles to it; to a film, the track asked
// for or each track in turn, keeping the most trustworthy fit. progress gets the share done,
// 0..1, from whichever thread does the work; once cancel is true the run ends as soon as it
// can, as Cancelled, the fit included. A reference sync never loads the audio analysis.
// Without listTracks, the tracks are learnt from the first one read.
AutoSyncOutcome runAutoSync(const AutoSyncRequest &request, const SpeechReader &readSpeech,
                            const std::function<void(double)> &progress, const std::atomic<bool> &cancel,
                            const TrackLister &listTracks = {});

} // namespace vorka
