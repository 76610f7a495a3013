// Speech found under music: generated films (espeak-ng voices over scores made by sox) whose
// voices are known, decoded and analysed as the sync does, scored per 10 ms frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/audio/filmanalysis.h"
#include "sync/speechactivity.h"

namespace vorka::audio {
namespace {

namespace fs = std::filesystem;

struct Film {
    const char *name;
    const char *options; // for scripts/make-speech-film.py
    bool spoken;
    double leastPrecision = 0.0, leastRecall = 0.0; // percent, for a film with speech
};

void PrintTo(const Film &film, std::ostream *out)
{
    *out << film.name;
}

// The film's folder, made once: every process makes its own and moves it into place unless
// another did first, so none reads a film another is still writing.
fs::path madeFilm(const Film &film)
{
    const fs::path shared = fs::path(VORKA_TEST_MEDIA) / (std::string("music-") + film.name);
    if (fs::exists(shared / "truth.tsv"))
        return shared;
    fs::create_directories(shared.parent_path());
    const fs::path mine = shared.string() + ".part" + std::to_string(::getpid());
    const std::string command = std::string("python3 ") + VORKA_SPEECH_FILM_MAKER + " " + mine.string() + " --seconds 20 --seed 5 "
        + film.options + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return {};
    std::error_code taken;
    fs::rename(mine, shared, taken);
    fs::remove_all(mine, taken);
    return shared;
}

class MusicUnderSpeech : public ::testing::TestWithParam<Film> {};

TEST_P(MusicUnderSpeech, speechIsFoundWhereTheVoicesAreAndNotInTheMusic)
{
    const Film &film = GetParam();
    const fs::path folder = madeFilm(film);
    ASSERT_FALSE(folder.empty()) << "cannot generate " << film.name;
    AnalysisRequest request;
    request.threads = 2;
    const auto analysis = analyseFilm((folder / "film.mp4").string(), request);
    ASSERT_TRUE(analysis) << analysis.error().message;
    const std::vector<std::uint8_t> &levels = analysis->speech;
    ASSERT_GT(levels.size(), 1900u);

    std::vector<bool> voiced(levels.size(), false);
    std::ifstream truth(folder / "truth.tsv");
    long index = 0, startMs = 0, endMs = 0;
    while (film.spoken && truth >> index >> startMs >> endMs) {
        for (long frame = startMs / sync::kFrameMs; frame < endMs / sync::kFrameMs && frame < static_cast<long>(levels.size()); ++frame)
            voiced[static_cast<std::size_t>(frame)] = true;
    }
    double called = 0, both = 0, voice = 0;
    for (std::size_t frame = 0; frame < levels.size(); ++frame) {
        const bool speech = levels[frame] >= sync::SpeechActivity::kSpeech;
        called += speech;
        voice += voiced[frame];
        both += speech && voiced[frame];
    }
    if (!film.spoken) {
        EXPECT_LE(100.0 * called / static_cast<double>(levels.size()), 5.0) << "percent of a film without a voice called speech";
        return;
    }
    ASSERT_GT(voice, 0);
    ASSERT_GT(called, 0) << "no speech found";
    EXPECT_GE(100.0 * both / called, film.leastPrecision) << "percent of the frames called speech that are in a voice";
    EXPECT_GE(100.0 * both / voice, film.leastRecall) << "percent of the voices' frames called speech";
}

// The score is 5 dB below the voices: sustained chords, a plucked melody and drums together
// (a band), each of the last two alone, and the band in 5.1 around voices in the centre. The
// films are the same on every run; on films of other seeds precision under drums goes down
// to 94%, so the bound under music is the 90% asked of the detector with a little room.
INSTANTIATE_TEST_SUITE_P(Films, MusicUnderSpeech,
                         ::testing::Values(Film{"clean", "--noise 0.02", true, 98, 90},
                                           Film{"band", "--bed band --bed-db -5", true, 92, 70},
                                           Film{"drums", "--bed drums --bed-db -5", true, 92, 70},
                                           Film{"melody", "--bed melody --bed-db -5", true, 92, 70},
                                           Film{"band_in_5_1", "--bed band --bed-db -5 --surround", true, 92, 70},
                                           Film{"band_alone", "--bed band --no-speech", false},
                                           Film{"drums_alone", "--bed drums --no-speech", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vorka::audio
