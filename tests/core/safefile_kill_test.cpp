#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/interruptedsave.h"
#include "core/safefile.h"
#include "support/files.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

namespace fs = std::filesystem;

// Texts of one repeated line each, so that a mix of two shows as lines of both.
std::string textOf(char letter, std::size_t lines)
{
    std::string text;
    for (std::size_t k = 0; k < lines; ++k)
        text += std::string(60, letter) + "\r\n";
    return text;
}

const std::string kOld = textOf('o', 4000);

// What a file holds, in a word, so that a failure does not print megabytes.
std::string verdict(const std::string &bytes, const std::string &oldText, const std::string &newText)
{
    if (bytes == oldText)
        return "old";
    if (bytes == newText)
        return "new";
    return bytes.empty() ? "empty" : "mixed";
}

// A save in a child process that stops once it has handed over `share` of the new text, tells
// the parent so through a pipe and waits for its word (or its kill) before handing over the rest.
class PausedSave {
public:
    PausedSave(const fs::path &path, const std::string &text, double share)
    {
        int toParent[2];
        int toChild[2];
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            const std::size_t cut = static_cast<std::size_t>(static_cast<double>(text.size()) * share);
            const auto saved = writeFileSafely(path.string(), [&](const std::function<bool(std::string_view)> &write,
                                                                  std::string &) {
                const std::string_view all(text);
                if (!write(all.substr(0, cut)))
                    return false;
                char byte = 'p';
                if (::write(toParent[1], &byte, 1) != 1 || ::read(toChild[0], &byte, 1) != 1)
                    return false;
                return write(all.substr(cut));
            });
            ::_exit(saved ? 0 : 1);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        m_fromChild = toParent[0];
        m_toChild = toChild[1];
    }
    ~PausedSave()
    {
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_fromChild);
        ::close(m_toChild);
    }
    // True once the child stopped at its point (false when it ended before).
    bool reachedPause()
    {
        char byte = 0;
        return m_pid > 0 && ::read(m_fromChild, &byte, 1) == 1;
    }
    void resume()
    {
        const char byte = 'g';
        ASSERT_EQ(::write(m_toChild, &byte, 1), 1);
    }
    int kill()
    {
        ::kill(m_pid, SIGKILL);
        return wait();
    }
    int wait()
    {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_waited = true;
        return status;
    }

private:
    pid_t m_pid = -1;
    int m_fromChild = -1;
    int m_toChild = -1;
    bool m_waited = false;
};

// Saves text over path in a child process; its pid.
pid_t startSave(const fs::path &path, const std::string &text)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const auto saved = writeFileSafely(path.string(), [&](const std::function<bool(std::string_view)> &write,
                                                              std::string &) { return write(text); });
        ::_exit(saved ? 0 : 1);
    }
    return pid;
}

// Whether process pid waits for a file lock, as /proc/locks lists it ("->" before a waiter).
bool waitsForLock(pid_t pid)
{
    std::ifstream locks("/proc/locks");
    const std::string own = " " + std::to_string(pid) + " ";
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos && line.find(own) != std::string::npos)
            return true;
    }
    return false;
}

class InterruptedSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/vorka-kill-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = name;
        m_file = m_folder / "film.srt";
        m_other = m_folder / "other.srt";
        prepare();
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // film.srt holding the old text, with a second name other.srt.
    void prepare()
    {
        fs::remove_all(m_folder);
        fs::create_directory(m_folder);
        std::ofstream(m_file, std::ios::binary) << kOld;
        fs::create_hard_link(m_file, m_other);
    }

    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto &entry : fs::directory_iterator(m_folder))
            found.insert(entry.path().filename().string());
        return found;
    }

    fs::path m_folder;
    fs::path m_file;
    fs::path m_other;
};

} // namespace

TEST_F(InterruptedSave, killInPlaceLeavesANamedCopyThatIsFoundAndRestored)
{
    const std::string kNew = textOf('n', 4000);
    const fs::path backup = m_folder / "film.srt.vorka-backup";
    for (const double share : {0.0, 0.5, 1.0}) {
        prepare();
        const std::string what = "killed after " + std::to_string(share) + " of the new text";
        PausedSave save(m_file, kNew, share);
        ASSERT_TRUE(save.reachedPause()) << what;
        EXPECT_EQ(interruptedSaveBackup(m_file.string()), std::nullopt) << what << ": the save is still running";
        const int status = save.kill();
        ASSERT_TRUE(WIFSIGNALED(status)) << what;

        EXPECT_EQ(names(), (std::set<std::string>{"film.srt", "other.srt", "film.srt.vorka-backup"})) << what;
        EXPECT_EQ(verdict(readBytes(backup), kOld, kNew), "old") << what;
        // Found through either name of the file.
        for (const fs::path &name : {m_file, m_other})
            EXPECT_EQ(interruptedSaveBackup(name.string()), std::optional<std::string>(backup.string())) << what << name;
        // Until the copy is dealt with, another save in place, through either name, would have to
        // overwrite it or leave it stale: refused.
        for (const fs::path &name : {m_file, m_other}) {
            const auto refused = writeFileSafely(name.string(), [](const std::function<bool(std::string_view)> &write,
                                                                   std::string &) { return write("x\r\n"); });
            ASSERT_FALSE(refused) << what << name;
            EXPECT_NE(refused.error().find(backup.string()), std::string::npos) << refused.error();
        }
        EXPECT_EQ(verdict(readBytes(backup), kOld, kNew), "old") << what;

        ASSERT_TRUE(restoreInterruptedSave((share == 0.5 ? m_other : m_file).string())) << what;
        EXPECT_EQ(verdict(readBytes(m_file), kOld, kNew), "old") << what;
        EXPECT_EQ(verdict(readBytes(m_other), kOld, kNew), "old") << what;
        EXPECT_EQ(fs::hard_link_count(m_file), 2u) << what;
        EXPECT_EQ(names(), (std::set<std::string>{"film.srt", "other.srt"})) << what;
        EXPECT_EQ(interruptedSaveBackup(m_file.string()), std::nullopt) << what;
    }
}

TEST_F(InterruptedSave, twoSavesOntoOneHardLinkedFileQueue)
{
    const std::string first = textOf('a', 4000);
    const std::string second = textOf('b', 3000);
    PausedSave paused(m_file, first, 0.5);
    ASSERT_TRUE(paused.reachedPause());
    // The second save, through the other name, must wait for the first instead of writing now.
    const pid_t queued = startSave(m_other, second);
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!waitsForLock(queued) && std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(queued, &status, WNOHANG) == queued) {
            ended = true;
            break;
        }
        std::this_thread::yield();
    }
    EXPECT_FALSE(ended) << "the second save did not wait for the first";
    paused.resume();
    const int firstStatus = paused.wait();
    if (!ended)
        ::waitpid(queued, &status, 0);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << firstStatus;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ(verdict(readBytes(m_file), first, second), "new") << "the later save's text, whole";
    EXPECT_EQ(verdict(readBytes(m_other), first, second), "new");
    EXPECT_EQ(names(), (std::set<std::string>{"film.srt", "other.srt"}));
    EXPECT_EQ(interruptedSaveBackup(m_file.string()), std::nullopt);
}

TEST(InterruptedSaveNames, backupNamesFitTheNameLimit)
{
    EXPECT_EQ(backupNameFor("film.srt"), "film.srt.vorka-backup");
    const std::string longest(255, 'x');
    EXPECT_EQ(backupNameFor(longest).size(), 255u);
    // Two-byte letters are never cut in half.
    std::string letters;
    while (letters.size() < 254)
        letters += "\xC4\x8D"; // č
    const std::string name = backupNameFor(letters);
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name.size() % 2, (sizeof(".vorka-backup") - 1) % 2);
}
