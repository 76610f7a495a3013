#include "core/saveguard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vorka {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Everything the handler touches: fixed buffers and plain flags, nothing that allocates.
struct SignalState {
    char temporary[NAME_MAX + 1] = {};
    volatile sig_atomic_t temporaryFolderFd = -1;
    volatile sig_atomic_t hasTemporary = 0;

    char backup[NAME_MAX + 1] = {};
    volatile sig_atomic_t backupFolderFd = -1;
    volatile sig_atomic_t restoreTargetFd = -1;
    volatile sig_atomic_t restoreBackupFd = -1;
    volatile sig_atomic_t restoring = 0;

    // Shared with the saving thread when the signal lands on another one: lock-free atomics.
    std::atomic<int> interrupted{0};
    std::atomic<int> restored{0};
    std::atomic<int> inWrite{0};
    std::atomic<pid_t> saver{0};
    struct sigaction previous[3] = {};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

SignalState g_state;

// Only read, write, lseek, ftruncate, fsync and unlinkat: all async-signal-safe.
void restoreFromBackup()
{
    const int target = g_state.restoreTargetFd;
    const int backup = g_state.restoreBackupFd;
    if (::lseek(backup, 0, SEEK_SET) != 0 || ::lseek(target, 0, SEEK_SET) != 0)
        return;
    char buffer[16384];
    off_t total = 0;
    for (;;) {
        const ssize_t got = ::read(backup, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return; // keep the backup: it is the only whole copy
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(target, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return;
            done += put;
        }
        total += got;
    }
    if (::ftruncate(target, total) != 0 || ::fsync(target) != 0)
        return;
    ::unlinkat(g_state.backupFolderFd, g_state.backup, 0);
    g_state.restored = 1;
}

void onSignal(int signal)
{
    const int savedErrno = errno;
    if (g_state.hasTemporary)
        ::unlinkat(g_state.temporaryFolderFd, g_state.temporary, 0);
    g_state.interrupted = 1;
    if (g_state.restoring && !g_state.restored) {
        // On another thread than the saving one, let its write in flight land first: it sees
        // the flag before the next one and writes no more.
        if (::gettid() != g_state.saver) {
            while (g_state.inWrite) {
            }
        }
        restoreFromBackup();
    }
    for (int k = 0; k < 3; ++k) {
        if (kSignals[k] == signal)
            ::sigaction(signal, &g_state.previous[k], nullptr);
    }
    // Blocked until this handler returns, then acted on as the program would have without us.
    ::raise(signal);
    errno = savedErrno;
}

void copyName(char (&buffer)[NAME_MAX + 1], const std::string &name)
{
    const std::size_t length = std::min<std::size_t>(name.size(), NAME_MAX);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
}

} // namespace

SaveGuard::SaveGuard()
{
    g_state.hasTemporary = 0;
    g_state.restoring = 0;
    g_state.interrupted = 0;
    g_state.restored = 0;
    g_state.inWrite = 0;
    g_state.saver = ::gettid();
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal); // one cleanup at a time
    for (int k = 0; k < 3; ++k) {
        struct sigaction previous {};
        if (::sigaction(kSignals[k], nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        g_state.previous[k] = previous;
        m_installed[k] = ::sigaction(kSignals[k], &action, nullptr) == 0;
    }
}

SaveGuard::~SaveGuard()
{
    for (int k = 0; k < 3; ++k) {
        if (m_installed[k])
            ::sigaction(kSignals[k], &g_state.previous[k], nullptr);
    }
    g_state.hasTemporary = 0;
    g_state.restoring = 0;
}

void SaveGuard::setTemporary(int folderFd, const std::string &name)
{
    g_state.hasTemporary = 0;
    copyName(g_state.temporary, name);
    g_state.temporaryFolderFd = folderFd;
    g_state.hasTemporary = 1;
}

void SaveGuard::clearTemporary() { g_state.hasTemporary = 0; }

void SaveGuard::setRestore(int targetFd, int backupFd, int folderFd, const std::string &backupName)
{
    g_state.restoring = 0;
    copyName(g_state.backup, backupName);
    g_state.backupFolderFd = folderFd;
    g_state.restoreTargetFd = targetFd;
    g_state.restoreBackupFd = backupFd;
    g_state.restoring = 1;
}

void SaveGuard::clearRestore() { g_state.restoring = 0; }

bool SaveGuard::enterWrite()
{
    g_state.inWrite = 1;
    if (g_state.interrupted) {
        g_state.inWrite = 0;
        return false;
    }
    return true;
}

void SaveGuard::leaveWrite() { g_state.inWrite = 0; }

bool SaveGuard::interrupted() const { return g_state.interrupted != 0; }

bool SaveGuard::restoredBySignal() const { return g_state.restored != 0; }

} // namespace vorka
