// One part of an audio track decoded on a thread of its own: the decoder, the resampler to the
// analysis rate and the bookkeeping of what was heard.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include "platform/audio/audiodecoder.h"
#include "platform/audio/audiotracks.h"
#include "platform/audio/decoderun.h"

namespace vorka::audio {

// Ten milliseconds of sound: parts begin on these frames.
inline constexpr std::int64_t kFrameSamples = kSampleRate / 100;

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

using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;

class PartDecoder {
public:
    // statedEnd: where the film ends by its container, or -1; a last part that stops well
    // before it is a track cut short.
    PartDecoder(const std::string &path, int track, AudioPart part, std::int64_t statedEnd, SampleSink &sink, SharedRun &run)
        : m_path(path), m_trackIndex(track), m_part(part), m_statedEnd(statedEnd), m_sink(sink), m_run(run)
    {
    }

    std::optional<AudioError> run();
    std::int64_t delivered() const { return m_delivered; }
    const std::vector<SampleRange> &unheard() const { return m_unheard; }

private:
    std::optional<AudioError> openDecoder(AVStream *stream);
    // Hands resampled samples to the sink, trimmed to the part; false once the part is full.
    bool deliver(const std::int16_t *samples, std::int64_t count);
    // Keeps sample positions on the film's clock; false once the part is full.
    bool followStamp(std::int64_t stamp, AVRational timeBase, std::int64_t origin);
    // Notes samples [first, end) of the part as not heard.
    void lose(std::int64_t first, std::int64_t end);
    // Notes the rest of the part as not heard when the data ended before it did.
    void endedAt(std::int64_t position);
    std::optional<AudioError> failure(const std::string &what, int code) const
    {
        return AudioError{AudioErrorKind::CannotDecode, "cannot decode the audio of " + m_path + ": " + what + " (" + ffmpegReason(code) + ")"};
    }

    std::string m_path;
    int m_trackIndex = 0;
    AudioPart m_part;
    std::int64_t m_statedEnd = -1;
    SampleSink &m_sink;
    SharedRun &m_run;
    OpenTrack m_track;
    CodecPtr m_codec;
    std::unique_ptr<SwrContext, ResamplerCloser> m_resampler;
    std::int64_t m_position = -1; // track sample index of the next resampled sample
    std::int64_t m_delivered = 0;
    bool m_heard = false; // some of the track's own sound was decoded
    std::vector<SampleRange> m_unheard;
    std::vector<std::int16_t> m_buffer;
};

AudioError cancelledError();

} // namespace vorka::audio
