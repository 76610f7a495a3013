#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace vorka {

// Produces the new contents through write, piece by piece. False stops the save: error says why,
// or stays empty when write itself refused (its own reason is reported then).
using FileContents = std::function<bool(const std::function<bool(std::string_view)> &write, std::string &error)>;

struct SafeWriteOptions {
    // Off only to exercise the named-temporary route where the file system has unnamed ones.
    bool unnamedTemporary = true;
    // Refuses what is no regular file (a pipe, a device, /dev/stdout) instead of writing into it:
    // for files the program keeps for itself, which a link may have pointed anywhere.
    bool regularFilesOnly = false;
};

// Puts new contents into fileName so that the old file stays whole whatever happens on the way: a
// failed write, a full disk or a terminating signal.
// - A regular file is written to a temporary beside it, given the old file's owner, group and
//   mode, synced, and renamed over it. Symbolic links are followed to the file they name.
// - A file with several hard links, or one whose owner we cannot give a new file, is rewritten in
//   place after a copy of it was made beside it (interruptedsave.h); the copy is removed when the
//   write went well. A copy left by a killed save is never overwritten: the save is refused.
// - An existing file is locked (savelock.h) for the whole save, so saves of one file queue.
// - A pipe, a character device or an open descriptor (/dev/stdout) is written into as it is.
// - A read-only file, a folder, a socket or a block device is refused.
// On failure the reason, without the file name.
Expected<bool, std::string> writeFileSafely(const std::string &fileName, const FileContents &contents,
                                            SafeWriteOptions options = {});

} // namespace vorka
