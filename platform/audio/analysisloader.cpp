/*
 * Finds and opens the analysis library once per process and hands out its analyser. libraryPath
 * places the library relative to the running program, and openLibrary dlopens it. analysisLibrary
 * caches that outcome. load looks up the entry symbol in the cached handle and asks it for the
 * interface this build expects, and filmAnalyser caches that second outcome. Both caches sit
 * behind std::call_once, so concurrent first callers wait for a single load. A failure is kept and
 * returned again, never retried.
 */
#include "platform/audio/analysisloader.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include <dlfcn.h>

namespace vorka::audio {

namespace {

std::filesystem::path libraryPath()
{
    std::error_code error;
    // From /opt/v/bin/vorka the library is /opt/v/lib/vorka-srt/vorka-analysis.so. When the link
    // cannot be read, the bare file name is passed on, and dlopen looks for it on its own search
    // path.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "vorka-analysis.so";
    return program.parent_path().parent_path() / "lib" / "vorka-srt" / "vorka-analysis.so";
}

Expected<void *, std::string> openLibrary()
{
    const std::filesystem::path path = libraryPath();
    // Kept loaded: the analyser and the code behind it must outlive every caller.
    void *library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *reason = ::dlerror();
        return unexpected("the audio analysis cannot be loaded: " + std::string(reason ? reason : path.string()));
    }
    return library;
}

Expected<const FilmAnalyser *, std::string> load()
{
    const auto library = analysisLibrary();
    if (!library)
        return unexpected(library.error());
    // A missing symbol and a refused interface number both leave analyser null, so both are
    // reported as a version mismatch.
    const auto entry = reinterpret_cast<AnalyserEntry>(::dlsym(*library, kAnalyserEntry));
    const FilmAnalyser *analyser = entry ? entry(kAnalyserInterface) : nullptr;
    if (!analyser)
        return unexpected("the audio analysis in " + libraryPath().string() + " belongs to another version of the program");
    return analyser;
}

} // namespace

Expected<void *, std::string> analysisLibrary()
{
    static std::once_flag once;
    static std::optional<Expected<void *, std::string>> loaded;
    std::call_once(once, [] { loaded.emplace(openLibrary()); });
    return *loaded;
}

Expected<const FilmAnalyser *, std::string> filmAnalyser()
{
    static std::once_flag once;
    static std::optional<Expected<const FilmAnalyser *, std::string>> loaded;
    std::call_once(once, [] { loaded.emplace(load()); });
    return *loaded;
}

Expected<FilmAnalysis, AudioError> analyseFilmSound(const std::string &film, const AnalysisRequest &request)
{
    const auto analyser = filmAnalyser();
    if (!analyser)
        return unexpected(AudioError{AudioErrorKind::CannotDecode, analyser.error()});
    return (*analyser)->analyse(film, request);
}

} // namespace vorka::audio
