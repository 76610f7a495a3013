/*
 * Tests the analysis cache on a real temporary folder with an 8 MiB film file. The fixture makes
 * the folder fresh for each test and removes it afterwards. Entries must come back only for the
 * same film key, consumer, version and track. The film key must see content changes that leave
 * size and time alone. A damaged entry must read as damage rather than a miss. A failed store must
 * leave no files, and clearing must remove entries and leftovers alike.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include "platform/audio/analysiscache.h"
#include "platform/audio/cachefolder.h"

namespace vorka::audio {
namespace {

namespace fs = std::filesystem;

class AnalysisCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel ctest processes and the tests within one
        // process from sharing a folder.
        m_folder = fs::temp_directory_path() / ("vorka-analysiscache-" + std::to_string(::getpid()) + "-"
                                                 + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_film = m_folder / "film.mkv";
        // 8 << 20 bytes is 8 MiB, all 'a', so only the middle change in the hash test sets two
        // films apart.
        writeFilm(std::string(8 << 20, 'a'));
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void writeFilm(const std::string &bytes)
    {
        std::ofstream out(m_film, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::vector<fs::path> files(const fs::path &folder) const
    {
        std::vector<fs::path> found;
        for (const auto &entry : fs::directory_iterator(folder))
            found.push_back(entry.path());
        return found;
    }

    fs::path m_folder;
    fs::path m_film;
    const std::vector<std::uint8_t> m_levels{0, 0, 100, 71, 14, 0};
};

TEST_F(AnalysisCacheTest, givesBackWhatWasStoredForTheSameFilmTrackConsumerAndVersionOnly)
{
    const AnalysisCache cache(m_folder / "cache");
    const auto key = filmKey(m_film);
    ASSERT_TRUE(key);
    // The fourth argument is the largest entry, in bytes, that load accepts.
    EXPECT_TRUE(std::holds_alternative<CacheMiss>(cache.load(*key, "speech", "1", 100)));
    ASSERT_TRUE(cache.store(*key, "speech", "1", m_levels));
    // A key computed again from the unchanged file must find the entry, so the key depends only on
    // the file.
    const CacheLookup found = cache.load(*filmKey(m_film), "speech", "1", 100);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(found));
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(found), m_levels);
    EXPECT_TRUE(std::holds_alternative<CacheMiss>(cache.load(*key, "speech", "2", 100)));
    EXPECT_TRUE(std::holds_alternative<CacheMiss>(cache.load(*key, "peaks", "1", 100)));
    FilmKey touched = *key;
    // A change of one nanosecond in the modification time must already miss.
    touched.modifiedNs += 1;
    EXPECT_TRUE(std::holds_alternative<CacheMiss>(cache.load(touched, "speech", "1", 100)));

    // Each audio track has entries of its own, side by side.
    EXPECT_TRUE(std::holds_alternative<CacheMiss>(cache.load(*key, "speech", "1", 100, 1)));
    const std::vector<std::uint8_t> second{100, 100, 0};
    ASSERT_TRUE(cache.store(*key, "speech", "1", second, 1));
    // Track 1's entry has its own path, apart from the entry stored without a track number.
    EXPECT_NE(cache.entryFor(*key, "speech", 1), cache.entryFor(*key, "speech"));
    const CacheLookup first = cache.load(*key, "speech", "1", 100);
    const CacheLookup other = cache.load(*key, "speech", "1", 100, 1);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(first) && std::holds_alternative<std::vector<std::uint8_t>>(other));
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(first), m_levels);
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(other), second);
    // An entry renamed to another track's name is not that track's.
    fs::copy_file(cache.entryFor(*key, "speech", 1), cache.entryFor(*key, "speech", 2));
    EXPECT_TRUE(std::holds_alternative<CacheMiss>(cache.load(*key, "speech", "1", 100, 2)));
}

TEST_F(AnalysisCacheTest, anotherFilmWithTheSameSizeTimeAndEndsIsNotTheSameFilm)
{
    const auto original = filmKey(m_film);
    const auto modified = fs::last_write_time(m_film);
    std::string other(8 << 20, 'a');
    // Changes the middle 4 MiB to 'b' and keeps the first and last 2 MiB, the size and the
    // restored time. The hash must still differ.
    std::fill(other.begin() + (2 << 20), other.end() - (2 << 20), 'b');
    writeFilm(other);
    fs::last_write_time(m_film, modified);
    const auto changed = filmKey(m_film);
    ASSERT_TRUE(original && changed);
    EXPECT_EQ(changed->size, original->size);
    EXPECT_EQ(changed->modifiedNs, original->modifiedNs);
    EXPECT_NE(changed->contentHash, original->contentHash);
    EXPECT_FALSE(filmKey(m_folder / "nothing-here.mkv"));
}

// Each damage is told from a miss, so that it can be noted; none costs more than the entry.
TEST_F(AnalysisCacheTest, aDamagedEntryIsSeenAsDamagedWhateverWasDamaged)
{
    // Each case stores a fresh entry, damages it in one way and loads it with its own byte limit.
    const struct {
        const char *what;
        std::uint64_t maxBytes;
        void (*damage)(const fs::path &entry);
    } cases[] = {
        {"a level changed", 100, [](const fs::path &entry) {
             std::fstream file(entry, std::ios::in | std::ios::out | std::ios::binary);
             // Overwrites the byte three from the end of the entry with 99.
             file.seekp(-3, std::ios::end);
             file.put(static_cast<char>(99));
         }},
        {"a header byte changed", 100, [](const fs::path &entry) {
             std::fstream file(entry, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(50);
             file.put('\x7f');
         }},
        {"cut short", 100, [](const fs::path &entry) { fs::resize_file(entry, fs::file_size(entry) - 2); }},
        {"grown", 100, [](const fs::path &entry) { std::ofstream(entry, std::ios::binary | std::ios::app) << "more"; }},
        {"not an entry at all", 100, [](const fs::path &entry) { std::ofstream(entry, std::ios::binary) << std::string(200, 'x'); }},
        {"longer than the film allows", 5, [](const fs::path &) {}},
    };
    const AnalysisCache cache(m_folder / "cache");
    const auto key = filmKey(m_film);
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        // Storing again in each case replaces the entry the previous case damaged.
        ASSERT_TRUE(cache.store(*key, "speech", "1", m_levels));
        test.damage(cache.entryFor(*key, "speech"));
        const CacheLookup found = cache.load(*key, "speech", "1", test.maxBytes);
        ASSERT_TRUE(std::holds_alternative<CacheDamage>(found));
        EXPECT_FALSE(std::get<CacheDamage>(found).reason.empty());
    }
}

TEST_F(AnalysisCacheTest, aStoreThatFailsLeavesNothingBehind)
{
    const fs::path folder = m_folder / "cache";
    const AnalysisCache cache(folder);
    const auto key = filmKey(m_film);

    // The entry's name taken by a folder: the rename fails.
    fs::create_directories(cache.entryFor(*key, "speech") / "inside");
    // The store must fail, and the one entry left in the folder must be the blocking folder
    // itself, with no temporary file beside it.
    EXPECT_FALSE(cache.store(*key, "speech", "1", m_levels));
    EXPECT_EQ(files(folder).size(), 1u);
    fs::remove_all(cache.entryFor(*key, "speech"));

    // The disk full halfway through the write, in a child whose file size is limited.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(cache.store(*key, "speech", "1", std::vector<std::uint8_t>(1 << 16, 7)) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the store did not see the failed write";
    // After the failed write the folder must be empty, with no part-written entry left behind.
    EXPECT_TRUE(files(folder).empty()) << files(folder).front();
}

TEST_F(AnalysisCacheTest, clearingRemovesEveryEntryAndLeftover)
{
    const fs::path folder = m_folder / "cache";
    const AnalysisCache cache(folder);
    const auto key = filmKey(m_film);
    ASSERT_TRUE(cache.store(*key, "speech", "1", m_levels));
    ASSERT_TRUE(cache.store(*key, "peaks", "1", m_levels));
    // A file named like an entry with a suffix, of the kind a killed store leaves.
    std::ofstream(folder / "0123456789abcdef.speech.Xy12Ab") << "left by a killed run";
    // Two entries plus the leftover make three removed; a folder that does not exist gives zero.
    EXPECT_EQ(clearCacheFolder(folder), 3u);
    EXPECT_TRUE(files(folder).empty());
    EXPECT_EQ(clearCacheFolder(m_folder / "no-such-folder"), 0u);
}

} // namespace
} // namespace vorka::audio
