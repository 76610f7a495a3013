/*
 * Keeps speech-detector results on disk keyed by a cheap identity of the film. filmKey() builds
 * that identity from stat data plus a hash of the file's head and tail. entryFor() turns the key
 * into a file name, and load() and store() read and write one entry: a header holding the full key
 * and a hash of the detector string, followed by one byte per frame. Any mismatch or read failure
 * makes load() return nothing rather than an error.
 */
#include "platform/audio/speechcache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <sys/stat.h>

namespace vorka::audio {

namespace {

constexpr std::uint64_t kEdgeBytes = 1 << 20;
constexpr char kMagic[8] = {'V', 'R', 'K', 'S', 'P', 'C', 'H', '1'};

// FNV-1a over the bytes, seeded by the caller so the head and tail reads chain into a single hash.
std::uint64_t fnv1a(const char *data, std::size_t size, std::uint64_t hash)
{
    for (std::size_t k = 0; k < size; ++k) {
        hash ^= static_cast<unsigned char>(data[k]);
        hash *= 1099511628211ULL;
    }
    return hash;
}

struct EntryHeader {
    char magic[8];
    FilmKey key;
    std::uint64_t detectorHash;
    std::uint64_t frames;
};

} // namespace

std::optional<FilmKey> filmKey(const std::filesystem::path &film)
{
    struct stat status {};
    // Anything that is not a regular file, or cannot be stat'ed, gets no key.
    if (::stat(film.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    FilmKey key;
    key.size = static_cast<std::uint64_t>(status.st_size);
    key.modifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    std::ifstream in(film, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<char> edge(static_cast<std::size_t>(std::min(kEdgeBytes, key.size)));
    std::uint64_t hash = 14695981039346656037ULL;
    in.read(edge.data(), static_cast<std::streamsize>(edge.size()));
    // gcount() counts only the bytes actually read, so a short read hashes no stale bytes.
    hash = fnv1a(edge.data(), static_cast<std::size_t>(in.gcount()), hash);
    if (key.size > kEdgeBytes) {
        // Clears any flag the first read left, which would otherwise make the seek fail.
        in.clear();
        // Starts the tail read after the head so no byte is hashed twice: a 1.5 MiB file seeks to
        // 1 MiB and hashes the last 0.5 MiB.
        in.seekg(static_cast<std::streamoff>(key.size - std::min(kEdgeBytes, key.size - kEdgeBytes)));
        in.read(edge.data(), static_cast<std::streamsize>(edge.size()));
        hash = fnv1a(edge.data(), static_cast<std::size_t>(in.gcount()), hash);
    }
    key.edgeHash = hash;
    return key;
}

std::filesystem::path defaultCacheFolder()
{
    // An empty value counts as unset.
    if (const char *cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return std::filesystem::path(cache) / "vorka-srt";
    if (const char *home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "vorka-srt";
    return {};
}

SpeechCache::SpeechCache(std::filesystem::path folder, std::string detector) : m_folder(std::move(folder)), m_detector(std::move(detector)) {}

std::filesystem::path SpeechCache::entryFor(const FilmKey &key) const
{
    char name[64];
    // Only part of the key goes into the name, so different films can share a file; load()
    // compares the whole key stored in the header.
    std::snprintf(name, sizeof name, "%016llx.speech", static_cast<unsigned long long>(key.edgeHash ^ key.size));
    return m_folder / name;
}

std::optional<std::vector<std::uint8_t>> SpeechCache::load(const FilmKey &key) const
{
    if (m_folder.empty())
        return std::nullopt;
    std::ifstream in(entryFor(key), std::ios::binary);
    EntryHeader header{};
    if (!in.read(reinterpret_cast<char *>(&header), sizeof header))
        return std::nullopt;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || !(header.key == key)
        || header.detectorHash != fnv1a(m_detector.data(), m_detector.size(), 14695981039346656037ULL) || header.frames > (1ULL << 32))
        return std::nullopt;
    std::vector<std::uint8_t> levels(static_cast<std::size_t>(header.frames));
    if (!in.read(reinterpret_cast<char *>(levels.data()), static_cast<std::streamsize>(levels.size())))
        return std::nullopt;
    return levels;
}

bool SpeechCache::store(const FilmKey &key, const std::vector<std::uint8_t> &levels) const
{
    if (m_folder.empty())
        return false;
    std::error_code error;
    // A failure here is ignored; it reappears as a write failure below.
    std::filesystem::create_directories(m_folder, error);
    const std::filesystem::path entry = entryFor(key);
    // Written aside and renamed, so a reader never sees half an entry.
    const std::filesystem::path part = entry.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        EntryHeader header{};
        std::memcpy(header.magic, kMagic, sizeof kMagic);
        header.key = key;
        header.detectorHash = fnv1a(m_detector.data(), m_detector.size(), 14695981039346656037ULL);
        header.frames = levels.size();
        out.write(reinterpret_cast<const char *>(&header), sizeof header);
        out.write(reinterpret_cast<const char *>(levels.data()), static_cast<std::streamsize>(levels.size()));
        if (!out)
            return false;
    }
    // Renaming over an existing entry replaces it.
    std::filesystem::rename(part, entry, error);
    return !error;
}

} // namespace vorka::audio
