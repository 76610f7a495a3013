#include "platform/audio/decoderun.h"

#include <algorithm>

namespace vorka::audio {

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

} // namespace vorka::audio
