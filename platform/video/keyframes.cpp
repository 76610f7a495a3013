#include "platform/video/keyframes.h"

#include <algorithm>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/video/videotrack.h"

namespace vorka::video {

namespace {

struct PacketCloser {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;

// An index that ends this close to the track's end is taken to reach it; one built only from
// the packets read while probing the file ends near its start.
constexpr std::int64_t kIndexReachMs = 15000;

// Whether the index lists every packet of the track (MP4's sample table, AVI's index): then
// its keyframes are all the keyframes. An index of keyframes alone (Matroska's cues) may hold
// only some of them, one per cluster.
bool indexHoldsEveryPacket(const VideoTrack &track)
{
    const int count = avformat_index_get_entries_count(track.stream);
    if (count <= 1)
        return false;
    const std::int64_t duration = track.durationMs();
    if (duration < 0 || track.toMs(avformat_index_get_entry(track.stream, count - 1)->timestamp) < duration - kIndexReachMs)
        return false;
    bool keyframes = false;
    bool others = false;
    for (int k = 0; k < count && !(keyframes && others); ++k)
        (avformat_index_get_entry(track.stream, k)->flags & AVINDEX_KEYFRAME ? keyframes : others) = true;
    return keyframes && others;
}

// The first packet of the picture track, whose stamps tell how the index's stamps (decoding
// order in some containers, shown order in others) relate to the shown time.
std::int64_t indexShift(const VideoTrack &track)
{
    AVFormatContext *format = track.format.get();
    PacketPtr packet(av_packet_alloc());
    while (av_read_frame(format, packet.get()) >= 0) {
        if (packet->stream_index != track.stream->index) {
            av_packet_unref(packet.get());
            continue;
        }
        std::int64_t shift = 0;
        if (packet->pts != AV_NOPTS_VALUE) {
            const int found = av_index_search_timestamp(track.stream, packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts,
                                                        AVSEEK_FLAG_ANY | AVSEEK_FLAG_BACKWARD);
            const AVIndexEntry *entry = found >= 0 ? avformat_index_get_entry(track.stream, found) : nullptr;
            if (entry && entry->pos == packet->pos)
                shift = packet->pts - entry->timestamp;
        }
        av_packet_unref(packet.get());
        return shift;
    }
    return 0;
}

std::vector<std::int64_t> fromIndex(const VideoTrack &track)
{
    const int count = avformat_index_get_entries_count(track.stream);
    std::vector<std::int64_t> stamps;
    for (int k = 0; k < count; ++k) {
        const AVIndexEntry *entry = avformat_index_get_entry(track.stream, k);
        if (entry->flags & AVINDEX_KEYFRAME)
            stamps.push_back(entry->timestamp);
    }
    const std::int64_t shift = indexShift(track);
    std::vector<std::int64_t> ms;
    ms.reserve(stamps.size());
    for (const std::int64_t stamp : stamps)
        ms.push_back(track.toMs(stamp + shift));
    return ms;
}

Expected<std::vector<std::int64_t>, VideoError> fromPackets(const VideoTrack &track, const std::string &path)
{
    // No seek: the first packets read are those the probing kept, from the file's start.
    AVFormatContext *format = track.format.get();
    // Demuxers that can tell a keyframe from a block's header skip the others' data.
    track.stream->discard = AVDISCARD_NONKEY;
    PacketPtr packet(av_packet_alloc());
    std::vector<std::int64_t> ms;
    for (;;) {
        const int read = av_read_frame(format, packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0)
            return unexpected(VideoError{VideoErrorKind::CannotDecode, "cannot read the pictures of " + path + ": " + ffmpegReason(read)});
        if (packet->stream_index == track.stream->index && (packet->flags & AV_PKT_FLAG_KEY)) {
            const std::int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (stamp != AV_NOPTS_VALUE)
                ms.push_back(track.toMs(stamp));
        }
        av_packet_unref(packet.get());
    }
    return ms;
}

} // namespace

Expected<std::vector<std::int64_t>, VideoError> readKeyframes(const std::string &path)
{
    auto track = openVideoTrack(path);
    if (!track)
        return unexpected(track.error());
    std::vector<std::int64_t> ms;
    if (indexHoldsEveryPacket(*track)) {
        ms = fromIndex(*track);
    } else {
        auto scanned = fromPackets(*track, path);
        if (!scanned)
            return scanned;
        ms = std::move(*scanned);
    }
    for (std::int64_t &at : ms)
        at = std::max<std::int64_t>(at, 0);
    std::sort(ms.begin(), ms.end());
    ms.erase(std::unique(ms.begin(), ms.end()), ms.end());
    return ms;
}

} // namespace vorka::video
