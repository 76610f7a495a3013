/*
 * Opens films with FFmpeg's libavformat for the decoder and the track list. openFilm opens the
 * container and probes its streams. openAudioTrack picks the n-th audio stream and marks every
 * other stream discarded. audioTracks describes each audio stream from its metadata.
 * audioTrackSamples and partableSamples turn the container's duration into samples at kSampleRate;
 * partableSamples does so only after checking that the track has a decoder and a stamped first
 * packet. Errors carry FFmpeg's wording through ffmpegReason.
 */
#include "platform/audio/audiotracks.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace vorka::audio {

namespace {

Expected<FormatPtr, AudioError> openFilm(const std::string &path)
{
    // av_log_set_level is process-wide: from here on, every FFmpeg call in the program logs only
    // fatal messages.
    av_log_set_level(AV_LOG_FATAL);
    AVFormatContext *raw = nullptr;
    if (const int code = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); code < 0)
        return unexpected(AudioError{AudioErrorKind::CannotOpen, "cannot open " + path + ": " + ffmpegReason(code)});
    // The context is owned from here on, so a failed probe below still closes the input.
    FormatPtr format(raw);
    if (const int code = avformat_find_stream_info(raw, nullptr); code < 0)
        return unexpected(AudioError{AudioErrorKind::CannotOpen, "cannot read " + path + ": " + ffmpegReason(code)});
    return format;
}

bool isAudio(const AVStream *stream)
{
    return stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
}

std::string tag(const AVStream *stream, const char *key)
{
    const AVDictionaryEntry *entry = av_dict_get(stream->metadata, key, nullptr, 0);
    return entry && entry->value ? entry->value : "";
}

AudioError noSuchTrack(const std::string &path, int track, int count)
{
    if (count == 0)
        return AudioError{AudioErrorKind::NoAudioTrack, path + " has no audio track"};
    return AudioError{AudioErrorKind::NoAudioTrack, path + " has " + std::to_string(count) + " audio track(s); there is no track "
                                                        + std::to_string(track + 1)};
}

} // namespace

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

Expected<OpenTrack, AudioError> openAudioTrack(const std::string &path, int track)
{
    auto format = openFilm(path);
    if (!format)
        return unexpected(format.error());
    OpenTrack opened{std::move(*format), -1};
    AVFormatContext *raw = opened.format.get();
    int seen = 0;
    for (unsigned k = 0; k < raw->nb_streams; ++k) {
        // seen counts every audio stream, even past the match, so the error can say how many there
        // are. With streams video, audio, audio, track 1 picks stream 2, and track 5 fails with
        // "has 2 audio track(s); there is no track 6". A negative track never matches.
        if (isAudio(raw->streams[k]) && seen++ == track)
            opened.stream = static_cast<int>(k);
        else
            raw->streams[k]->discard = AVDISCARD_ALL;
    }
    if (opened.stream < 0)
        return unexpected(noSuchTrack(path, track, seen));
    return opened;
}

Expected<std::vector<AudioTrackInfo>, AudioError> audioTracks(const std::string &path)
{
    auto format = openFilm(path);
    if (!format)
        return unexpected(format.error());
    std::vector<AudioTrackInfo> tracks;
    for (unsigned k = 0; k < (*format)->nb_streams; ++k) {
        const AVStream *stream = (*format)->streams[k];
        if (!isAudio(stream))
            continue;
        AudioTrackInfo info;
        info.number = static_cast<int>(tracks.size()) + 1;
        info.language = tag(stream, "language");
        // "und" is the ISO 639 code for an undetermined language, so it is shown as no language.
        if (info.language == "und")
            info.language.clear();
        info.title = tag(stream, "title");
        info.codec = avcodec_get_name(stream->codecpar->codec_id);
        info.channels = stream->codecpar->ch_layout.nb_channels;
        tracks.push_back(std::move(info));
    }
    if (tracks.empty())
        return unexpected(noSuchTrack(path, 0, 0));
    return tracks;
}

Expected<std::int64_t, AudioError> audioTrackSamples(const std::string &path, int track)
{
    auto opened = openAudioTrack(path, track);
    if (!opened)
        return unexpected(opened.error());
    const std::int64_t duration = opened->format->duration;
    // The container's duration is in AV_TIME_BASE units (microseconds): 5,400,000,000 for 90
    // minutes becomes 86,400,000 samples. An unset or zero duration gives -1.
    return duration > 0 ? av_rescale(duration, kSampleRate, AV_TIME_BASE) : std::int64_t{-1};
}

std::int64_t partableSamples(const std::string &path, int track, std::optional<AudioError> &problem)
{
    auto opened = openAudioTrack(path, track);
    if (!opened) {
        problem = opened.error();
        return -1;
    }
    AVFormatContext *format = opened->format.get();
    // A missing decoder is the only case here that sets problem. Every later -1 leaves problem
    // empty, and decodeAudioTrack then uses one part.
    if (!avcodec_find_decoder(format->streams[opened->stream]->codecpar->codec_id)) {
        problem = AudioError{AudioErrorKind::CannotDecode, path + ": no decoder for its audio codec"};
        return -1;
    }
    if (format->duration <= 0)
        return -1;
    AVPacket *packet = av_packet_alloc();
    std::int64_t samples = -1;
    // Only the first packet of the chosen stream is examined: if it has a time stamp, the track is
    // taken as placeable. If no packet of that stream is read, samples stays -1. Each packet is
    // unreferenced before the next read.
    while (av_read_frame(format, packet) >= 0) {
        const bool audio = packet->stream_index == opened->stream;
        const bool stamped = packet->pts != AV_NOPTS_VALUE;
        av_packet_unref(packet);
        if (audio) {
            samples = stamped ? av_rescale(format->duration, kSampleRate, AV_TIME_BASE) : -1;
            break;
        }
    }
    av_packet_free(&packet);
    return samples;
}

} // namespace vorka::audio
