#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/expected.h"
#include "platform/audio/audiodecoder.h"

struct AVFormatContext;

namespace vorka::audio {

// FFmpeg's side of choosing a track; only the decoder and the track list include this.
struct FormatCloser {
    void operator()(AVFormatContext *context) const;
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// A film opened for one of its audio tracks: every other stream is discarded, so pictures are
// never demuxed, let alone decoded.
struct OpenTrack {
    FormatPtr format;
    int stream = -1; // the container's stream index of the track
};

// FFmpeg's words for an error code.
std::string ffmpegReason(int code);

// Opens the film's audio track `track` (0 for the first audio track, whatever streams come
// before it). NoAudioTrack when the film has no such track.
Expected<OpenTrack, AudioError> openAudioTrack(const std::string &path, int track);

// The film's length in samples when the track's parts can be placed by time (a stated duration
// and stamped packets), else -1; problem says why the track cannot be decoded at all.
std::int64_t partableSamples(const std::string &path, int track, std::optional<AudioError> &problem);

} // namespace vorka::audio
