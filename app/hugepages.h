#pragma once

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vorka {

// Large subtitle files mean hundreds of megabytes of small allocations. With glibc's default
// 4 KiB pages most of the reading time goes into page faults; transparent huge pages cut that
// several times over. glibc only reads its tunables at start-up, so the program starts itself
// once more with the tunable set. Nothing else about the process changes.
inline void restartWithHugePages(char **argv)
{
    static const char kTunable[] = "glibc.malloc.hugetlb=1";
    const char *current = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("VORKA_NO_HUGEPAGES") || (current && std::string(current).find("glibc.malloc.hugetlb") != std::string::npos))
        return;
    const std::string value = current && *current ? std::string(current) + ":" + kTunable : std::string(kTunable);
    ::setenv("GLIBC_TUNABLES", value.c_str(), 1);
    ::execv("/proc/self/exe", argv);
    // If the restart is impossible we simply go on with the default pages.
}

// The restart costs as much as the whole run of a small file (a second start of the program),
// and huge pages only pay from a few megabytes of subtitles on: so only a command that names
// a file at least that large restarts.
inline void restartWithHugePagesForLargeFiles(int argc, char **argv)
{
    constexpr off_t kLargeFile = 1 << 20;
    for (int k = 1; k < argc; ++k) {
        struct stat status {};
        if (::stat(argv[k], &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= kLargeFile) {
            restartWithHugePages(argv);
            return;
        }
    }
}

} // namespace vorka
