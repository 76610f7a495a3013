/*
 * Serializes saves of one file through an exclusive flock, and lets others test whether a save
 * holds it. lock opens the name without following links, waits for the lock, then checks the name
 * still leads to the locked file, answering EAGAIN otherwise so the caller looks again. The
 * descriptor stays open in the SaveLock until unlock or destruction.
 */
#include "core/savelock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vorka {

namespace {

// flock needs no access for writing; a file we may only write is opened for that instead.
int openForLock(const std::string &path)
{
    constexpr int kFlags = O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    const int fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::open(path.c_str(), O_WRONLY | kFlags);
}

int flockRetrying(int fd, int operation)
{
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace

SaveLock::~SaveLock()
{
    unlock();
}

void SaveLock::unlock()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int SaveLock::lock(const std::string &path, struct stat &info)
{
    unlock();
    const int fd = openForLock(path);
    if (fd < 0)
        return errno;
    struct stat now {};
    int error = flockRetrying(fd, LOCK_EX);
    if (error == 0 && ::fstat(fd, &info) != 0)
        error = errno;
    // lstat does not follow links, so a name that became one since the open compares unequal
    // below.
    if (error == 0 && ::lstat(path.c_str(), &now) != 0)
        error = errno;
    if (error == 0 && (now.st_dev != info.st_dev || now.st_ino != info.st_ino))
        error = EAGAIN;
    if (error != 0) {
        ::close(fd);
        return error;
    }
    m_fd = fd;
    return 0;
}

bool saveInProgress(const std::string &path)
{
    const int fd = openForLock(path);
    if (fd < 0)
        return false;
    // Only EWOULDBLOCK counts as held; a shared lock that was granted is dropped by the close.
    const bool held = flockRetrying(fd, LOCK_SH | LOCK_NB) == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace vorka
