/*
 * Opens a cheap decoder for a track's picture stream and turns each decoded frame into a
 * PictureSketch of grid-cell means. The three closers free a codec context, packet or frame with
 * the matching libav call, so the unique_ptr aliases in the header own them. A caller opens the
 * decoder with openCheapDecoder, receives frames from it, and passes each to sketch. sketch writes
 * component 0 on the fine grid, then components 1 and 2 on the coarse grid, which is the cell
 * order that PictureSketch::distance reads.
 */
#include "platform/video/picturedecoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace vorka::video {

void CodecCloser::operator()(AVCodecContext *context) const
{
    avcodec_free_context(&context);
}

void PacketCloser::operator()(AVPacket *packet) const
{
    av_packet_free(&packet);
}

void FrameCloser::operator()(AVFrame *frame) const
{
    av_frame_free(&frame);
}

Expected<CodecPtr, VideoError> openCheapDecoder(const VideoTrack &track, const std::string &path)
{
    AVStream *stream = track.stream;
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return unexpected(VideoError{VideoErrorKind::CannotDecode, path + ": no decoder for its picture codec"});
    CodecPtr context(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(context.get(), stream->codecpar);
    context->thread_count = 1;
    // Gives the decoder the stream's time base, so frame timestamps such as best_effort_timestamp
    // stay in stream units that track.toMs can convert.
    context->pkt_timebase = stream->time_base;
    context->skip_loop_filter = AVDISCARD_ALL;
    context->flags2 |= AV_CODEC_FLAG2_FAST;
    // Picks the strongest reduction that still leaves the picture at least 320 wide. For example,
    // 1920 wide with max_lowres 3: 1920>>3 = 240 is too small, 1920>>2 = 480 fits, so lowres is 2.
    // If no level keeps 320 (400>>1 = 200), lowres stays 0.
    for (int lowres = codec->max_lowres; lowres > 0; --lowres) {
        if ((stream->codecpar->width >> lowres) >= 320) {
            context->lowres = lowres;
            break;
        }
    }
    if (const int code = avcodec_open2(context.get(), codec, nullptr); code < 0)
        return unexpected(VideoError{VideoErrorKind::CannotDecode, "cannot decode the pictures of " + path + ": " + ffmpegReason(code)});
    return context;
}

namespace {

// The mean of a few samples of each cell of a grid over one component of a picture.
void sketchComponent(const AVFrame &frame, const AVPixFmtDescriptor &format, int component, int cols, int rows,
                     std::vector<std::uint8_t> &out)
{
    const AVComponentDescriptor &c = format.comp[component];
    // Chroma planes of YUV formats are subsampled, so they use the descriptor's shifts. RGB
    // components are full size.
    const bool colour = component > 0 && !(format.flags & AV_PIX_FMT_FLAG_RGB);
    const int width = colour ? AV_CEIL_RSHIFT(frame.width, format.log2_chroma_w) : frame.width;
    const int height = colour ? AV_CEIL_RSHIFT(frame.height, format.log2_chroma_h) : frame.height;
    const std::uint8_t *plane = frame.data[c.plane];
    const int lineSize = frame.linesize[c.plane];
    constexpr int kSamples = 4; // per cell, each way
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            unsigned sum = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                const int y = std::min(height - 1, (row * kSamples + sy) * height / (rows * kSamples));
                const std::uint8_t *line = plane + static_cast<std::ptrdiff_t>(y) * lineSize + c.offset;
                for (int sx = 0; sx < kSamples; ++sx) {
                    const int x = std::min(width - 1, (col * kSamples + sx) * width / (cols * kSamples));
                    const std::uint8_t *at = line + static_cast<std::ptrdiff_t>(x) * c.step;
                    // Samples deeper than 8 bits are read as two little-endian bytes (sketch
                    // rejects big-endian formats), then reduced to 8 bits by dropping low bits, so
                    // a 10-bit 1023 becomes 255.
                    const unsigned value = c.depth > 8 ? unsigned(at[0] | at[1] << 8) >> c.shift : unsigned(at[0]) >> c.shift;
                    sum += c.depth > 8 ? value >> (c.depth - 8) : value;
                }
            }
            out.push_back(static_cast<std::uint8_t>(sum / (kSamples * kSamples)));
        }
    }
}

} // namespace

bool sketch(const AVFrame &frame, PictureSketch &out)
{
    const AVPixFmtDescriptor *format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    // Refuses hardware surfaces, bitstream, paletted and big-endian formats, and empty frames,
    // because their planes cannot be sampled byte by byte here.
    if (!format || (format->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL))
        || frame.width <= 0 || frame.height <= 0 || (format->flags & AV_PIX_FMT_FLAG_BE))
        return false;
    // Cleared first, because a sketch object is reused from picture to picture.
    out.cells.clear();
    sketchComponent(frame, *format, 0, PictureSketch::kLumaCols, PictureSketch::kLumaRows, out.cells);
    // A one-component (grey) format gives brightness cells only. distance then adds nothing for
    // colour.
    for (int component = 1; component < std::min<int>(3, format->nb_components); ++component)
        sketchComponent(frame, *format, component, PictureSketch::kColourCols, PictureSketch::kColourRows, out.cells);
    return true;
}


} // namespace vorka::video
