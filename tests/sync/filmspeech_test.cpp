/*
 * Tests filmSpeech on a 130 s FLAC sine tone in Matroska. The tone is made once with ffmpeg and
 * shared by every test in the suite. Each test gets a cache folder private to its process, emptied
 * before and after, so a first run always decodes and a repeat can be answered from the cache.
 * Progress arrives through a callback. ProgressLog keeps its shares under a mutex because the runs
 * decode with two threads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/audio/filmspeech.h"

namespace vorka::audio {
namespace {

namespace fs = std::filesystem;

class FilmSpeechTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Long enough to be decoded in two parts; FLAC keeps making it quick.
        s_film = fs::path(VORKA_TEST_MEDIA) / "beeps.mkv";
        if (fs::exists(s_film))
            return;
        fs::create_directories(s_film.parent_path());
        // The film is written under a name unique to the process and renamed into place only after
        // ffmpeg succeeds, so no test reads a half-written file at s_film.
        const fs::path part = s_film.string() + ".part" + std::to_string(::getpid());
        const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i "
                                    "\"sine=frequency=440:sample_rate=16000:duration=130\" -c:a flac -f matroska "
            + part.string();
        // A failing ffmpeg ends setup here, before the rename, so no partial file takes the shared
        // name.
        ASSERT_EQ(std::system(command.c_str()), 0);
        fs::rename(part, s_film);
    }

    void SetUp() override
    {
        // The process id keeps parallel test processes off each other's cache. Clearing it first
        // stops a leftover entry from answering the first run.
        m_cache = fs::temp_directory_path() / ("vorka-filmspeech-" + std::to_string(::getpid()));
        fs::remove_all(m_cache);
    }
    void TearDown() override { fs::remove_all(m_cache); }

    static fs::path s_film;
    fs::path m_cache;
};
fs::path FilmSpeechTest::s_film;

// Every share reported by one run, in the order they came.
struct ProgressLog {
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

TEST_F(FilmSpeechTest, aRunCancelledWhileDecodingStopsEarlyAndLeavesNothingInTheCache)
{
    std::atomic<bool> cancel{false};
    double furthest = 0.0;
    FilmSpeechOptions options;
    options.threads = 2;
    options.cacheFolder = m_cache;
    options.cancel = &cancel;
    // Asks for cancellation at the first progress report and remembers the highest share reported
    // before the run stops.
    options.progress = [&](double share) {
        furthest = std::max(furthest, share);
        cancel = true;
    };
    const auto cancelled = filmSpeech(s_film.string(), options);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().kind, AudioErrorKind::Cancelled);
    EXPECT_FALSE(cancelled.error().message.empty());
    // Both parts stopped at their next chunk rather than decoding on to their end.
    EXPECT_LT(furthest, 0.2);
    // If nothing was ever written the folder may not exist at all, and that counts as empty too.
    const bool cacheEmpty = !fs::exists(m_cache) || fs::is_empty(m_cache);
    EXPECT_TRUE(cacheEmpty) << "a cancelled run left a cache entry";

    // The next run decodes afresh and is stored whole.
    cancel = false;
    ProgressLog log;
    options.progress = log.recorder();
    const auto whole = filmSpeech(s_film.string(), options);
    ASSERT_TRUE(whole) << whole.error().message;
    EXPECT_FALSE(whole->fromCache);
    // 130 s at one level per 10 ms frame gives 13000 levels; the slack of 10 allows for the frames
    // at the ends.
    EXPECT_NEAR(static_cast<double>(whole->activity.level.size()), 13000.0, 10.0);
}

TEST_F(FilmSpeechTest, progressRisesStepByStepToOneAlsoWhenTheCacheAnswers)
{
    FilmSpeechOptions options;
    options.threads = 2;
    options.cacheFolder = m_cache;
    ProgressLog decoded;
    options.progress = decoded.recorder();
    ASSERT_TRUE(filmSpeech(s_film.string(), options));
    // A 130 s decode must report in more than 20 steps, each strictly above the last, starting
    // above zero and ending at exactly 1.0.
    ASSERT_GT(decoded.shares.size(), 20u) << "progress came in too few steps to show";
    for (std::size_t k = 1; k < decoded.shares.size(); ++k)
        EXPECT_GT(decoded.shares[k], decoded.shares[k - 1]) << "step " << k;
    EXPECT_GT(decoded.shares.front(), 0.0);
    EXPECT_EQ(decoded.shares.back(), 1.0);

    ProgressLog cached;
    options.progress = cached.recorder();
    const auto again = filmSpeech(s_film.string(), options);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->fromCache);
    // A cache hit skips decoding, so it reports only completion: a single 1.0.
    EXPECT_EQ(cached.shares, std::vector<double>{1.0});
}

} // namespace
} // namespace vorka::audio
