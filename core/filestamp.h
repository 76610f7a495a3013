#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

namespace vorka {

// What a file was when the program read or wrote it, to tell later whether another program has
// changed it since: where it lives, its size and time, and a hash of all of its bytes (a change
// that keeps the size within the same tick of the clock still shows).
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t hash = 0;

    bool operator==(const FileStamp &) const = default;
};

// The stamp of the file fileName leads to now; nothing when it is not there or cannot be read.
std::optional<FileStamp> stampOf(const std::string &fileName);

// Whether the file at fileName is no longer the one stamped: another file, another size or time,
// or other bytes. A file that is gone has not changed in a way a save could lose.
bool changedSince(const FileStamp &stamp, const std::string &fileName);

} // namespace vorka
