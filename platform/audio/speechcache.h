#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorka::audio {

// What identifies a film without reading all of it: its size, its modification time and a hash
// of its first and last megabyte.
struct FilmKey {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t edgeHash = 0;

    bool operator==(const FilmKey &) const = default;
};

std::optional<FilmKey> filmKey(const std::filesystem::path &film);

// $XDG_CACHE_HOME/vorka-srt, or ~/.cache/vorka-srt without it; empty when neither is set.
std::filesystem::path defaultCacheFolder();

// Per-film results of the speech detector (one byte per 10 ms frame) kept between runs, so a
// second sync of the same film skips decoding. The detector names its own version: results of
// another detector, or of another film with the same name, are never returned. A cache that
// cannot be read or written only costs time; it is never an error.
class SpeechCache {
public:
    SpeechCache(std::filesystem::path folder, std::string detector);

    std::optional<std::vector<std::uint8_t>> load(const FilmKey &key) const;
    bool store(const FilmKey &key, const std::vector<std::uint8_t> &levels) const;

private:
    std::filesystem::path entryFor(const FilmKey &key) const;

    std::filesystem::path m_folder;
    std::string m_detector;
};

} // namespace vorka::audio
