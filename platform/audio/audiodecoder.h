#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/expected.h"

namespace vorka::audio {

// Everything is decoded to this: 16 kHz, one channel, signed 16-bit.
inline constexpr int kSampleRate = 16000;

enum class AudioErrorKind {
    CannotOpen,   // missing, unreadable or not a media file at all
    NoAudioTrack, // a film without sound
    CannotDecode, // the audio track is there but its codec is missing or its data broken
    Cancelled,    // the caller asked to stop before the track was done
};

// One audio track of a film as its container describes it.
struct AudioTrackInfo {
    int number = 1;       // among the film's audio tracks, from 1
    std::string language; // as the container names it ("eng"), empty when it does not
    std::string title;    // the container's name for the track ("Commentary"), or empty
    std::string codec;    // "aac", "ac3"...
    int channels = 0;
};

struct AudioError {
    AudioErrorKind kind;
    std::string message; // for a person: what failed and, where FFmpeg says, why
};

// Receives one part's samples in time order, on that part's own thread.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    virtual void consume(const std::int16_t *samples, std::size_t count) = 0;
};

// Samples [firstSample, endSample) of the whole track; endSample is -1 for "to the end".
// Part borders fall on whole 10 ms frames (multiples of 160 samples).
struct AudioPart {
    int index = 0;
    std::int64_t firstSample = 0;
    std::int64_t endSample = -1;
};

// Samples [first, end) of a track.
struct SampleRange {
    std::int64_t first = 0;
    std::int64_t end = 0;
    bool operator==(const SampleRange &) const = default;
};

struct DecodeSummary {
    int parts = 0;
    std::int64_t samples = 0;        // delivered to all sinks together
    std::int64_t statedSamples = -1; // the film's length as its container states it; -1 when it does not
    // Where the track could not be heard, in order and apart: data that was damaged or missing
    // (the sinks got silence there, so later sound keeps its time), and the end of a track that
    // stops before the film's stated end (the sinks got nothing there). Stretches under a tenth
    // of a second are left out.
    std::vector<SampleRange> unheard;
};

// Gives the sink for a part; called on the caller's thread before decoding starts. The sink
// must live until the decode returns.
using SinkForPart = std::function<SampleSink &(const AudioPart &)>;

// How a caller follows and stops a long decode. Both are optional.
struct DecodeControl {
    // Read between decoded chunks by every part's thread; once true, all parts stop and the
    // decode returns a Cancelled error.
    const std::atomic<bool> *cancel = nullptr;
    // The share of the track decoded so far, 0..1, rising in steps of about a percent. Called
    // from the parts' threads, one call at a time.
    std::function<void(double)> progress;
};

// Decodes the file's audio track `track` (0 for its first audio track) to 16 kHz mono without
// touching its pictures or its other tracks. The track is split into up to maxParts parts by time, each decoded on its own thread with its own
// demuxer that seeks to the part's start; every sample goes to exactly one part's sink, the
// parts together cover the track without gap or overlap. Synchronous: returns when all parts
// are done. A file whose parts cannot be placed by their time stamps is decoded in one part.
// When one part fails, the others stop early. Packets the decoder rejects are skipped, and data
// that ends before the film does ends the track there; both are told in the summary's unheard.
Expected<DecodeSummary, AudioError> decodeAudioTrack(const std::string &path, int track, int maxParts, const SinkForPart &sinkFor,
                                                     const DecodeControl &control = {});

inline Expected<DecodeSummary, AudioError> decodeFirstAudioTrack(const std::string &path, int maxParts, const SinkForPart &sinkFor,
                                                                 const DecodeControl &control = {})
{
    return decodeAudioTrack(path, 0, maxParts, sinkFor, control);
}

// The film's audio tracks in the container's order; NoAudioTrack when it has none.
Expected<std::vector<AudioTrackInfo>, AudioError> audioTracks(const std::string &path);

// The length of the film in samples at kSampleRate as its container states it, -1 when it does
// not; reads the headers only. Fails as decodeAudioTrack would for that track.
Expected<std::int64_t, AudioError> audioTrackSamples(const std::string &path, int track);

} // namespace vorka::audio
