#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorka::audio {

// What identifies a film without reading all of it: its size, its modification time and a hash
// of its first and last megabyte and of 64 pieces spread evenly between them, so that two
// films that share a container's head and tail (the same encoder, the same credits) differ.
struct FilmKey {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t contentHash = 0;

    bool operator==(const FilmKey &) const = default;
};

std::optional<FilmKey> filmKey(const std::filesystem::path &film);

// What the cache holds for one film and one consumer.
struct CacheMiss {};
struct CacheDamage {
    std::string reason; // for a person
};
using CacheLookup = std::variant<CacheMiss, CacheDamage, std::vector<std::uint8_t>>;

// Per-film findings (speech, peaks...) kept between runs, one entry per film, audio track and
// consumer, so a second open of the same film skips decoding. Tracks count from 0; the first
// track's entries are named as before there were tracks. Each entry names the consumer's version: entries
// of another version, or of another film, are a miss. Every entry is checked before it is
// believed: a checksum over the header and the findings, and a size no larger than the film's
// duration allows (a damaged length must not cost gigabytes); a damaged entry is removed. A
// cache that cannot be read or written only costs time; it is never an error.
class AnalysisCache {
public:
    explicit AnalysisCache(std::filesystem::path folder);

    // maxBytes: the most the findings can take for this film.
    CacheLookup load(const FilmKey &key, const std::string &consumer, const std::string &version, std::uint64_t maxBytes,
                     int track = 0) const;
    // Written aside and renamed into place; a failure leaves nothing behind.
    bool store(const FilmKey &key, const std::string &consumer, const std::string &version,
               const std::vector<std::uint8_t> &findings, int track = 0) const;
    void remove(const FilmKey &key, const std::string &consumer, int track = 0) const;

    std::filesystem::path entryFor(const FilmKey &key, const std::string &consumer, int track = 0) const;

private:
    std::filesystem::path m_folder;
};

} // namespace vorka::audio
