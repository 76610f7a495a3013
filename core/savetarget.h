#pragma once

#include <string>
#include <sys/stat.h>

#include "core/expected.h"

namespace vorka {

// What a save to a given name really writes, found before anything is touched.
struct SaveTarget {
    enum class Way {
        Create,  // nothing there yet: a new regular file
        Replace, // an existing regular file
        Stream,  // a pipe, a character device or an open descriptor (/dev/stdout): written as it is
    };
    Way way = Way::Create;
    // The name to write: symbolic links followed, so a link stays a link to the new contents.
    std::string path;
    struct stat info {}; // of the existing file (Replace, Stream)
};

// Follows the chain of symbolic links (relative ones against their own folder) and refuses what a
// save must not touch: a folder, a socket, a block device.
Expected<SaveTarget, std::string> resolveSaveTarget(const std::string &fileName);

// "a/b.srt" gives "a" and "b.srt"; a bare name lives in ".".
std::string folderOf(const std::string &path);
std::string baseNameOf(const std::string &path);

} // namespace vorka
