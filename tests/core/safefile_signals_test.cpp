/*
 * Runs writeFileSafely in forked children that a signal interrupts halfway through a one-megabyte
 * save, then checks from the parent what is left on disk. saveStoppedBySignal caps the child's
 * file size so the kernel's SIGXFSZ arrives at a fixed point, and onFileTooLarge turns it into the
 * signal under test through g_signalToRaise. Each test calls prepare for a route first, which
 * rebuilds the folder. It then compares the file's bytes with kOld and the folder's exact names
 * with expectedNames, so any leftover temporary fails the test.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/safefile.h"
#include "support/files.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

namespace fs = std::filesystem;

const std::string kOld = "old contents\r\n";
// 64 KiB against 16 KiB pieces: the first four writes fill it exactly and the fifth crosses the
// limit and draws SIGXFSZ, so every run is stopped at the same byte.
constexpr rlim_t kLimit = 64 * 1024;

// Set in the child before the save and read inside a signal handler, hence volatile sig_atomic_t;
// while it is 0, onFileTooLarge does nothing.
volatile sig_atomic_t g_signalToRaise = 0;
// Lets the child tell, after a failed save, whether its own handler saw the signal; that turns
// into exit status 0 instead of 11.
volatile sig_atomic_t g_ownHandlerRan = 0;

// Reaching the file size limit stands for the moment a signal arrives: always halfway through
// the new contents, with no timing involved.
void onFileTooLarge(int)
{
    if (g_signalToRaise != 0)
        ::raise(g_signalToRaise);
}

void ownHandler(int) { g_ownHandlerRan = 1; }

enum class Route { Unnamed, Named, InPlace };

const char *routeName(Route route)
{
    switch (route) {
    case Route::Unnamed:
        return "unnamed temporary";
    case Route::Named:
        return "named temporary";
    case Route::InPlace:
        return "in place";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

// Saves a megabyte over path in a child process that a signal stops halfway; 0 for the
// default action of the signal, or ownHandler installed before the save. Gives the wait status.
int saveStoppedBySignal(const fs::path &path, Route route, int signal, bool withOwnHandler)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Core dumps are turned off because SIGXFSZ's default action dumps core, and each child
        // stopped by it would otherwise write a core file.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        g_signalToRaise = signal;
        // When SIGXFSZ is itself the signal under test, it keeps its default action and ends the
        // child directly; otherwise the handler passes the moment on as the chosen signal.
        std::signal(SIGXFSZ, signal == SIGXFSZ ? SIG_DFL : onFileTooLarge);
        if (withOwnHandler)
            std::signal(signal, ownHandler);
        // Set only after the handlers are installed, so the limit cannot fire before they are in
        // place.
        const rlimit limit{kLimit, kLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Only the named route passes false. The in-place route passes true like the unnamed one
        // and differs by the second name prepare gave its file. If the save returns at all, the
        // exit code reports how: 10 for success, 0 for failure once ownHandler ran, 11 for failure
        // without it.
        const auto saved = writeFileSafely(
            path.string(),
            [](const std::function<bool(std::string_view)> &write, std::string &) {
                // 64 pieces of 16 KiB make one megabyte, far past kLimit, so the save can never
                // finish under the limit.
                const std::string piece(16 * 1024, 'n');
                for (int k = 0; k < 64; ++k) {
                    if (!write(piece))
                        return false;
                }
                return true;
            },
            SafeWriteOptions{route != Route::Named});
        // Only reached when the program goes on after its own handler.
        ::_exit(saved ? 10 : (g_ownHandlerRan ? 0 : 11));
    }
    // Blocks until the child ends; the callers read the status with WIFSIGNALED or WIFEXITED.
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

class SafeFileSignals : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/vorka-signal-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = name;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The file to save over; for the in-place route it has a second name.
    fs::path prepare(Route route)
    {
        // Starting from an empty folder each time matters because names() compares the whole
        // listing; otherwise the hard link from an earlier in-place run would remain.
        fs::remove_all(m_folder);
        fs::create_directory(m_folder);
        const fs::path path = m_folder / "film.srt";
        std::ofstream(path, std::ios::binary) << kOld;
        if (route == Route::InPlace)
            fs::create_hard_link(path, m_folder / "other.srt");
        return path;
    }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto &entry : fs::directory_iterator(m_folder))
            found.insert(entry.path().filename().string());
        return found;
    }
    std::set<std::string> expectedNames(Route route) const
    {
        return route == Route::InPlace ? std::set<std::string>{"film.srt", "other.srt"} : std::set<std::string>{"film.srt"};
    }
    fs::path m_folder;
};

} // namespace

TEST_F(SafeFileSignals, terminatingSignalUndoesTheSaveAndStillEndsTheProgram)
{
    for (const Route route : {Route::Unnamed, Route::Named, Route::InPlace}) {
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
            const fs::path path = prepare(route);
            const int status = saveStoppedBySignal(path, route, signal, false);
            const std::string what = std::string(routeName(route)) + ", signal " + std::to_string(signal);
            // The child must die by the very signal raised, not exit, so undoing the save still
            // lets the signal end the program.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << what << ", status " << status;
            EXPECT_EQ(readBytes(path), kOld) << what;
            EXPECT_EQ(names(), expectedNames(route)) << what;
        }
    }
}

TEST_F(SafeFileSignals, programWithItsOwnHandlerGetsAFailedSaveAndTheOldFile)
{
    for (const Route route : {Route::Unnamed, Route::Named, Route::InPlace}) {
        const fs::path path = prepare(route);
        const int status = saveStoppedBySignal(path, route, SIGTERM, true);
        // Exit status 0 means the save returned failure after ownHandler had run, so the program
        // went on instead of ending.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << routeName(route) << ", status " << status;
        EXPECT_EQ(readBytes(path), kOld) << routeName(route);
        EXPECT_EQ(names(), expectedNames(route)) << routeName(route);
    }
}

TEST_F(SafeFileSignals, killLeavesNoTemporaryAndInPlaceKeepsTheOldCopy)
{
    // A signal no program can catch (here the file size limit's own, which ends the program).
    fs::path path = prepare(Route::Unnamed);
    // Here the kernel's own SIGXFSZ, raised when the fifth piece crosses kLimit, ends the child
    // with its default action.
    int status = saveStoppedBySignal(path, Route::Unnamed, SIGXFSZ, false);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(readBytes(path), kOld);
    EXPECT_EQ(names(), expectedNames(Route::Unnamed));

    path = prepare(Route::InPlace);
    status = saveStoppedBySignal(path, Route::InPlace, SIGXFSZ, false);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    std::set<std::string> left = names();
    for (const std::string &name : expectedNames(Route::InPlace))
        left.erase(name);
    // The in-place route rewrites the original file, so after the kill a copy of the old contents
    // must remain beside it under this fixed name, and it must be the only extra name.
    EXPECT_EQ(left, std::set<std::string>{"film.srt.vorka-backup"}) << "the copy of the old contents";
    EXPECT_EQ(readBytes(m_folder / "film.srt.vorka-backup"), kOld);
}
