#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/expected.h"

namespace vorka::video {

enum class VideoErrorKind {
    CannotOpen,   // missing, unreadable or not a media file at all
    NoVideoTrack, // a file of sound alone
    CannotDecode, // the picture track is there but its codec is missing or its data broken
    Cancelled,    // the caller asked to stop
};

struct VideoError {
    VideoErrorKind kind;
    std::string message; // for a person
};

// Times of a film's shots, in ms on the player's clock (the film's first picture at 0), sorted.
struct ShotTimes {
    std::vector<std::int64_t> ms;
    bool fromCache = false;
};

struct CutRequest {
    int parts = 0;                     // decoding parts; 0 for one per core, none under a minute
    std::filesystem::path cacheFolder; // empty: neither read nor write a cache
    // The share done, 0..1, from the decoding threads (one call at a time); 1 at the end.
    std::function<void(double)> progress;
    // Checked between decoded pictures; once true the run ends with a Cancelled error and
    // stores nothing.
    const std::atomic<bool> *cancel = nullptr;
};

// Where a film's shots change, as the programs see it. It lives in the analysis library
// (vorka-analysis.so) beside the sound's analysis, loaded only when asked (shotloader.h).
class ShotFinder {
public:
    // The pictures the film's encoder made keyframes, from the container's index or, without
    // one, from its packets' flags; nothing is decoded. Cached per film.
    virtual Expected<ShotTimes, VideoError> keyframes(const std::string &film, const std::filesystem::path &cacheFolder) const = 0;
    // The cuts between shots, found by decoding the pictures (in parallel parts, small and
    // rough) and comparing each with the one before. Cached per film.
    virtual Expected<ShotTimes, VideoError> sceneCuts(const std::string &film, const CutRequest &request) const = 0;
    // The cuts a run before found for this film, if the cache holds them; decodes nothing.
    virtual std::optional<std::vector<std::int64_t>> cachedCuts(const std::string &film,
                                                                const std::filesystem::path &cacheFolder) const = 0;

protected:
    ~ShotFinder() = default;
};

inline constexpr int kShotFinderInterface = 1;
inline constexpr char kShotFinderEntry[] = "vorka_shot_finder";
using ShotFinderEntry = const ShotFinder *(*)(int interfaceVersion);

} // namespace vorka::video
