/*
 * POSIX helpers for writing files durably. writeAll() keeps writing until the whole buffer has
 * gone, whether or not the writes are partial; copyContents() uses it with explicit offsets to
 * copy one open file over another. startWriteback() and syncFolder() push data and directory
 * entries toward the disk.
 */
#include "core/fileio.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vorka {

bool writeAll(int fd, std::string_view data, off_t *offset, std::string &error)
{
    while (!data.empty()) {
        // pwrite leaves the file position alone; write moves it.
        const ssize_t written = offset ? ::pwrite(fd, data.data(), data.size(), *offset) : ::write(fd, data.data(), data.size());
        if (written < 0) {
            // A write cut short by a signal is tried again.
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            return false;
        }
        // A partial write only drops what was written, and the loop sends the rest.
        data.remove_prefix(static_cast<std::size_t>(written));
        if (offset)
            *offset += written;
    }
    return true;
}

void startWriteback(int fd, off_t from, std::size_t length)
{
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd, from, static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)from;
    (void)length;
#endif
}

bool copyContents(int from, int to, std::string &error)
{
    char buffer[1 << 16];
    off_t offset = 0;
    for (;;) {
        // pread with its own offset reads from's start whatever its file position is, and leaves
        // that position where it was.
        const ssize_t got = ::pread(from, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (got == 0)
            break;
        // A copy of offset, because writeAll moves it on.
        off_t at = offset;
        if (!writeAll(to, std::string_view(buffer, static_cast<std::size_t>(got)), &at, error))
            return false;
        offset += got;
    }
    // Truncation drops any longer old content: a 10 KB target given 4 KB of data ends at 4 KB.
    if (::ftruncate(to, offset) != 0 || ::fsync(to) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

void syncFolder(const std::string &folder)
{
    // Failures to open or sync the folder are ignored.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace vorka
