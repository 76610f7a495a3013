#include "platform/video/cutrefiner.h"

#include <algorithm>
#include <optional>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/video/picturedecoder.h"

namespace vorka::video {

namespace {

// One try from a seek to seekMs: the cut, or nothing when the first picture decoded came after
// the one before the cut (the seek went too far, as it may in a stream without an index).
std::optional<std::int64_t> decodeFrom(const VideoTrack &track, AVCodecContext *decoder, std::int64_t seekMs, std::int64_t beforeMs,
                                       std::int64_t cutMs)
{
    AVFormatContext *format = track.format.get();
    avcodec_flush_buffers(decoder);
    decoder->skip_frame = AVDISCARD_NONREF;
    if (av_seek_frame(format, -1, track.originUs + std::max<std::int64_t>(seekMs, 0) * 1000, AVSEEK_FLAG_BACKWARD) < 0)
        return cutMs;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    PictureSketch before, now;
    bool haveBefore = false;
    std::int64_t best = cutMs;
    double bestDistance = -1;
    bool draining = false;
    for (;;) {
        if (!draining) {
            if (av_read_frame(format, packet.get()) < 0) {
                draining = true;
                avcodec_send_packet(decoder, nullptr);
            } else {
                if (packet->stream_index == track.stream->index) {
                    // From the picture before the cut on, every picture is decoded: those shown
                    // between it and the cut come after it in decoding order.
                    if (packet->pts != AV_NOPTS_VALUE && track.toMs(packet->pts) >= beforeMs)
                        decoder->skip_frame = AVDISCARD_DEFAULT;
                    avcodec_send_packet(decoder, packet.get());
                }
                av_packet_unref(packet.get());
            }
        }
        for (;;) {
            const int got = avcodec_receive_frame(decoder, frame.get());
            if (got == AVERROR(EAGAIN))
                break;
            if (got < 0)
                return best;
            const std::int64_t ms = frame->best_effort_timestamp == AV_NOPTS_VALUE ? -1 : track.toMs(frame->best_effort_timestamp);
            const bool sketched = ms >= beforeMs && ms <= cutMs && sketch(*frame, now);
            av_frame_unref(frame.get());
            if (ms > beforeMs && !haveBefore)
                return std::nullopt;
            if (ms > cutMs)
                return best;
            if (!sketched)
                continue;
            if (haveBefore) {
                const double distance = now.distance(before);
                if (distance > bestDistance) {
                    bestDistance = distance;
                    best = ms;
                }
            }
            std::swap(before, now);
            haveBefore = true;
        }
    }
}

} // namespace

std::int64_t refineCut(const std::string &path, std::int64_t keyframeMs, std::int64_t beforeMs, std::int64_t cutMs)
{
    auto track = openVideoTrack(path);
    if (!track)
        return cutMs;
    auto context = openCheapDecoder(*track, path);
    if (!context)
        return cutMs;
    // Further back each time the seek lands too far; the last from the film's start.
    for (const std::int64_t back : {0, 1000, 5000, 30000}) {
        if (auto cut = decodeFrom(*track, context->get(), keyframeMs - back, beforeMs, cutMs))
            return *cut;
    }
    return decodeFrom(*track, context->get(), 0, beforeMs, cutMs).value_or(cutMs);
}

} // namespace vorka::video
