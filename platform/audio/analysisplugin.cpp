// The analysis library's entry point: the one symbol the programs look up when they load it.
#include "platform/audio/analysis.h"
#include "platform/audio/filmanalysis.h"

namespace {

class Analyser final : public vorka::audio::FilmAnalyser {
public:
    vorka::Expected<vorka::audio::FilmAnalysis, vorka::audio::AudioError> analyse(const std::string &film,
                                                                                  const vorka::audio::AnalysisRequest &request) const override
    {
        return vorka::audio::analyseFilm(film, request);
    }
    vorka::Expected<std::vector<vorka::audio::AudioTrackInfo>, vorka::audio::AudioError> tracks(const std::string &film) const override
    {
        return vorka::audio::audioTracks(film);
    }
};

} // namespace

// extern "C" keeps this name unmangled and default visibility exports it, so the loader's dlsym
// can find it by name.
extern "C" __attribute__((visibility("default"))) const vorka::audio::FilmAnalyser *vorka_film_analyser(int interfaceVersion)
{
    static const Analyser analyser;
    // The analyser is a function-local static, built on the first call and kept for the library's
    // life. A caller asking for any other interface number gets null, which the loader reports as
    // another version.
    return interfaceVersion == vorka::audio::kAnalyserInterface ? &analyser : nullptr;
}
