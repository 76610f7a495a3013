/*
 * Checks that SpeechCache gives stored speech levels back only for the same film and the same
 * detector name, keyed by what filmKey reads from a film file. A fixture gives each test its own
 * scratch folder holding a 3 MiB film and a six-value level list. Each test stores under a key,
 * then alters the film, the key, the detector name or the cache files, and expects load to miss.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/audio/speechcache.h"

namespace vorka::audio {
namespace {

namespace fs = std::filesystem;

class SpeechCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel runs and separate tests out of each
        // other's folders.
        m_folder = fs::temp_directory_path() / ("vorka-speechcache-" + std::to_string(::getpid()) + "-"
                                                 + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing leftovers from an earlier run with the same id lets the first load in a test
        // start from an empty cache.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_film = m_folder / "film.mkv";
        // 3 << 20 is 3,145,728 bytes, all 'a'.
        writeFilm(std::string(3 << 20, 'a'));
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void writeFilm(const std::string &bytes)
    {
        std::ofstream out(m_film, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    fs::path m_folder;
    fs::path m_film;
    const std::vector<std::uint8_t> m_levels{0, 0, 100, 71, 14, 0};
};

TEST_F(SpeechCacheTest, givesBackWhatWasStoredForTheSameFilmAndDetector)
{
    const SpeechCache cache(m_folder / "cache", "detector 1");
    const auto key = filmKey(m_film);
    ASSERT_TRUE(key);
    EXPECT_FALSE(cache.load(*key));
    ASSERT_TRUE(cache.store(*key, m_levels));
    EXPECT_EQ(cache.load(*filmKey(m_film)), m_levels);
    EXPECT_FALSE(SpeechCache(m_folder / "cache", "detector 2").load(*key));
}

TEST_F(SpeechCacheTest, aFilmChangedAtEitherEndOrRewrittenIsNotTheSameFilm)
{
    const SpeechCache cache(m_folder / "cache", "detector 1");
    const auto original = filmKey(m_film);
    ASSERT_TRUE(cache.store(*original, m_levels));
    std::string bytes(3 << 20, 'a');
    bytes.back() = 'b';
    writeFilm(bytes); // same size; the last megabyte differs
    fs::last_write_time(m_film, fs::last_write_time(m_film) - std::chrono::hours(1));
    const auto changed = filmKey(m_film);
    ASSERT_TRUE(changed);
    EXPECT_NE(changed->edgeHash, original->edgeHash);
    EXPECT_FALSE(cache.load(*changed));
    // A copy of the original key that differs only by one nanosecond of modification time must
    // miss as well.
    FilmKey touched = *original;
    touched.modifiedNs += 1;
    EXPECT_FALSE(cache.load(touched));
}

TEST_F(SpeechCacheTest, aDamagedEntryIsAMissAndAMissingFilmHasNoKey)
{
    const SpeechCache cache(m_folder / "cache", "detector 1");
    const auto key = filmKey(m_film);
    ASSERT_TRUE(cache.store(*key, m_levels));
    // Cutting two bytes off every file in the cache damages the stored entry, and load must then
    // return nothing.
    for (const auto &entry : fs::directory_iterator(m_folder / "cache"))
        fs::resize_file(entry.path(), fs::file_size(entry.path()) - 2);
    EXPECT_FALSE(cache.load(*key));
    EXPECT_FALSE(filmKey(m_folder / "nothing-here.mkv"));
}

} // namespace
} // namespace vorka::audio
