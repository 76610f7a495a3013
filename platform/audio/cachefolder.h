#pragma once

#include <cstddef>
#include <filesystem>

namespace vorka::audio {

// $XDG_CACHE_HOME/vorka-srt, or ~/.cache/vorka-srt without it; empty when neither is set.
std::filesystem::path defaultCacheFolder();

// Removes every file the analysis keeps in the folder (entries and any leftovers of an
// interrupted write); returns how many. The folder itself stays.
std::size_t clearCacheFolder(const std::filesystem::path &folder);

} // namespace vorka::audio
