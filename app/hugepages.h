#pragma once

#include <cstdlib>
#include <string>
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

} // namespace vorka
