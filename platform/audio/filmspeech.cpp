/*
 * Asks the film analysis for speech alone and shapes the result into the speech activity that
 * callers use. Unheard sample ranges become milliseconds, and the levels are lengthened to reach
 * the last unheard range. The track list goes through the loaded analyser instead.
 */
#include "platform/audio/filmspeech.h"

#include <algorithm>

#include "platform/audio/analysisloader.h"

namespace vorka::audio {

Expected<FilmSpeech, AudioError> filmSpeech(const std::string &film, const FilmSpeechOptions &options)
{
    AnalysisRequest request;
    request.findings = kSpeech;
    request.track = options.track;
    request.threads = options.threads;
    request.cacheFolder = options.cacheFolder;
    request.progress = options.progress;
    request.cancel = options.cancel;
    auto analysis = analyseFilmSound(film, request);
    if (!analysis)
        return unexpected(analysis.error());
    FilmSpeech speech;
    speech.activity.level = std::move(analysis->speech);
    for (const SampleRange &range : analysis->unheard) {
        // Starts are rounded down and ends rounded up, so an unheard range never shrinks: an end a
        // fraction of a millisecond into a millisecond counts that whole millisecond.
        speech.activity.unheard.push_back({Milliseconds::clamped(range.first * 1000 / kSampleRate),
                                           Milliseconds::clamped((range.end * 1000 + kSampleRate - 1) / kSampleRate)});
    }
    // A track that ends early ends before the film: the rest of the film is there, unheard.
    if (!speech.activity.unheard.empty()) {
        // The number of frames needed to reach the last unheard end, capped at
        // sync::kLongestReference; integer division drops a partial last frame.
        const auto end = static_cast<std::size_t>(std::min(speech.activity.unheard.back().end, sync::kLongestReference).count() / sync::kFrameMs);
        if (speech.activity.level.size() < end)
            speech.activity.level.resize(end, 0);
    }
    speech.tracks = std::move(analysis->tracks);
    speech.fromCache = (analysis->fromCache & kSpeech) != 0;
    speech.notes = std::move(analysis->notes);
    return speech;
}

Expected<std::vector<AudioTrackInfo>, AudioError> filmTracks(const std::string &film)
{
    const auto analyser = filmAnalyser();
    // A failed library load becomes a CannotDecode error that carries the loader's message.
    if (!analyser)
        return unexpected(AudioError{AudioErrorKind::CannotDecode, analyser.error()});
    return (*analyser)->tracks(film);
}

} // namespace vorka::audio
