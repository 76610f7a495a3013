#pragma once

#include <memory>
#include <string>

#include "core/expected.h"
#include "platform/video/cutpicker.h"
#include "platform/video/shots.h"
#include "platform/video/videotrack.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace vorka::video {

struct CodecCloser {
    void operator()(AVCodecContext *context) const;
};
struct PacketCloser {
    void operator()(AVPacket *packet) const;
};
struct FrameCloser {
    void operator()(AVFrame *frame) const;
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;

// A decoder of the track's pictures as cheap as still shows a cut: one thread (the parts are the
// parallelism), no loop filter (blocking artefacts do not hide a cut), the decoder's fast
// shortcuts, and a smaller picture where the codec decodes one.
Expected<CodecPtr, VideoError> openCheapDecoder(const VideoTrack &track, const std::string &path);

// The picture as a sketch of cells; false for a picture format it cannot read.
bool sketch(const AVFrame &frame, PictureSketch &out);

} // namespace vorka::video
