#include "platform/audio/audiodecoder.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "platform/audio/channelmix.h"

namespace vorka::audio {

namespace {

constexpr std::int64_t kFrameSamples = kSampleRate / 100;
// Decoders need a little audio before a seek target to settle (AAC's overlapping windows).
constexpr double kPrerollSeconds = 0.5;

std::string ffmpegReason(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

AudioError cancelledError()
{
    return AudioError{AudioErrorKind::Cancelled, "decoding was cancelled"};
}

struct FormatCloser {
    void operator()(AVFormatContext *context) const { avformat_close_input(&context); }
};
struct CodecCloser {
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
struct ResamplerCloser {
    void operator()(SwrContext *context) const { swr_free(&context); }
};
struct PacketCloser {
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
struct FrameCloser {
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;

struct OpenTrack {
    FormatPtr format;
    int stream = -1;
};

Expected<OpenTrack, AudioError> openTrack(const std::string &path)
{
    AVFormatContext *raw = nullptr;
    if (const int code = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); code < 0)
        return unexpected(AudioError{AudioErrorKind::CannotOpen, "cannot open " + path + ": " + ffmpegReason(code)});
    OpenTrack track{FormatPtr(raw), -1};
    if (const int code = avformat_find_stream_info(raw, nullptr); code < 0)
        return unexpected(AudioError{AudioErrorKind::CannotOpen, "cannot read " + path + ": " + ffmpegReason(code)});
    for (unsigned k = 0; k < raw->nb_streams; ++k) {
        if (track.stream < 0 && raw->streams[k]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            track.stream = static_cast<int>(k);
        else
            raw->streams[k]->discard = AVDISCARD_ALL; // pictures are never demuxed, let alone decoded
    }
    if (track.stream < 0)
        return unexpected(AudioError{AudioErrorKind::NoAudioTrack, path + " has no audio track"});
    return track;
}

// What the parts of one decode share: whether to stop, and how far they got together.
class SharedRun {
public:
    SharedRun(const DecodeControl &control, std::int64_t totalSamples) : m_control(control), m_total(totalSamples) {}

    bool cancelled() const { return m_control.cancel && m_control.cancel->load(std::memory_order_relaxed); }
    bool stopping() const { return cancelled() || m_failed.load(std::memory_order_relaxed); }
    void fail() { m_failed.store(true, std::memory_order_relaxed); }
    void advance(std::int64_t samples);
    void finish();

private:
    void report(int percent);

    const DecodeControl &m_control;
    std::int64_t m_total;
    std::atomic<bool> m_failed{false};
    std::atomic<std::int64_t> m_done{0};
    std::mutex m_reporting;
    int m_reported = 0; // percent, under m_reporting
};

void SharedRun::advance(std::int64_t samples)
{
    if (!m_control.progress || m_total <= 0 || samples <= 0)
        return;
    // Parts only add up; the lock is taken once per percent, not once per chunk.
    const std::int64_t before = m_done.fetch_add(samples, std::memory_order_relaxed);
    const std::int64_t after = before + samples;
    if (before * 100 / m_total != after * 100 / m_total)
        report(static_cast<int>(std::min<std::int64_t>(after * 100 / m_total, 99)));
}

void SharedRun::finish()
{
    if (m_control.progress)
        report(100);
}

void SharedRun::report(int percent)
{
    const std::lock_guard lock(m_reporting);
    if (percent <= m_reported)
        return;
    m_reported = percent;
    m_control.progress(percent / 100.0);
}

class PartDecoder {
public:
    PartDecoder(const std::string &path, AudioPart part, SampleSink &sink, SharedRun &run)
        : m_path(path), m_part(part), m_sink(sink), m_run(run)
    {
    }

    std::optional<AudioError> run();
    std::int64_t delivered() const { return m_delivered; }

private:
    std::optional<AudioError> openDecoder(AVStream *stream);
    // Hands resampled samples to the sink, trimmed to the part; false once the part is full.
    bool deliver(const std::int16_t *samples, std::int64_t count);
    // Keeps sample positions on the film's clock; false once the part is full.
    bool followStamp(std::int64_t stamp, AVRational timeBase, std::int64_t origin);
    std::optional<AudioError> failure(const std::string &what, int code) const
    {
        return AudioError{AudioErrorKind::CannotDecode, "cannot decode the audio of " + m_path + ": " + what + " (" + ffmpegReason(code) + ")"};
    }

    std::string m_path;
    AudioPart m_part;
    SampleSink &m_sink;
    SharedRun &m_run;
    OpenTrack m_track;
    CodecPtr m_codec;
    std::unique_ptr<SwrContext, ResamplerCloser> m_resampler;
    std::int64_t m_position = -1; // track sample index of the next resampled sample
    std::int64_t m_delivered = 0;
    std::vector<std::int16_t> m_buffer;
};

std::optional<AudioError> PartDecoder::openDecoder(AVStream *stream)
{
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return AudioError{AudioErrorKind::CannotDecode, m_path + ": no decoder for its audio codec"};
    m_codec.reset(avcodec_alloc_context3(codec));
    if (int code = avcodec_parameters_to_context(m_codec.get(), stream->codecpar); code < 0)
        return failure("bad codec parameters", code);
    m_codec->thread_count = 1; // the parts are the parallelism
    m_codec->pkt_timebase = stream->time_base;
    if (int code = avcodec_open2(m_codec.get(), codec, nullptr); code < 0)
        return failure("cannot open the decoder", code);
    if (m_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&m_codec->ch_layout, std::max(1, m_codec->ch_layout.nb_channels));
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    SwrContext *resampler = nullptr;
    int code = swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_S16, kSampleRate, &m_codec->ch_layout, m_codec->sample_fmt,
                                   m_codec->sample_rate, 0, nullptr);
    m_resampler.reset(resampler);
    if (code >= 0)
        code = setSpeechMix(resampler, m_codec->ch_layout);
    // The speech detector listens below 4 kHz; a short filter is plenty and the resampler
    // would otherwise cost as much as the decoder.
    if (code >= 0)
        code = av_opt_set_int(resampler, "filter_size", 8, 0);
    if (code >= 0)
        code = swr_init(resampler);
    if (code < 0)
        return failure("cannot convert its samples", code);
    return std::nullopt;
}

bool PartDecoder::deliver(const std::int16_t *samples, std::int64_t count)
{
    std::int64_t from = 0;
    if (m_position < m_part.firstSample)
        from = std::min(count, m_part.firstSample - m_position);
    std::int64_t to = count;
    if (m_part.endSample >= 0)
        to = std::clamp(m_part.endSample - m_position, from, count);
    if (to > from) {
        m_sink.consume(samples + from, static_cast<std::size_t>(to - from));
        m_delivered += to - from;
        m_run.advance(to - from);
    }
    m_position += count;
    return m_part.endSample < 0 || m_position < m_part.endSample;
}

bool PartDecoder::followStamp(std::int64_t stamp, AVRational timeBase, std::int64_t origin)
{
    if (stamp == AV_NOPTS_VALUE) {
        m_position = std::max<std::int64_t>(m_position, 0);
        return true;
    }
    const double seconds = static_cast<double>(stamp) * av_q2d(timeBase) - static_cast<double>(origin) / AV_TIME_BASE;
    const auto at = static_cast<std::int64_t>(std::llround(seconds * kSampleRate));
    if (m_position < 0)
        m_position = std::min(at, m_part.firstSample);
    // Silence stands in for what is missing before the first sound and wherever damaged or
    // dropped packets leave a hole in the time stamps, so that frame numbers stay film times.
    // Holes of a frame or two are the resampler's delay and the container's rounding.
    static const std::vector<std::int16_t> silence(kSampleRate / 10, 0);
    while (at - m_position > 2 * kFrameSamples) {
        const std::int64_t piece = std::min<std::int64_t>(at - m_position, static_cast<std::int64_t>(silence.size()));
        if (!deliver(silence.data(), piece))
            return false;
    }
    return true;
}

std::optional<AudioError> PartDecoder::run()
{
    auto opened = openTrack(m_path);
    if (!opened)
        return opened.error();
    m_track = std::move(*opened);
    AVFormatContext *format = m_track.format.get();
    AVStream *stream = format->streams[m_track.stream];
    if (auto problem = openDecoder(stream))
        return problem;

    const std::int64_t origin = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    if (m_part.firstSample > 0) {
        const double seconds = static_cast<double>(m_part.firstSample) / kSampleRate - kPrerollSeconds;
        const std::int64_t target = origin + static_cast<std::int64_t>(std::max(0.0, seconds) * AV_TIME_BASE);
        if (int code = av_seek_frame(format, -1, target, AVSEEK_FLAG_BACKWARD); code < 0)
            return failure("cannot seek", code);
    }

    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    bool more = true;
    bool draining = false;
    while (more) {
        if (m_run.stopping())
            return m_run.cancelled() ? std::optional<AudioError>(cancelledError()) : std::nullopt;
        if (!draining) {
            const int read = av_read_frame(format, packet.get());
            if (read == AVERROR_EOF) {
                draining = true;
                avcodec_send_packet(m_codec.get(), nullptr);
            } else if (read < 0) {
                return failure("the file is damaged", read);
            } else if (packet->stream_index != m_track.stream) {
                av_packet_unref(packet.get());
                continue;
            } else {
                const int sent = avcodec_send_packet(m_codec.get(), packet.get());
                av_packet_unref(packet.get());
                // A damaged packet is skipped as players do; the next ones still decode.
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
                    return failure("decoding failed", sent);
            }
        }
        for (;;) {
            const int got = avcodec_receive_frame(m_codec.get(), frame.get());
            if (got == AVERROR(EAGAIN))
                break;
            if (got == AVERROR_EOF) {
                more = false;
                break;
            }
            if (got < 0)
                return failure("decoding failed", got);
            if (!followStamp(frame->best_effort_timestamp, stream->time_base, origin))
                return std::nullopt;
            const int room = swr_get_out_samples(m_resampler.get(), frame->nb_samples);
            m_buffer.resize(static_cast<std::size_t>(std::max(room, 0)));
            auto *out = reinterpret_cast<std::uint8_t *>(m_buffer.data());
            const int converted = swr_convert(m_resampler.get(), &out, room, const_cast<const std::uint8_t **>(frame->extended_data),
                                              frame->nb_samples);
            av_frame_unref(frame.get());
            if (converted < 0)
                return failure("cannot convert its samples", converted);
            if (!deliver(m_buffer.data(), converted))
                return std::nullopt;
        }
    }
    const int room = swr_get_out_samples(m_resampler.get(), 0);
    if (room > 0 && m_position >= 0) {
        m_buffer.resize(static_cast<std::size_t>(room));
        auto *out = reinterpret_cast<std::uint8_t *>(m_buffer.data());
        const int converted = swr_convert(m_resampler.get(), &out, room, nullptr, 0);
        if (converted > 0)
            deliver(m_buffer.data(), converted);
    }
    return std::nullopt;
}

// Whether the track's parts can be placed by time: a known duration and stamped packets.
std::int64_t trackSamples(const std::string &path, std::optional<AudioError> &problem)
{
    auto opened = openTrack(path);
    if (!opened) {
        problem = opened.error();
        return -1;
    }
    AVFormatContext *format = opened->format.get();
    if (!avcodec_find_decoder(format->streams[opened->stream]->codecpar->codec_id)) {
        problem = AudioError{AudioErrorKind::CannotDecode, path + ": no decoder for its audio codec"};
        return -1;
    }
    if (format->duration <= 0)
        return -1;
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    while (av_read_frame(format, packet.get()) >= 0) {
        const bool audio = packet->stream_index == opened->stream;
        const bool stamped = packet->pts != AV_NOPTS_VALUE;
        av_packet_unref(packet.get());
        if (audio)
            return stamped ? av_rescale(format->duration, kSampleRate, AV_TIME_BASE) : -1;
    }
    return -1;
}

} // namespace

Expected<std::int64_t, AudioError> firstAudioTrackSamples(const std::string &path)
{
    av_log_set_level(AV_LOG_FATAL);
    auto opened = openTrack(path);
    if (!opened)
        return unexpected(opened.error());
    const std::int64_t duration = opened->format->duration;
    return duration > 0 ? av_rescale(duration, kSampleRate, AV_TIME_BASE) : std::int64_t{-1};
}

Expected<DecodeSummary, AudioError> decodeFirstAudioTrack(const std::string &path, int maxParts, const SinkForPart &sinkFor,
                                                          const DecodeControl &control)
{
    av_log_set_level(AV_LOG_FATAL);
    std::optional<AudioError> problem;
    const std::int64_t total = trackSamples(path, problem);
    if (problem)
        return unexpected(*problem);
    // Parts shorter than a minute would spend more on opening and seeking than they save.
    int parts = std::max(1, maxParts);
    if (total < 0)
        parts = 1;
    else
        parts = static_cast<int>(std::clamp<std::int64_t>(total / (60 * kSampleRate), 1, parts));

    SharedRun run(control, total);
    std::vector<std::unique_ptr<PartDecoder>> decoders;
    for (int k = 0; k < parts; ++k) {
        AudioPart part;
        part.index = k;
        part.firstSample = k == 0 ? 0 : total * k / parts / kFrameSamples * kFrameSamples;
        part.endSample = k + 1 == parts ? -1 : total * (k + 1) / parts / kFrameSamples * kFrameSamples;
        decoders.push_back(std::make_unique<PartDecoder>(path, part, sinkFor(part), run));
    }
    std::vector<std::optional<AudioError>> failures(decoders.size());
    std::vector<std::thread> threads;
    const auto decodePart = [&](std::size_t k) {
        failures[k] = decoders[k]->run();
        if (failures[k])
            run.fail();
    };
    for (std::size_t k = 1; k < decoders.size(); ++k)
        threads.emplace_back(decodePart, k);
    decodePart(0);
    for (std::thread &thread : threads)
        thread.join();
    if (run.cancelled())
        return unexpected(cancelledError());

    DecodeSummary summary;
    summary.parts = parts;
    for (std::size_t k = 0; k < decoders.size(); ++k) {
        if (failures[k])
            return unexpected(*failures[k]);
        summary.samples += decoders[k]->delivered();
    }
    run.finish();
    return summary;
}

} // namespace vorka::audio
