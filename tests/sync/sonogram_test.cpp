/*
 * Checks the spectrum finding of analyseFilm on a generated 130 s film of faint noise with three
 * half-second tones, one of them spanning the 65 s border between two decoding parts. At each
 * tone, the loudest cell of its column must lie within one cell of where cellOf places the
 * frequency, and it must be loud. Columns between the tones must stay quiet. A second analysis
 * with the same cache folder must report the spectrum as cached and return identical cells.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/filmanalysis.h"
#include "support/files.h"

namespace vorka::audio {
namespace {

namespace fs = std::filesystem;

// 130 s of quiet noise with 0.5 s tones: 440 Hz at 5 s, across the border of two decoding parts
// (65 s) and 2500 Hz at 100 s. FLAC keeps the samples as made.
fs::path toneFilm()
{
    const fs::path film = fs::path(VORKA_TEST_MEDIA) / "spectrum-tones.mkv";
    if (fs::exists(film))
        return film;
    fs::create_directories(film.parent_path());
    // The film is built under a process-unique name and then published to the shared path with
    // publishOnce, so a concurrent run does not read it while ffmpeg writes.
    const fs::path part = film.string() + ".part" + std::to_string(::getpid());
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i \"aevalsrc="
                                "0.5*(between(t\\,5\\,5.5)+between(t\\,64.8\\,65.3))*sin(2*PI*440*t)"
                                "+0.5*between(t\\,100\\,100.5)*sin(2*PI*2500*t)+0.0005*(random(0)-0.5):s=16000:d=130\" "
                                "-c:a flac -f matroska " + part.string();
    // An empty path tells the test that the film could not be made.
    if (std::system(command.c_str()) != 0)
        return {};
    vorka::testing::publishOnce(part, film);
    return film;
}

// The cell a frequency falls in.
int cellOf(double hz)
{
    // Cells are spaced evenly in log frequency from kLowestHz to kHighestHz: take the share of
    // that log range lying below hz, multiply by kBins and floor it. A tone at kLowestHz lands in
    // cell 0.
    return static_cast<int>(std::floor(std::log(hz / Sonogram::kLowestHz) / std::log(Sonogram::kHighestHz / Sonogram::kLowestHz)
                                       * Sonogram::kBins));
}

TEST(Spectrum, tonesShowInTheirCellsAtTheirTimesAcrossPartsAndComeBackFromTheCache)
{
    const fs::path film = toneFilm();
    ASSERT_FALSE(film.empty());
    const fs::path cache = fs::temp_directory_path() / ("vorka-spectrum-" + std::to_string(::getpid()));
    fs::remove_all(cache);
    AnalysisRequest request;
    request.findings = kSpectrum;
    request.threads = 2;
    request.cacheFolder = cache;
    const auto analysis = analyseFilm(film.string(), request);
    ASSERT_TRUE(analysis) << analysis.error().message;
    const Sonogram &spectrum = analysis->spectrum;
    // The count is one column per kColumnMs over 130 s, with two columns of slack for the ends.
    EXPECT_NEAR(spectrum.columns(), 130000 / Sonogram::kColumnMs, 2);

    const auto loudestCell = [&](std::int64_t ms) {
        // A time maps to its column by dividing by kColumnMs. Each column holds kBins bytes, one
        // per cell.
        const std::uint8_t *column = spectrum.column(ms / Sonogram::kColumnMs);
        return static_cast<int>(std::max_element(column, column + Sonogram::kBins) - column);
    };
    const auto loudness = [&](std::int64_t ms) {
        const std::uint8_t *column = spectrum.column(ms / Sonogram::kColumnMs);
        return static_cast<int>(*std::max_element(column, column + Sonogram::kBins));
    };
    const struct {
        std::int64_t ms;
        double hz;
    } tones[] = {{5250, 440}, {64900, 440}, {65000, 440}, {65200, 440}, {100250, 2500}};
    for (const auto &tone : tones) {
        EXPECT_NEAR(loudestCell(tone.ms), cellOf(tone.hz), 1) << tone.ms;
        EXPECT_GT(loudness(tone.ms), 200) << tone.ms;
    }
    // Between the tones, only the quiet noise: 60 dB and more below them.
    for (const std::int64_t ms : {1000, 4700, 5800, 30000, 64500, 65600, 99700, 100800, 129000})
        EXPECT_LT(loudness(ms), 100) << ms;

    const auto again = analyseFilm(film.string(), request);
    ASSERT_TRUE(again);
    // fromCache must name exactly the findings asked for, here kSpectrum alone.
    EXPECT_EQ(again->fromCache, unsigned{kSpectrum});
    EXPECT_EQ(again->spectrum.cells, spectrum.cells);
    fs::remove_all(cache);
}

} // namespace
} // namespace vorka::audio
