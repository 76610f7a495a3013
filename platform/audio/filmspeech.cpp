#include "platform/audio/filmspeech.h"

#include "platform/audio/analysisloader.h"

namespace vorka::audio {

Expected<FilmSpeech, AudioError> filmSpeech(const std::string &film, const FilmSpeechOptions &options)
{
    AnalysisRequest request;
    request.findings = kSpeech;
    request.threads = options.threads;
    request.cacheFolder = options.cacheFolder;
    request.progress = options.progress;
    request.cancel = options.cancel;
    auto analysis = analyseFilmSound(film, request);
    if (!analysis)
        return unexpected(analysis.error());
    FilmSpeech speech;
    speech.activity.level = std::move(analysis->speech);
    speech.fromCache = (analysis->fromCache & kSpeech) != 0;
    speech.notes = std::move(analysis->notes);
    return speech;
}

} // namespace vorka::audio
