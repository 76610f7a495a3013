#include "platform/audio/cachefolder.h"

#include <cstdlib>
#include <system_error>

namespace vorka::audio {

std::filesystem::path defaultCacheFolder()
{
    if (const char *cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return std::filesystem::path(cache) / "vorka-srt";
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "vorka-srt";
    return {};
}

std::size_t clearCacheFolder(const std::filesystem::path &folder)
{
    // The folder is the program's own: every regular file in it is an entry or a leftover.
    std::size_t removed = 0;
    std::error_code error;
    for (const auto &item : std::filesystem::directory_iterator(folder, error)) {
        std::error_code itemError;
        if (item.is_regular_file(itemError) && std::filesystem::remove(item.path(), itemError))
            ++removed;
    }
    return removed;
}

} // namespace vorka::audio
