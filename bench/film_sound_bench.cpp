// What the timeline waits for when a film is opened: its sound analysed as the strip asks for it
// (waveform peaks and speech, then with the spectrogram too), first with an empty cache and then
// from the cache, with the wall and processor time of each and the memory the findings take.
//
//   build/bin/film_sound_bench FILM
//
// Compare the first line with `ffmpeg -threads 1 -i FILM -vn -f null -` on the same machine.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/analysisloader.h"

namespace {

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void run(const char *what, const std::string &film, unsigned findings, const std::filesystem::path &cache)
{
    vorka::audio::AnalysisRequest request;
    request.findings = findings;
    request.cacheFolder = cache;
    const double cpuBefore = processorSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    const auto analysis = vorka::audio::analyseFilmSound(film, request);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = processorSeconds() - cpuBefore;
    if (!analysis) {
        std::printf("%-28s failed: %s\n", what, analysis.error().message.c_str());
        return;
    }
    std::size_t peakBytes = 0;
    for (int level = 0; level < analysis->peaks.levels(); ++level)
        peakBytes += analysis->peaks.level(level).size() * sizeof(vorka::audio::PeakPair);
    const std::size_t spectrumBytes = analysis->spectrum.cells.size() * sizeof(analysis->spectrum.cells[0]);
    std::printf("%-28s %7.2f s wall %7.2f s cpu   peaks %6.1f MB  spectrum %6.1f MB  speech %6.1f MB  from cache %u\n", what,
                wall, cpu, static_cast<double>(peakBytes) / 1e6, static_cast<double>(spectrumBytes) / 1e6,
                static_cast<double>(analysis->speech.size()) / 1e6, analysis->fromCache);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: film_sound_bench FILM\n");
        return 2;
    }
    const std::string film = argv[1];
    const auto cache = std::filesystem::temp_directory_path() / ("vorka-film-sound-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(cache);
    using namespace vorka::audio;
    run("waveform alone, no cache", film, kPeaks, cache);
    std::filesystem::remove_all(cache);
    run("waveform+speech, no cache", film, kPeaks | kSpeech, cache);
    run("waveform+speech, cached", film, kPeaks | kSpeech, cache);
    std::filesystem::remove_all(cache);
    run("with spectrogram, no cache", film, kPeaks | kSpeech | kSpectrum, cache);
    run("with spectrogram, cached", film, kPeaks | kSpeech | kSpectrum, cache);
    std::filesystem::remove_all(cache);
    return 0;
}
