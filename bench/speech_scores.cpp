// Decodes a film's sound as the sync does (no cache) and scores its speech levels against the
// true voices: speech_scores FILM TRUTH.tsv [THREADS]. TRUTH.tsv has one voice a line: index,
// start ms, end ms (as scripts/make-speech-film.py writes it). Prints, per 10 ms frame, the
// precision (frames called speech that are in a voice), the recall (voice frames called
// speech), the share of the film called speech and the share that is, each in percent, and the
// median distance in ms from a voice's start to the start of the speech found there (voices
// whose start has found speech starting within 300 ms).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/filmanalysis.h"
#include "sync/speechactivity.h"

int main(int argc, char **argv)
{
    using namespace vorka;
    if (argc < 3) {
        std::fprintf(stderr, "usage: speech_scores FILM TRUTH.tsv [THREADS]\n");
        return 2;
    }
    audio::AnalysisRequest request;
    request.threads = argc > 3 ? std::stoi(argv[3]) : 2;
    const auto analysis = audio::analyseFilm(argv[1], request);
    if (!analysis) {
        std::fprintf(stderr, "%s\n", analysis.error().message.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> &levels = analysis->speech;
    std::vector<bool> voiced(levels.size(), false);
    std::ifstream truth(argv[2]);
    long index = 0, startMs = 0, endMs = 0;
    std::vector<long> starts;
    while (truth >> index >> startMs >> endMs) {
        starts.push_back(startMs / sync::kFrameMs);
        for (long frame = startMs / sync::kFrameMs; frame < endMs / sync::kFrameMs && frame < static_cast<long>(voiced.size()); ++frame)
            voiced[static_cast<std::size_t>(frame)] = true;
    }
    long both = 0, called = 0, voice = 0;
    for (std::size_t frame = 0; frame < levels.size(); ++frame) {
        const bool speech = levels[frame] >= sync::SpeechActivity::kSpeech;
        called += speech;
        voice += voiced[frame];
        both += speech && voiced[frame];
    }
    std::vector<long> onsetErrors;
    const auto speechAt = [&](long frame) { return frame >= 0 && frame < static_cast<long>(levels.size()) && levels[static_cast<std::size_t>(frame)] >= sync::SpeechActivity::kSpeech; };
    for (const long start : starts) {
        long best = 31;
        for (long frame = start - 30; frame <= start + 30; ++frame) {
            if (speechAt(frame) && !speechAt(frame - 1))
                best = std::min(best, std::labs(frame - start));
        }
        if (best <= 30)
            onsetErrors.push_back(best * sync::kFrameMs);
    }
    std::sort(onsetErrors.begin(), onsetErrors.end());
    const long onset = onsetErrors.empty() ? -1 : onsetErrors[onsetErrors.size() / 2];
    const auto percent = [](long part, long whole) { return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0; };
    const long frames = static_cast<long>(levels.size());
    std::printf("precision %.1f recall %.1f called %.1f voiced %.1f onset-ms %ld\n", percent(both, called), percent(both, voice),
                percent(called, frames), percent(voice, frames), onset);
    return 0;
}
