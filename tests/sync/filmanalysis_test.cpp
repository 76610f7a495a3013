/*
 * Runs analyseFilm on a made-up 130 s FLAC film to check cancellation, progress reporting, speech
 * and peak findings, and how the cache answers, rejects and refills its entries. The film is
 * encoded once into the shared media folder. Each test starts and ends with its cache folder
 * removed, so a test's cache holds only what that test wrote. fromCache is a bit mask of the
 * findings read from the cache, and notes say why a cached entry was not used.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/audio/analysiscache.h"
#include "platform/audio/consumers.h"
#include "platform/audio/filmanalysis.h"
#include "support/files.h"

namespace vorka::audio {
namespace {

namespace fs = std::filesystem;

class FilmAnalysisTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Long enough to be decoded in two parts, quiet but for a loud burst from 70.0 to 70.5 s
        // in the second; FLAC keeps the samples as made and the decoding quick.
        s_film = fs::path(VORKA_TEST_MEDIA) / "burst.mkv";
        // A film already there, from an earlier run or another process, is used as it is.
        if (fs::exists(s_film))
            return;
        fs::create_directories(s_film.parent_path());
        // The process id in the part file's name, with a single publish, lets processes started
        // side by side build the film without reading each other's half-written files.
        const fs::path part = s_film.string() + ".part" + std::to_string(::getpid());
        // The commas inside between() and if() are escaped so lavfi does not split the expression
        // at them. The tone stays at 0.05 of full scale and rises to 0.8 during the burst.
        const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "
                                    "\"aevalsrc=if(between(t\\,70\\,70.5)\\,0.8\\,0.05)*sin(2*PI*440*t):s=16000:d=130\" "
                                    "-c:a flac -f matroska "
            + part.string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        vorka::testing::publishOnce(part, s_film);
    }

    void SetUp() override
    {
        // The cache folder is named by process id, so tests run as separate processes get separate
        // caches. It is removed first in case an earlier run left one behind.
        m_cache = fs::temp_directory_path() / ("vorka-filmanalysis-" + std::to_string(::getpid()));
        fs::remove_all(m_cache);
    }
    void TearDown() override { fs::remove_all(m_cache); }

    static fs::path s_film;
    fs::path m_cache;
};
fs::path FilmAnalysisTest::s_film;

// Every share reported by one run, in the order they came.
struct ProgressLog {
    // The lock lets the recorder be called from several threads at once without losing a share.
    std::mutex mutex;
    std::vector<double> shares;

    std::function<void(double)> recorder()
    {
        return [this](double share) {
            const std::lock_guard lock(mutex);
            shares.push_back(share);
        };
    }
};

TEST_F(FilmAnalysisTest, aRunCancelledWhileDecodingStopsEarlyAndLeavesNothingInTheCache)
{
    std::atomic<bool> cancel{false};
    double furthest = 0.0;
    AnalysisRequest options;
    options.threads = 2;
    options.cacheFolder = m_cache;
    options.cancel = &cancel;
    // The first progress report raises the flag, so the chunks after it should see it and stop;
    // furthest records how far reporting got.
    options.progress = [&](double share) {
        furthest = std::max(furthest, share);
        cancel = true;
    };
    const auto cancelled = analyseFilm(s_film.string(), options);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().kind, AudioErrorKind::Cancelled);
    EXPECT_FALSE(cancelled.error().message.empty());
    // Both parts stopped at their next chunk rather than decoding on to their end.
    EXPECT_LT(furthest, 0.2);
    // The folder may never have been made. Either way, no entry may remain in it.
    const bool cacheEmpty = !fs::exists(m_cache) || fs::is_empty(m_cache);
    EXPECT_TRUE(cacheEmpty) << "a cancelled run left a cache entry";

    // The next run decodes afresh and is stored whole.
    cancel = false;
    ProgressLog log;
    options.progress = log.recorder();
    const auto whole = analyseFilm(s_film.string(), options);
    ASSERT_TRUE(whole) << whole.error().message;
    // Nothing came from the cache, and speech holds about 100 values per second of the 130 s film.
    EXPECT_EQ(whole->fromCache, 0u);
    EXPECT_NEAR(static_cast<double>(whole->speech.size()), 13000.0, 10.0);
}

TEST_F(FilmAnalysisTest, progressRisesStepByStepToOneAlsoWhenTheCacheAnswers)
{
    AnalysisRequest options;
    options.threads = 2;
    options.cacheFolder = m_cache;
    ProgressLog decoded;
    options.progress = decoded.recorder();
    ASSERT_TRUE(analyseFilm(s_film.string(), options));
    // Shares must rise strictly, start above zero and end at exactly 1.0.
    ASSERT_GT(decoded.shares.size(), 20u) << "progress came in too few steps to show";
    for (std::size_t k = 1; k < decoded.shares.size(); ++k)
        EXPECT_GT(decoded.shares[k], decoded.shares[k - 1]) << "step " << k;
    EXPECT_GT(decoded.shares.front(), 0.0);
    EXPECT_EQ(decoded.shares.back(), 1.0);

    ProgressLog cached;
    options.progress = cached.recorder();
    const auto again = analyseFilm(s_film.string(), options);
    ASSERT_TRUE(again);
    // With findings left at their default, the rerun takes speech from the cache and reports a
    // single share of 1.0 instead of decoding steps.
    EXPECT_EQ(again->fromCache, unsigned{kSpeech});
    EXPECT_EQ(cached.shares, std::vector<double>{1.0});
}

std::vector<fs::path> entriesEndingIn(const fs::path &folder, const std::string &ending)
{
    std::vector<fs::path> found;
    for (const auto &entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Names no longer than the ending are skipped, so a file named just the ending does not
        // match. Only the folder's own entries are read, not its subfolders.
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            found.push_back(entry.path());
    }
    return found;
}

int loudness(const PeakPair &pair)
{
    // low is widened to int before it is negated, so its most negative value becomes a positive
    // one without wrapping.
    return std::max<int>(pair.high, -static_cast<int>(pair.low));
}

TEST_F(FilmAnalysisTest, oneDecodeFindsSpeechAndPeaksWithTheBurstInItsColumnsAtEveryZoomAndBothAreCached)
{
    AnalysisRequest request;
    request.threads = 2;
    request.findings = kSpeech | kPeaks;
    request.cacheFolder = m_cache;
    const auto first = analyseFilm(s_film.string(), request);
    ASSERT_TRUE(first) << first.error().message;
    EXPECT_EQ(first->fromCache, 0u);
    EXPECT_NEAR(static_cast<double>(first->speech.size()), 13000.0, 10.0);
    const PeakPyramid &peaks = first->peaks;
    ASSERT_FALSE(peaks.empty());
    EXPECT_NEAR(static_cast<double>(peaks.samples()), 130.0 * kSampleRate, 64.0);
    // The top level of the pyramid is a single pair covering the whole film.
    EXPECT_EQ(peaks.level(peaks.levels() - 1).size(), 1u);

    const std::int64_t burstStart = 70 * kSampleRate, burstEnd = burstStart + kSampleRate / 2;
    // The burst is 0.8 of full scale and the rest 0.05, so thresholds of 0.7 and 0.1 separate them
    // with room to spare.
    constexpr int kLoud = 32767 * 7 / 10, kQuiet = 32767 / 10;
    // From 2 ms to a second per pixel column; a column may show a peak up to one pair's
    // width beyond it, so only columns clear of the burst by their own width count as quiet.
    for (const std::int64_t perColumn : {32, 160, 1024, 16000}) {
        SCOPED_TRACE("samples per column: " + std::to_string(perColumn));
        int loudColumns = 0;
        // Columns are checked from four before the burst to four after it. Columns only partly
        // inside the burst, or within one column width of it, are not checked at all.
        for (std::int64_t column = burstStart / perColumn - 4; column <= burstEnd / perColumn + 4; ++column) {
            const std::int64_t from = column * perColumn, to = from + perColumn;
            const int level = loudness(peaks.range(from, to));
            if (from >= burstStart && to <= burstEnd) {
                EXPECT_GE(level, kLoud) << "column " << column;
                ++loudColumns;
            } else if (to + perColumn <= burstStart || from >= burstEnd + perColumn) {
                EXPECT_LE(level, kQuiet) << "column " << column;
            }
        }
        // A column half a second wide or wider cannot lie wholly inside the half-second burst, so
        // loud columns are required only for narrower widths.
        if (perColumn < kSampleRate / 2) {
            EXPECT_GT(loudColumns, 0);
        }
    }

    const auto again = analyseFilm(s_film.string(), request);
    ASSERT_TRUE(again);
    // Both findings now come from the cache, unchanged and without a note.
    EXPECT_EQ(again->fromCache, unsigned{kSpeech | kPeaks});
    EXPECT_EQ(again->speech, first->speech);
    EXPECT_EQ(again->peaks.level(0), peaks.level(0));
    EXPECT_TRUE(again->notes.empty());
}

TEST_F(FilmAnalysisTest, aDamagedEntryIsDroppedNotedAndFoundAgainWhileTheSoundOneIsUsed)
{
    AnalysisRequest request;
    request.threads = 2;
    request.findings = kSpeech | kPeaks;
    request.cacheFolder = m_cache;
    const auto first = analyseFilm(s_film.string(), request);
    ASSERT_TRUE(first) << first.error().message;
    const auto speechEntries = entriesEndingIn(m_cache, ".speech");
    ASSERT_EQ(speechEntries.size(), 1u);
    {
        // The speech moved 6 s later behind 6 s of made-up speech, as a hand-edited entry would
        // have it.
        std::fstream entry(speechEntries.front(), std::ios::in | std::ios::out | std::ios::binary);
        // The test overwrites the entry's last speech.size() bytes and leaves its length as it
        // was. It writes 600 values of 100 (6 s at 100 a second), then the speech without its last
        // 600 values.
        entry.seekp(-static_cast<std::streamoff>(first->speech.size()), std::ios::end);
        std::vector<char> moved(first->speech.size(), 100);
        std::copy(first->speech.begin(), first->speech.end() - 600, moved.begin() + 600);
        entry.write(moved.data(), static_cast<std::streamsize>(moved.size()));
    }

    const auto second = analyseFilm(s_film.string(), request);
    ASSERT_TRUE(second) << second.error().message;
    // The altered speech entry is not used: speech is found again and matches the first run. Peaks
    // still come from the cache, and a single note names speech.
    EXPECT_EQ(second->fromCache, unsigned{kPeaks});
    EXPECT_EQ(second->speech, first->speech);
    ASSERT_EQ(second->notes.size(), 1u);
    EXPECT_NE(second->notes.front().find("speech"), std::string::npos) << second->notes.front();

    const auto third = analyseFilm(s_film.string(), request);
    ASSERT_TRUE(third);
    // The second run stored fresh speech, so the third takes both findings from the cache without
    // a note.
    EXPECT_EQ(third->fromCache, unsigned{kSpeech | kPeaks});
    EXPECT_TRUE(third->notes.empty());
}

// What the decoder could not hear is kept with the findings: the second run, from the cache,
// says it as the first did.
TEST_F(FilmAnalysisTest, soundThatWasNotHeardIsToldAlsoFromTheCache)
{
    // The burst film with every packet from 30 s on stamped 10 s later.
    const fs::path holed = s_film.parent_path() / "burst-holed.mkv";
    if (!fs::exists(holed)) {
        const fs::path part = holed.string() + ".part" + std::to_string(::getpid());
        const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -i " + s_film.string()
            + " -c copy -bsf:a \"setts=ts=PTS+if(gte(PTS\\,30000)\\,10000\\,0)\" -f matroska " + part.string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        vorka::testing::publishOnce(part, holed);
    }
    AnalysisRequest request;
    request.threads = 2;
    request.cacheFolder = m_cache;
    const auto first = analyseFilm(holed.string(), request);
    ASSERT_TRUE(first) << first.error().message;
    EXPECT_EQ(first->fromCache, 0u);
    ASSERT_EQ(first->unheard.size(), 1u);
    // The hole is reported in samples; dividing by the rate gives its 30 s start and 40 s end,
    // within 0.2 s.
    EXPECT_NEAR(static_cast<double>(first->unheard.front().first) / kSampleRate, 30.0, 0.2);
    EXPECT_NEAR(static_cast<double>(first->unheard.front().end) / kSampleRate, 40.0, 0.2);
    ASSERT_EQ(first->tracks.size(), 1u);
    EXPECT_EQ(first->tracks.front().codec, "flac");

    const auto again = analyseFilm(holed.string(), request);
    ASSERT_TRUE(again) << again.error().message;
    // The rerun takes speech from the cache and must still report the same unheard ranges and the
    // same stated length.
    EXPECT_EQ(again->fromCache, unsigned{kSpeech});
    EXPECT_EQ(again->unheard, first->unheard);
    EXPECT_EQ(again->statedSamples, first->statedSamples);
}

// An entry sound in every other way (its checksums right) that holds more speech than the film
// is long, as a cache of another film's silence would, is not believed.
TEST_F(FilmAnalysisTest, anEntryLongerThanTheFilmIsDroppedAndFoundAgain)
{
    const auto key = filmKey(s_film);
    ASSERT_TRUE(key);
    const std::string version = SpeechConsumer().version();
    // The entry is stored under this film's key and the current speech version. It holds 3 x 13000
    // zero bytes, three times the speech the 130 s film yields.
    ASSERT_TRUE(AnalysisCache(m_cache).store(*key, "speech", version, std::vector<std::uint8_t>(3 * 13000, 0)));
    AnalysisRequest request;
    request.threads = 2;
    request.cacheFolder = m_cache;
    const auto analysis = analyseFilm(s_film.string(), request);
    ASSERT_TRUE(analysis) << analysis.error().message;
    // The entry is dropped, so fromCache stays 0, speech is found again at its true length, and a
    // single note mentions the duration.
    EXPECT_EQ(analysis->fromCache, 0u);
    EXPECT_NEAR(static_cast<double>(analysis->speech.size()), 13000.0, 10.0);
    ASSERT_EQ(analysis->notes.size(), 1u);
    EXPECT_NE(analysis->notes.front().find("duration"), std::string::npos) << analysis->notes.front();
}

} // namespace
} // namespace vorka::audio
