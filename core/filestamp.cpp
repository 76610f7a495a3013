/*
 * stampOf() opens a regular file, records its device, inode, size and modification time from
 * fstat, and hashes every byte. changedSince() compares these fields from a fresh stat first and
 * rehashes the file only when they all match. The hash uses std::hash, whose values are fixed only
 * within one run of the program, so stamps compare only within the run that took them.
 */
#include "core/filestamp.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorka {

namespace {

// The stat fields that are compared before any hashing.
struct Look {
    dev_t device;
    ino_t inode;
    off_t size;
    std::int64_t modifiedNs;
};

Look lookOf(const struct stat &info)
{
    // Seconds and nanoseconds in one count: 2 s and 500 ns give 2000000500.
    return {info.st_dev, info.st_ino, info.st_size,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<std::uint64_t> hashOf(int fd)
{
    // A 1 MiB buffer on the heap rather than the stack.
    std::vector<char> buffer(1 << 20);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return hash;
        const std::size_t piece = std::hash<std::string_view>{}(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        // Each piece read is hashed on its own and then folded into the running value together
        // with its length.
        hash = (hash ^ piece) * 0x100000001b3ULL + static_cast<std::uint64_t>(got);
    }
}

} // namespace

std::optional<FileStamp> stampOf(const std::string &fileName)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO; fstat then turns down anything that is not
    // a regular file.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<FileStamp> stamp;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (const auto hash = hashOf(fd)) {
            const Look look = lookOf(info);
            stamp = FileStamp{look.device, look.inode, look.size, look.modifiedNs, *hash};
        }
    }
    ::close(fd);
    return stamp;
}

bool changedSince(const FileStamp &stamp, const std::string &fileName)
{
    struct stat info {};
    // A missing file counts as unchanged; any other stat failure counts as changed.
    if (::stat(fileName.c_str(), &info) != 0)
        return errno != ENOENT;
    const Look look = lookOf(info);
    // The cheap metadata check comes first; the whole file is read only when it passes.
    if (look.device != stamp.device || look.inode != stamp.inode || look.size != stamp.size ||
        look.modifiedNs != stamp.modifiedNs)
        return true;
    const auto now = stampOf(fileName);
    // A file that can no longer be stamped counts as changed.
    return !now || now->hash != stamp.hash;
}

} // namespace vorka
