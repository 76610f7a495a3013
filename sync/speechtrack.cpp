#include "sync/speechtrack.h"

#include <algorithm>
#include <cmath>

namespace vorka::sync {

SpeechTrack::SpeechTrack(const SpeechActivity &activity)
{
    m_weight.resize(activity.level.size() + 1);
    m_speech.resize(activity.level.size() + 1);
    std::int64_t levels = 0;
    for (const std::uint8_t level : activity.level)
        levels += level;
    const std::int64_t mean = activity.level.empty() ? 0 : levels / static_cast<std::int64_t>(activity.level.size());
    for (std::size_t k = 0; k < activity.level.size(); ++k) {
        const int level = activity.level[k];
        m_weight[k + 1] = m_weight[k] + 2 * (level - mean);
        m_speech[k + 1] = m_speech[k] + (level >= SpeechActivity::kSpeech ? 1 : 0);
    }
}

std::int64_t SpeechTrack::weight(std::int64_t from, std::int64_t to) const
{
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

} // namespace vorka::sync

namespace vorka::sync {

FrameSpan mapToFrames(const TimeSpan &span, const Ratio &rate, Milliseconds offset)
{
    const double scale = rate.value();
    const auto frameAt = [&](Milliseconds time) {
        return static_cast<std::int64_t>(std::llround((static_cast<double>(time.count()) * scale + static_cast<double>(offset.count())) / kFrameMs));
    };
    const std::int64_t first = frameAt(span.start);
    return FrameSpan{first, std::max(first + 1, frameAt(span.end))};
}

} // namespace vorka::sync
