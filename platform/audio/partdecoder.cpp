#include "platform/audio/partdecoder.h"

#include <algorithm>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include "platform/audio/channelmix.h"

namespace vorka::audio {

namespace {

// Decoders need a little audio before a seek target to settle (AAC's overlapping windows).
constexpr double kPrerollSeconds = 0.5;
// A track that stops less than this before the film's stated end has ended with it: containers
// round, and pictures often run a little past the sound.
constexpr std::int64_t kEndSlackSamples = kSampleRate;
// Demuxers report damaged data as an error and go on after it; this many errors in a row that
// get no further into the file mean the data has ended (a file cut short).
constexpr int kReadErrorsAtEnd = 64;

} // namespace

AudioError cancelledError()
{
    return AudioError{AudioErrorKind::Cancelled, "decoding was cancelled"};
}

void PartDecoder::lose(std::int64_t first, std::int64_t end)
{
    first = std::max(first, m_part.firstSample);
    if (m_part.endSample >= 0)
        end = std::min(end, m_part.endSample);
    if (end <= first)
        return;
    if (!m_unheard.empty() && m_unheard.back().end >= first)
        m_unheard.back().end = std::max(m_unheard.back().end, end);
    else
        m_unheard.push_back({first, end});
}

void PartDecoder::endedAt(std::int64_t position)
{
    const std::int64_t end = m_part.endSample >= 0 ? m_part.endSample : m_statedEnd;
    const std::int64_t reached = std::max(position, m_part.firstSample);
    if (end >= 0 && end - reached > (m_part.endSample >= 0 ? 2 * kFrameSamples : kEndSlackSamples))
        lose(reached, end);
}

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
    // Before the first sound of the film, the track only starts late.
    if (at - m_position > 2 * kFrameSamples && (m_heard || m_part.index > 0))
        lose(m_position, at);
    while (at - m_position > 2 * kFrameSamples) {
        const std::int64_t piece = std::min<std::int64_t>(at - m_position, static_cast<std::int64_t>(silence.size()));
        if (!deliver(silence.data(), piece))
            return false;
    }
    return true;
}

std::optional<AudioError> PartDecoder::run()
{
    auto opened = openAudioTrack(m_path, m_trackIndex);
    if (!opened)
        return opened.error();
    m_track = std::move(*opened);
    AVFormatContext *format = m_track.format.get();
    AVStream *stream = format->streams[m_track.stream];
    if (auto problem = openDecoder(stream))
        return problem;

    const std::int64_t origin = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    std::int64_t skipBefore = AV_NOPTS_VALUE; // in the stream's time base
    if (m_part.firstSample > 0) {
        const double seconds = static_cast<double>(m_part.firstSample) / kSampleRate - kPrerollSeconds;
        const std::int64_t target = origin + static_cast<std::int64_t>(std::max(0.0, seconds) * AV_TIME_BASE);
        // Damage can keep a demuxer from seeking by time (MPEG-TS searches the file for time
        // stamps): then the part reads from the start and passes over what lies before it.
        if (av_seek_frame(format, -1, target, AVSEEK_FLAG_BACKWARD) < 0) {
            if (av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE) < 0) {
                endedAt(m_part.firstSample);
                return std::nullopt;
            }
            skipBefore = av_rescale_q(target, AV_TIME_BASE_Q, stream->time_base);
        }
    }

    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    bool more = true;
    bool draining = false;
    int readErrors = 0;
    std::int64_t errorAt = -1; // where in the file the last read error left the demuxer
    while (more) {
        if (m_run.stopping())
            return m_run.cancelled() ? std::optional<AudioError>(cancelledError()) : std::nullopt;
        if (!draining) {
            const int read = av_read_frame(format, packet.get());
            if (read < 0 && read != AVERROR_EOF) {
                const std::int64_t at = format->pb ? avio_tell(format->pb) : -1;
                readErrors = at == errorAt ? readErrors + 1 : 1;
                errorAt = at;
            } else {
                readErrors = 0;
            }
            if (read == AVERROR(ENOMEM))
                return failure("the file cannot be read", read);
            if (read == AVERROR_EOF || readErrors >= kReadErrorsAtEnd) {
                draining = true;
                avcodec_send_packet(m_codec.get(), nullptr);
            } else if (read < 0 || packet->stream_index != m_track.stream
                       || (skipBefore != AV_NOPTS_VALUE && packet->pts != AV_NOPTS_VALUE && packet->pts < skipBefore)) {
                av_packet_unref(packet.get());
                continue;
            } else {
                const int sent = avcodec_send_packet(m_codec.get(), packet.get());
                av_packet_unref(packet.get());
                // A damaged packet is skipped as players do; the next ones still decode, and
                // the hole it leaves in the time stamps is told as not heard.
                if (sent == AVERROR(ENOMEM))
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
            if (got == AVERROR(ENOMEM))
                return failure("decoding failed", got);
            if (got < 0)
                break; // a damaged packet, as above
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
            m_heard = m_heard || converted > 0;
            if (!deliver(m_buffer.data(), converted))
                return std::nullopt;
        }
    }
    endedAt(m_position);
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

} // namespace vorka::audio
