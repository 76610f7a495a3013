#pragma once

#include <memory>
#include <string>

#include "core/expected.h"
#include "platform/video/shots.h"

struct AVFormatContext;
struct AVStream;

namespace vorka::video {

struct FormatCloser {
    void operator()(AVFormatContext *context) const;
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// A film opened for its picture track alone: every other track is left undemuxed.
struct VideoTrack {
    FormatPtr format;
    AVStream *stream = nullptr;
    std::int64_t originUs = 0; // the container's start, which the player's clock counts from

    // A stamp of this track in ms on the player's clock.
    std::int64_t toMs(std::int64_t stamp) const;
    // The track's length in ms as the container states it; -1 when it does not.
    std::int64_t durationMs() const;
};

Expected<VideoTrack, VideoError> openVideoTrack(const std::string &path);

std::string ffmpegReason(int code);

} // namespace vorka::video
