#pragma once

#include <string>

#include "core/expected.h"
#include "platform/audio/analysis.h"

namespace vorka::audio {

// The analysis library (FFmpeg's decoders and WebRTC's speech detector behind FilmAnalyser),
// loaded the first time a command asks for it and kept for the life of the process. It lies
// beside the programs, in ../lib/vorka-srt/ from their folder. Fails with the reason for a
// person when it is missing or from another build. Safe to call from any thread.
Expected<const FilmAnalyser *, std::string> filmAnalyser();
// The loaded library itself (dlopen's handle), for the other findings it offers.
Expected<void *, std::string> analysisLibrary();

// The findings the request names, through the library (loaded here if it was not); a library
// that cannot be loaded is a CannotDecode error whose message says why.
Expected<FilmAnalysis, AudioError> analyseFilmSound(const std::string &film, const AnalysisRequest &request);

} // namespace vorka::audio
