#include "core/bytesource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorka {

std::string_view MemorySource::next(std::string &)
{
    const std::string_view piece = m_data.substr(m_position, kPieceSize);
    m_position += piece.size();
    return piece;
}

bool MemorySource::rewind(std::string &)
{
    m_position = 0;
    return true;
}

Expected<std::unique_ptr<FileSource>, std::string> FileSource::open(const std::string &fileName)
{
    // Without O_NONBLOCK opening a named pipe would wait for a writer; it is refused below anyway.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return unexpected(std::string(std::strerror(errno)));
    struct stat info {};
    std::string reason;
    if (::fstat(fd, &info) != 0)
        reason = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        reason = "it is a folder, not a file";
    else if (!S_ISREG(info.st_mode))
        reason = "it is not a regular file";
    if (!reason.empty()) {
        ::close(fd);
        return unexpected(std::move(reason));
    }
    // A save rewriting the file in place holds an exclusive lock on it: read it once that is done.
    // Where the file system has no locks it is read as it is.
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return unexpected(std::string(std::strerror(error)));
    }
    return std::unique_ptr<FileSource>(new FileSource(fd, static_cast<std::uint64_t>(info.st_size)));
}

FileSource::FileSource(int fd, std::uint64_t size) : m_fd(fd), m_size(size), m_buffer(kPieceSize, '\0') {}

FileSource::~FileSource()
{
    ::close(m_fd);
}

std::string_view FileSource::next(std::string &error)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got >= 0)
            return std::string_view(m_buffer.data(), static_cast<std::size_t>(got));
        if (errno != EINTR) {
            error = std::strerror(errno);
            return {};
        }
    }
}

bool FileSource::rewind(std::string &error)
{
    if (::lseek(m_fd, 0, SEEK_SET) == 0)
        return true;
    error = std::strerror(errno);
    return false;
}

} // namespace vorka
