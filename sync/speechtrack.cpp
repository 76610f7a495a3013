/*
 * The constructor marks the frames that fall in unheard spans and takes the mean level over the
 * heard frames. It then builds prefix sums of weight, speech frames and heard frames, one entry
 * longer than the track. The queries clamp their range into the film, so frames outside it add
 * nothing. mapToFrames places a subtitle's scaled and moved times on the nearest frames.
 */
#include "sync/speechtrack.h"

#include <algorithm>
#include <cmath>

namespace vorka::sync {

SpeechTrack::SpeechTrack(const SpeechActivity &activity)
{
    const std::size_t count = activity.level.size();
    // Frames whose sound was not heard weigh nothing, as frames outside the film do: no
    // placement of a subtitle over them gains or loses by it.
    std::vector<bool> heard(count, true);
    for (const TimeSpan &span : activity.unheard) {
        // The start rounds down and the end up, so a frame only partly unheard counts as unheard:
        // a span of 15..21 ms marks frames 1 and 2.
        const auto from = static_cast<std::size_t>(std::clamp<std::int64_t>(span.start.count() / kFrameMs, 0, static_cast<std::int64_t>(count)));
        const auto to = static_cast<std::size_t>(std::clamp<std::int64_t>((span.end.count() + kFrameMs - 1) / kFrameMs, 0, static_cast<std::int64_t>(count)));
        std::fill(heard.begin() + static_cast<std::ptrdiff_t>(from), heard.begin() + static_cast<std::ptrdiff_t>(to), false);
    }
    m_weight.resize(count + 1);
    m_speech.resize(count + 1);
    m_heard.resize(count + 1);
    std::int64_t levels = 0, heardFrames = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (heard[k]) {
            levels += activity.level[k];
            ++heardFrames;
        }
    }
    // Integer mean over heard frames only, 0 when none are heard.
    const std::int64_t mean = heardFrames == 0 ? 0 : levels / heardFrames;
    for (std::size_t k = 0; k < count; ++k) {
        const int level = activity.level[k];
        // With mean 30, a frame at 100 adds 140 and one at 0 adds -60; unheard frames add 0.
        m_weight[k + 1] = m_weight[k] + (heard[k] ? 2 * (level - mean) : 0);
        m_speech[k + 1] = m_speech[k] + (heard[k] && level >= SpeechActivity::kSpeech ? 1 : 0);
        m_heard[k + 1] = m_heard[k] + (heard[k] ? 1 : 0);
    }
}

std::int64_t SpeechTrack::weight(std::int64_t from, std::int64_t to) const
{
    // Unlike the other two queries, this one tests the range before clamping; either way an empty
    // or reversed range yields 0.
    if (to <= from)
        return 0;
    const std::int64_t count = frames();
    const std::int64_t inFrom = std::clamp<std::int64_t>(from, 0, count);
    const std::int64_t inTo = std::clamp<std::int64_t>(to, 0, count);
    return m_weight[static_cast<std::size_t>(inTo)] - m_weight[static_cast<std::size_t>(inFrom)];
}

std::int64_t SpeechTrack::speechFrames(std::int64_t from, std::int64_t to) const
{
    const std::int64_t count = frames();
    const std::int64_t inFrom = std::clamp<std::int64_t>(from, 0, count);
    const std::int64_t inTo = std::clamp<std::int64_t>(to, 0, count);
    if (inTo <= inFrom)
        return 0;
    return m_speech[static_cast<std::size_t>(inTo)] - m_speech[static_cast<std::size_t>(inFrom)];
}

std::int64_t SpeechTrack::heardFrames(std::int64_t from, std::int64_t to) const
{
    const std::int64_t count = frames();
    const std::int64_t inFrom = std::clamp<std::int64_t>(from, 0, count);
    const std::int64_t inTo = std::clamp<std::int64_t>(to, 0, count);
    if (inTo <= inFrom)
        return 0;
    return m_heard[static_cast<std::size_t>(inTo)] - m_heard[static_cast<std::size_t>(inFrom)];
}

} // namespace vorka::sync

namespace vorka::sync {

FrameSpan mapToFrames(const TimeSpan &span, const Ratio &rate, Milliseconds offset)
{
    const double scale = rate.value();
    const auto frameAt = [&](Milliseconds time) {
        // Rounds to the nearest frame: 1000 ms at 25025/24000 with offset 0 is about 1042.7 ms,
        // which gives frame 104.
        return static_cast<std::int64_t>(std::llround((static_cast<double>(time.count()) * scale + static_cast<double>(offset.count())) / kFrameMs));
    };
    const std::int64_t first = frameAt(span.start);
    // At least one frame, so even a zero-length or reversed subtitle covers a frame.
    return FrameSpan{first, std::max(first + 1, frameAt(span.end))};
}

} // namespace vorka::sync
