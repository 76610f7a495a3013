#include "core/safefile.h"

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fileio.h"
#include "core/interruptedsave.h"
#include "core/saveguard.h"
#include "core/savelock.h"
#include "core/savetarget.h"
#include "core/temporaryfile.h"

namespace vorka {

namespace {

constexpr const char *kInterrupted = "the save was interrupted";

// The signal handlers work on one process-wide record of the save in progress.
std::mutex g_saveMutex;

using Failure = Unexpected<std::string>;

Failure failure(std::string reason) { return unexpected(std::move(reason)); }
Failure failure(int error) { return unexpected(std::string(std::strerror(error))); }

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes now, so that a failing close is seen. 0 or the errno.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

enum class Flush { AtTheEnd, AsWritten };

// Runs contents into fd; false with the reason when it or a write failed, or a signal came.
// Writes at offset (and fenced against a restore by a signal) when one is given. A file that is
// synced at the end has each piece sent on to the disk as soon as it is written (flush), so that
// the sync waits for little more than the last piece instead of the whole file.
bool produce(const FileContents &contents, int fd, off_t *offset, SaveGuard &guard, std::string &reason,
             Flush flush = Flush::AtTheEnd)
{
    std::string writeError;
    off_t position = 0; // where the next piece goes without an offset
    const auto write = [&](std::string_view piece) {
        const off_t from = offset ? *offset : position;
        bool written = false;
        if (!offset) {
            if (!guard.interrupted())
                written = writeAll(fd, piece, nullptr, writeError);
            else
                writeError = kInterrupted;
        } else if (guard.enterWrite()) {
            written = writeAll(fd, piece, offset, writeError);
            guard.leaveWrite();
        } else {
            writeError = kInterrupted;
        }
        if (!written)
            return false;
        position = from + static_cast<off_t>(piece.size());
        if (flush == Flush::AsWritten)
            startWriteback(fd, from, piece.size());
        return true;
    };
    std::string error;
    if (!contents(write, error)) {
        reason = error.empty() ? writeError : error;
        return false;
    }
    return true;
}

std::string folderNotWritable(const std::string &folder, int error)
{
    std::string shown = folder;
    if (folder.front() != '/') {
        if (char *real = ::realpath(folder.c_str(), nullptr)) {
            shown = real;
            std::free(real);
        }
    }
    return "the folder " + shown + " is not writable (" + std::strerror(error) + ")";
}

bool deniedByFolder(int error) { return error == EACCES || error == EPERM || error == EROFS; }

std::string createFailure(const std::string &folder, int error)
{
    return deniedByFolder(error) ? folderNotWritable(folder, error) : std::strerror(error);
}

// Root may write any file, so for root "read-only" means no write bit at all, as editors take it.
std::string readOnlyReason(const SaveTarget &target)
{
    if (::geteuid() == 0)
        return (target.info.st_mode & 0222) == 0 ? "the file is read-only" : "";
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0)
        return "";
    if (errno == EACCES)
        return "the file is read-only";
    if (errno == EROFS)
        return "the file is read-only (" + std::string(std::strerror(EROFS)) + ")";
    return ""; // let the write itself say what is wrong
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

Expected<bool, std::string> writeStream(const SaveTarget &target, const FileContents &contents)
{
    // Appending keeps what the shell or a caller already put into a file behind /dev/stdout.
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (S_ISREG(target.info.st_mode) ? O_APPEND : 0);
    Descriptor fd(::open(target.path.c_str(), flags));
    if (fd.get() < 0)
        return failure(errno);
    SaveGuard guard; // nothing to undo, but a signal must still end the program as before
    std::string reason;
    if (!produce(contents, fd.get(), nullptr, guard, reason))
        return failure(reason);
    if (const int error = fd.close())
        return failure(error);
    return true;
}

// Signals that would restore from the copy wait while it gets its name and the guard learns it:
// a restore must never remove a copy that an earlier, killed save left under that name.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

private:
    sigset_t m_previous;
};

// Rewrites the file where it is, so every hard link keeps seeing it and its owner stays. The
// copy beside it ("NAME.vorka-backup", synced with its name before the file is touched) holds
// the old contents until the new ones are on disk: a failure, or a signal, copies them back; a
// kill leaves the copy, which the next opening of the file finds.
Expected<bool, std::string> writeInPlace(const SaveTarget &target, int folderFd, const std::string &folder,
                                         const FileContents &contents, SaveGuard &guard, bool allowUnnamed)
{
    Descriptor file(::open(target.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return failure(errno);
    const std::string backupName = backupNameFor(baseNameOf(target.path));
    const std::string backupPath = (folder == "/" ? "" : folder) + "/" + backupName;
    // A copy an earlier save through another name of the file left is the one to deal with first.
    if (const auto earlier = backupBeside(target); earlier && *earlier != backupPath)
        return failure("an earlier save of this file was interrupted; the text from before it is in " + *earlier +
                       " (restore it or remove it first)");
    TemporaryFile backup(folderFd, baseNameOf(target.path), guard);
    if (const int error = backup.create(allowUnnamed))
        return failure(createFailure(folder, error));
    std::string reason;
    if (::flock(backup.fd(), LOCK_EX | LOCK_NB) != 0 || !copyContents(file.get(), backup.fd(), reason))
        return failure(reason.empty() ? std::strerror(errno) : reason);
    {
        const SignalsHeld held;
        if (const int error = backup.linkAs(backupName)) {
            if (error == EEXIST)
                return failure("an earlier save of this file was interrupted; the text from before it is in " + backupPath +
                               " (restore it or remove it first)");
            return failure(createFailure(folder, error));
        }
        guard.setRestore(file.get(), backup.fd(), folderFd, backupName);
    }
    syncFolder(folder);

    off_t offset = 0;
    bool written = produce(contents, file.get(), &offset, guard, reason, Flush::AsWritten);
    if (written) {
        if (!guard.enterWrite()) {
            reason = kInterrupted;
            written = false;
        } else if (::ftruncate(file.get(), offset) != 0 || ::fsync(file.get()) != 0) {
            reason = std::strerror(errno);
            written = false;
        }
        guard.leaveWrite();
    }
    if (!written) {
        std::string restoreError;
        const bool restored = copyContents(backup.fd(), file.get(), restoreError);
        guard.clearRestore();
        if (!restored)
            return failure(reason + "; the old contents are kept in " + backupPath);
        ::unlinkat(folderFd, backupName.c_str(), 0);
        return failure(reason);
    }
    guard.clearRestore();
    if (guard.restoredBySignal())
        return failure(kInterrupted);
    ::unlinkat(folderFd, backupName.c_str(), 0);
    return true;
}

enum class Replaced { Done, Failed, OwnerNotKept };

Replaced replaceFile(const SaveTarget &target, int folderFd, const std::string &folder, const FileContents &contents,
                     SaveGuard &guard, bool allowUnnamed, std::string &reason)
{
    TemporaryFile temporary(folderFd, baseNameOf(target.path), guard);
    if (const int error = temporary.create(allowUnnamed)) {
        reason = createFailure(folder, error);
        return Replaced::Failed;
    }
    if (target.way == SaveTarget::Way::Replace) {
        // Owner before mode: a change of owner clears the set-id bits.
        struct stat created {};
        ::fstat(temporary.fd(), &created);
        const bool sameOwner = created.st_uid == target.info.st_uid && created.st_gid == target.info.st_gid;
        if (!sameOwner && ::fchown(temporary.fd(), target.info.st_uid, target.info.st_gid) != 0) {
            if (errno == EPERM)
                return Replaced::OwnerNotKept;
            reason = std::strerror(errno);
            return Replaced::Failed;
        }
    }
    const mode_t mode = target.way == SaveTarget::Way::Replace ? (target.info.st_mode & 07777) : newFileMode();
    if (::fchmod(temporary.fd(), mode) != 0) {
        reason = std::strerror(errno);
        return Replaced::Failed;
    }
    if (!produce(contents, temporary.fd(), nullptr, guard, reason, Flush::AsWritten))
        return Replaced::Failed;
    if (::fsync(temporary.fd()) != 0) {
        reason = std::strerror(errno);
        return Replaced::Failed;
    }
    if (const int error = temporary.giveName()) {
        reason = std::strerror(error);
        return Replaced::Failed;
    }
    if (guard.interrupted()) {
        reason = kInterrupted;
        return Replaced::Failed;
    }
    if (const int error = temporary.replaceTarget()) {
        reason = createFailure(folder, error);
        return Replaced::Failed;
    }
    return Replaced::Done;
}

// The file fileName leads to, locked against other saves when it exists (and can be locked).
Expected<SaveTarget, std::string> lockedTarget(const std::string &fileName, SaveLock &fileLock)
{
    auto target = resolveSaveTarget(fileName);
    // While waiting, another save may have put a new file under the name, or removed it.
    for (int attempt = 0; target && target->way == SaveTarget::Way::Replace && attempt < 100; ++attempt) {
        const int error = fileLock.lock(target->path, target->info);
        if (error != EAGAIN && error != ENOENT && error != ELOOP)
            break;
        target = resolveSaveTarget(fileName);
    }
    return target;
}

} // namespace

Expected<bool, std::string> writeFileSafely(const std::string &fileName, const FileContents &contents, SafeWriteOptions options)
{
    const std::lock_guard<std::mutex> lock(g_saveMutex);
    // Held to the end, so that another save of the file, here or in another process, waits.
    SaveLock fileLock;
    auto target = lockedTarget(fileName, fileLock);
    if (!target)
        return failure(target.error());
    if (target->way == SaveTarget::Way::Stream) {
        if (options.regularFilesOnly)
            return failure("it is not a regular file");
        return writeStream(*target, contents);
    }
    if (target->way == SaveTarget::Way::Replace) {
        if (std::string reason = readOnlyReason(*target); !reason.empty())
            return failure(reason);
    }

    const std::string folder = folderOf(target->path);
    Descriptor folderFd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() < 0)
        return failure(errno);
    SaveGuard guard;
    // Renaming a new file over one of several hard links would split it from the others, which
    // would keep the old text. Writing in place keeps them one file, as editors do for hard links;
    // the copy made first stands in for the safety that the rename gives otherwise.
    if (target->way == SaveTarget::Way::Replace && target->info.st_nlink > 1) {
        auto written = writeInPlace(*target, folderFd.get(), folder, contents, guard, options.unnamedTemporary);
        if (written)
            syncFolder(folder);
        return written;
    }
    std::string reason;
    switch (replaceFile(*target, folderFd.get(), folder, contents, guard, options.unnamedTemporary, reason)) {
    case Replaced::Done:
        syncFolder(folder);
        return true;
    case Replaced::Failed:
        return failure(reason);
    case Replaced::OwnerNotKept:
        break;
    }
    // Someone else's file that we may write: a new file would be ours, so write into the old one.
    auto written = writeInPlace(*target, folderFd.get(), folder, contents, guard, options.unnamedTemporary);
    if (written)
        syncFolder(folder);
    return written;
}

} // namespace vorka
