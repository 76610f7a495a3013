#include "platform/video/cutdetector.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/video/cutpicker.h"
#include "platform/video/cutrefiner.h"
#include "platform/video/keyframes.h"
#include "platform/video/picturedecoder.h"
#include "platform/video/videotrack.h"

namespace vorka::video {

namespace {

constexpr std::int64_t kShortestPartMs = 60000;
// How far before its start a part seeks when a seek to its keyframe landed after it, one
// attempt after the other; the last decodes from the film's start.
constexpr std::int64_t kRetreatsMs[] = {0, 1000, 5000, 30000, 120000};

VideoError cancelled() { return {VideoErrorKind::Cancelled, "the search for cuts was cancelled"}; }

// What the parts share: whether to stop, and how far they got together.
class SharedRun {
public:
    SharedRun(const CutRequest &request, std::int64_t totalMs) : m_request(request), m_total(std::max<std::int64_t>(totalMs, 1)) {}

    bool cancelled() const { return m_request.cancel && m_request.cancel->load(std::memory_order_relaxed); }
    bool stopping() const { return cancelled() || m_failed.load(std::memory_order_relaxed); }
    void fail() { m_failed = true; }
    void advance(std::int64_t ms)
    {
        if (!m_request.progress || ms <= 0)
            return;
        const std::int64_t before = m_done.fetch_add(ms);
        const std::int64_t after = before + ms;
        if (before * 100 / m_total == after * 100 / m_total)
            return;
        const std::lock_guard lock(m_reporting);
        const int percent = static_cast<int>(std::min<std::int64_t>(after * 100 / m_total, 99));
        if (percent > m_reported) {
            m_reported = percent;
            m_request.progress(percent / 100.0);
        }
    }

private:
    const CutRequest &m_request;
    std::int64_t m_total;
    std::atomic<bool> m_failed{false};
    std::atomic<std::int64_t> m_done{0};
    std::mutex m_reporting;
    int m_reported = 0;
};

// A stretch of the film from one keyframe to the next part's, decoded on its own. The change
// at its first picture is worked out once all parts are done, from the last picture of the
// part before.
struct Part {
    std::int64_t startMs = 0;
    std::int64_t endMs = -1; // -1: to the end
    std::vector<PictureChange> changes;
    PictureSketch first, last;
    std::int64_t lastMs = 0;
    bool seen = false; // whether first and last hold pictures
    // When each picture of the part is shown, the skipped ones too; unstamped when some packets
    // had no time.
    std::vector<std::int64_t> shown;
    bool unstamped = false;
    std::optional<VideoError> failure;
};

class PartDecoder {
public:
    PartDecoder(const std::string &path, Part &part, SharedRun &run) : m_path(path), m_part(part), m_run(run) {}
    std::optional<VideoError> run();

private:
    std::optional<VideoError> open();
    std::optional<VideoError> seek(std::int64_t ms);
    // Takes one decoded picture; false once the part is done (or must start again earlier).
    bool take(const AVFrame &frame);
    // Notes when a packet's picture is shown, decoded or not.
    void note(const AVPacket &packet);
    std::optional<VideoError> failure(const char *what, int code) const
    {
        return VideoError{VideoErrorKind::CannotDecode, "cannot " + std::string(what) + " " + m_path + ": " + ffmpegReason(code)};
    }

    const std::string &m_path;
    Part &m_part;
    SharedRun &m_run;
    std::optional<VideoTrack> m_track;
    CodecPtr m_context;
    PictureSketch m_now;
    std::int64_t m_reached = 0;
    bool m_late = false; // the first picture came after the part's start: the seek went too far
};

std::optional<VideoError> PartDecoder::open()
{
    auto opened = openVideoTrack(m_path);
    if (!opened)
        return opened.error();
    m_track.emplace(std::move(*opened));
    auto context = openCheapDecoder(*m_track, m_path);
    if (!context)
        return context.error();
    m_context = std::move(*context);
    // Pictures nothing refers to are skipped: a cut found between two decoded pictures with
    // skipped ones between is placed among them afterwards (cutrefiner.h).
    m_context->skip_frame = AVDISCARD_NONREF;
    return std::nullopt;
}

std::optional<VideoError> PartDecoder::seek(std::int64_t ms)
{
    avcodec_flush_buffers(m_context.get());
    const std::int64_t target = m_track->originUs + std::max<std::int64_t>(ms, 0) * 1000;
    if (const int code = av_seek_frame(m_track->format.get(), -1, target, AVSEEK_FLAG_BACKWARD); code < 0)
        return failure("seek in", code);
    return std::nullopt;
}

bool PartDecoder::take(const AVFrame &frame)
{
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE)
        return true;
    const std::int64_t ms = m_track->toMs(frame.best_effort_timestamp);
    if (ms < m_part.startMs)
        return true; // before the part's keyframe, where a seek may land
    if (!m_part.seen && ms > m_part.startMs + 1 && m_part.startMs > 0) {
        m_late = true;
        return false;
    }
    if (m_part.endMs >= 0 && ms >= m_part.endMs)
        return false;
    if (!sketch(frame, m_now))
        return true;
    if (!m_part.seen) {
        m_part.first = m_now;
        m_part.seen = true;
    } else {
        m_part.changes.push_back({ms, m_now.distance(m_part.last), m_part.lastMs});
    }
    std::swap(m_part.last, m_now);
    m_part.lastMs = ms;
    if (ms > m_reached) {
        m_run.advance(ms - m_reached);
        m_reached = ms;
    }
    return true;
}

void PartDecoder::note(const AVPacket &packet)
{
    if (packet.pts == AV_NOPTS_VALUE) {
        m_part.unstamped = true;
        return;
    }
    const std::int64_t ms = m_track->toMs(packet.pts);
    if (ms >= m_part.startMs && (m_part.endMs < 0 || ms < m_part.endMs))
        m_part.shown.push_back(ms);
}

std::optional<VideoError> PartDecoder::run()
{
    if (auto problem = open())
        return problem;
    m_reached = m_part.startMs;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    for (const std::int64_t retreat : kRetreatsMs) {
        const bool fromStart = retreat == kRetreatsMs[std::size(kRetreatsMs) - 1] || m_part.startMs - retreat <= 0;
        if (m_part.startMs > 0) {
            if (auto problem = seek(fromStart ? 0 : m_part.startMs - retreat))
                return problem;
        }
        m_late = false;
        bool draining = false;
        bool going = true;
        while (going) {
            if (m_run.stopping())
                return m_run.cancelled() ? std::optional<VideoError>(cancelled()) : std::nullopt;
            if (!draining) {
                const int read = av_read_frame(m_track->format.get(), packet.get());
                if (read < 0) {
                    draining = true;
                    avcodec_send_packet(m_context.get(), nullptr);
                } else {
                    if (packet->stream_index == m_track->stream->index) {
                        note(*packet);
                        avcodec_send_packet(m_context.get(), packet.get()); // a damaged packet is skipped, as players do
                    }
                    av_packet_unref(packet.get());
                }
            }
            for (;;) {
                const int got = avcodec_receive_frame(m_context.get(), frame.get());
                if (got == AVERROR(EAGAIN))
                    break;
                if (got == AVERROR_EOF) {
                    going = false;
                    break;
                }
                if (got < 0)
                    return failure("decode the pictures of", got);
                const bool more = take(*frame);
                av_frame_unref(frame.get());
                if (!more) {
                    going = false;
                    break;
                }
            }
        }
        if (!m_late || fromStart)
            break;
    }
    m_run.advance((m_part.endMs < 0 ? m_reached : m_part.endMs) - m_reached);
    return std::nullopt;
}

// Part starts at keyframes, about evenly spread: a part decodes from its own keyframe, so no
// picture is decoded twice.
std::vector<std::int64_t> partStarts(const std::vector<std::int64_t> &keyframes, std::int64_t duration, int parts)
{
    std::vector<std::int64_t> starts{0};
    for (int k = 1; k < parts; ++k) {
        const std::int64_t wanted = duration * k / parts;
        auto after = std::upper_bound(keyframes.begin(), keyframes.end(), wanted);
        if (after != keyframes.begin() && *(after - 1) > starts.back())
            starts.push_back(*(after - 1));
    }
    return starts;
}

} // namespace

Expected<std::vector<std::int64_t>, VideoError> detectCuts(const std::string &path, const CutRequest &request)
{
    std::int64_t duration = -1;
    {
        auto opened = openVideoTrack(path);
        if (!opened)
            return unexpected(opened.error());
        if (!avcodec_find_decoder(opened->stream->codecpar->codec_id))
            return unexpected(VideoError{VideoErrorKind::CannotDecode, path + ": no decoder for its picture codec"});
        duration = opened->durationMs();
    }
    int parts = 1;
    if (duration > 0 && request.parts > 0)
        parts = static_cast<int>(std::clamp<std::int64_t>(duration / 1000, 1, request.parts));
    else if (duration > 0)
        parts = static_cast<int>(std::clamp<std::int64_t>(duration / kShortestPartMs, 1, std::max(1u, std::thread::hardware_concurrency())));

    std::vector<std::int64_t> starts{0};
    if (parts > 1) {
        const auto keyframes = readKeyframes(path);
        if (!keyframes)
            return unexpected(keyframes.error());
        starts = partStarts(*keyframes, duration, parts);
    }
    SharedRun run(request, duration);
    std::vector<Part> pieces(starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        pieces[k].startMs = starts[k];
        pieces[k].endMs = k + 1 == starts.size() ? -1 : starts[k + 1];
    }
    const auto decode = [&](std::size_t k) {
        pieces[k].failure = PartDecoder(path, pieces[k], run).run();
        if (pieces[k].failure)
            run.fail();
    };
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < pieces.size(); ++k)
        threads.emplace_back(decode, k);
    decode(0);
    for (std::thread &thread : threads)
        thread.join();
    if (run.cancelled())
        return unexpected(cancelled());
    std::vector<PictureChange> changes;
    std::vector<std::int64_t> shown;
    bool unstamped = false;
    const Part *before = nullptr;
    for (Part &part : pieces) {
        if (part.failure)
            return unexpected(*part.failure);
        // Only a part that reached this one's start has the picture before it.
        if (before && before->seen && part.seen)
            changes.push_back({part.startMs, part.first.distance(before->last), before->lastMs});
        changes.insert(changes.end(), part.changes.begin(), part.changes.end());
        shown.insert(shown.end(), part.shown.begin(), part.shown.end());
        unstamped = unstamped || part.unstamped;
        before = &part;
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::int64_t> cuts = pickCuts(changes);
    // A cut between two decoded pictures with skipped ones between them may be at any of those.
    std::optional<std::vector<std::int64_t>> keyframes;
    for (std::int64_t &cut : cuts) {
        const auto change = std::lower_bound(changes.begin(), changes.end(), cut, [](const PictureChange &c, std::int64_t ms) { return c.ms < ms; });
        const std::int64_t from = change->beforeMs;
        const auto between = std::upper_bound(shown.begin(), shown.end(), from);
        if (!unstamped && (between == shown.end() || *between >= cut))
            continue;
        if (run.cancelled())
            return unexpected(cancelled());
        if (!keyframes) {
            auto read = readKeyframes(path);
            keyframes = read ? std::move(*read) : std::vector<std::int64_t>{0};
        }
        const auto after = std::upper_bound(keyframes->begin(), keyframes->end(), from);
        cut = refineCut(path, after == keyframes->begin() ? 0 : *(after - 1), from, cut);
    }
    if (request.progress)
        request.progress(1.0);
    return cuts;
}

} // namespace vorka::video
