/*
 * Opens a film with libavformat and keeps its first picture stream that is not a cover picture,
 * telling the demuxer to discard every other stream. It converts that stream's timestamps to
 * milliseconds counted from the container's start. FormatPtr owns the context, so each early error
 * return closes it.
 */
#include "platform/video/videotrack.h"

#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
}

namespace vorka::video {

void FormatCloser::operator()(AVFormatContext *context) const
{
    avformat_close_input(&context);
}

std::string ffmpegReason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::int64_t VideoTrack::toMs(std::int64_t stamp) const
{
    const AVRational base = stream->time_base;
    // Example: time base 1/90000, stamp 900000 and a start of 500000 us give 10 - 0.5 = 9.5 s, so
    // 9500 ms.
    const double seconds = static_cast<double>(stamp) * base.num / base.den - static_cast<double>(originUs) / AV_TIME_BASE;
    return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

std::int64_t VideoTrack::durationMs() const
{
    // The container's duration is in AV_TIME_BASE microseconds, so dividing by 1000 gives ms; the
    // stream's own duration is rescaled from its time base instead.
    if (format->duration > 0)
        return format->duration / 1000;
    if (stream->duration > 0)
        return av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    return -1;
}

Expected<VideoTrack, VideoError> openVideoTrack(const std::string &path)
{
    av_log_set_level(AV_LOG_FATAL);
    AVFormatContext *raw = nullptr;
    if (const int code = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); code < 0)
        return unexpected(VideoError{VideoErrorKind::CannotOpen, "cannot open " + path + ": " + ffmpegReason(code)});
    VideoTrack track;
    // Owned from here on, so a failing stream-info read below still closes the input.
    track.format.reset(raw);
    if (const int code = avformat_find_stream_info(raw, nullptr); code < 0)
        return unexpected(VideoError{VideoErrorKind::CannotOpen, "cannot read " + path + ": " + ffmpegReason(code)});
    for (unsigned k = 0; k < raw->nb_streams; ++k) {
        AVStream *stream = raw->streams[k];
        // A cover picture is a track of one picture, not the film's.
        const bool picture = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
        if (!track.stream && picture)
            track.stream = stream;
        else
            stream->discard = AVDISCARD_ALL;
    }
    if (!track.stream)
        return unexpected(VideoError{VideoErrorKind::NoVideoTrack, path + " has no picture track"});
    track.originUs = raw->start_time != AV_NOPTS_VALUE ? raw->start_time : 0;
    return track;
}

} // namespace vorka::video
