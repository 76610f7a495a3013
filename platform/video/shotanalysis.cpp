// The shot finder the analysis library hands out: keyframes and cuts, each kept in the film's
// cache beside its sound's findings.
#include <cstring>

#include "platform/audio/analysiscache.h"
#include "platform/video/cutdetector.h"
#include "platform/video/keyframes.h"
#include "platform/video/shotanalysis.h"
#include "platform/video/videotrack.h"

namespace vorka::video {

namespace {

// Entries hold each time as 4 bytes, at most one per picture of a 120 fps film.
constexpr std::uint64_t kMostBytesPerSecond = 120 * 4;
// Each entry's name and version string go with every cache load and store for that entry.
const std::string kKeyframes = "keyframes";
const std::string kCuts = "cuts";
const std::string kKeyframesVersion = "index-or-packet-flags shown-time";
const std::string kCutsVersion = "sketch-32x18 no-loop-filter no-nonref-refined least-12 above-around-2.5x3";

// Writes each time as its low 32 bits, least significant byte first: 70000 ms (0x00011170) becomes
// 70 11 01 00.
std::vector<std::uint8_t> saved(const std::vector<std::int64_t> &ms)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(ms.size() * 4);
    for (const std::int64_t at : ms) {
        const auto value = static_cast<std::uint32_t>(at);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return bytes;
}

// Refuses a length that is not a multiple of 4, and any list that is not strictly increasing, so
// duplicates or disorder mark the entry as damaged. Empty bytes give an empty list.
std::optional<std::vector<std::int64_t>> restored(const std::vector<std::uint8_t> &bytes)
{
    if (bytes.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::int64_t> ms;
    for (std::size_t k = 0; k < bytes.size(); k += 4) {
        // The top byte is widened before the shift of 24, so a byte of 0x80 or more does not
        // overflow int.
        const std::uint32_t value = bytes[k] | bytes[k + 1] << 8 | bytes[k + 2] << 16 | std::uint32_t{bytes[k + 3]} << 24;
        if (!ms.empty() && value <= ms.back())
            return std::nullopt;
        ms.push_back(value);
    }
    return ms;
}

// A film's entry in the cache, looked up by what the film is now.
class CachedEntry {
public:
    // With no folder, or no key for the film, m_key stays empty, and load and store then do
    // nothing.
    CachedEntry(const std::string &film, const std::filesystem::path &folder, const std::string &name, const std::string &version)
        : m_cache(folder), m_name(name), m_version(version)
    {
        if (folder.empty())
            return;
        m_key = audio::filmKey(film);
        if (!m_key)
            return;
        auto track = openVideoTrack(film);
        const std::int64_t duration = track ? track->durationMs() : -1;
        // Allows 480 bytes per second of the film plus 2 seconds. For 90000 ms, that is 480 × 92 =
        // 44160 bytes. When the duration is unknown, the key's size is used instead.
        m_mostBytes = duration >= 0 ? kMostBytesPerSecond * static_cast<std::uint64_t>(duration / 1000 + 2) : m_key->size;
    }

    std::optional<std::vector<std::int64_t>> load() const
    {
        if (!m_key)
            return std::nullopt;
        const audio::CacheLookup found = m_cache.load(*m_key, m_name, m_version, m_mostBytes);
        if (const auto *bytes = std::get_if<std::vector<std::uint8_t>>(&found)) {
            if (auto ms = restored(*bytes))
                return ms;
        }
        // A found entry whose bytes do not restore, or any lookup result other than a miss, is
        // removed before a fresh result is computed.
        if (!std::holds_alternative<audio::CacheMiss>(found))
            m_cache.remove(*m_key, m_name);
        return std::nullopt;
    }

    void store(const std::vector<std::int64_t> &ms) const
    {
        if (m_key)
            m_cache.store(*m_key, m_name, m_version, saved(ms));
    }

private:
    audio::AnalysisCache m_cache;
    std::string m_name;
    std::string m_version;
    std::optional<audio::FilmKey> m_key;
    std::uint64_t m_mostBytes = 0;
};

class Finder final : public ShotFinder {
public:
    Expected<ShotTimes, VideoError> keyframes(const std::string &film, const std::filesystem::path &cacheFolder) const override
    {
        const CachedEntry entry(film, cacheFolder, kKeyframes, kKeyframesVersion);
        // A cache hit is marked true. A read that fails is returned without storing anything.
        if (auto cached = entry.load())
            return ShotTimes{std::move(*cached), true};
        auto read = readKeyframes(film);
        if (!read)
            return unexpected(read.error());
        entry.store(*read);
        return ShotTimes{std::move(*read), false};
    }

    Expected<ShotTimes, VideoError> sceneCuts(const std::string &film, const CutRequest &request) const override
    {
        const CachedEntry entry(film, request.cacheFolder, kCuts, kCutsVersion);
        if (auto cached = entry.load()) {
            // A cached result reports full progress at once, since no decoding happens.
            if (request.progress)
                request.progress(1.0);
            return ShotTimes{std::move(*cached), true};
        }
        auto found = detectCuts(film, request);
        if (!found)
            return unexpected(found.error());
        entry.store(*found);
        return ShotTimes{std::move(*found), false};
    }

    std::optional<std::vector<std::int64_t>> cachedCuts(const std::string &film, const std::filesystem::path &cacheFolder) const override
    {
        return CachedEntry(film, cacheFolder, kCuts, kCutsVersion).load();
    }
};

} // namespace

const ShotFinder &engineShotFinder()
{
    // One shared Finder, built on the first call. C++ makes that first initialisation thread-safe.
    static const Finder finder;
    return finder;
}

} // namespace vorka::video
