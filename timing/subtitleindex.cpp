#include "timing/subtitleindex.h"

#include <algorithm>

namespace vorka {

void SubtitleIndex::rebuild(const SubtitleDocument &document)
{
    clear();
    m_spans.reserve(static_cast<std::size_t>(document.subtitleCount()));
    for (int row = 1; row <= document.subtitleCount(); ++row) {
        const Subtitle &subtitle = document.subtitle(row);
        if (subtitle.end <= subtitle.start)
            continue;
        m_spans.push_back({subtitle.start.count(), subtitle.end.count(), row});
    }
    // Files are nearly always in time order already; sorting then costs one pass.
    if (!std::is_sorted(m_spans.begin(), m_spans.end(),
                        [](const Span &a, const Span &b) { return a.startMs < b.startMs; })
        || std::adjacent_find(m_spans.begin(), m_spans.end(), [](const Span &a, const Span &b) {
               return a.startMs == b.startMs;
           }) != m_spans.end()) {
        std::sort(m_spans.begin(), m_spans.end(), [](const Span &a, const Span &b) {
            return a.startMs != b.startMs ? a.startMs < b.startMs : a.row > b.row;
        });
    }
    m_maxEndMs.resize(m_spans.size());
    std::int64_t latest = INT64_MIN;
    for (std::size_t i = 0; i < m_spans.size(); ++i) {
        latest = std::max(latest, m_spans[i].endMs);
        m_maxEndMs[i] = latest;
    }
}

void SubtitleIndex::clear()
{
    m_spans.clear();
    m_maxEndMs.clear();
}

int SubtitleIndex::rowAt(Milliseconds time) const
{
    const std::int64_t t = time.count();
    // The first span starting after t; every candidate lies before it.
    auto next = std::upper_bound(m_spans.begin(), m_spans.end(), t,
                                 [](std::int64_t value, const Span &span) { return value < span.startMs; });
    // Walk back while some span at or before this one still ends after t.
    for (auto i = next - m_spans.begin() - 1; i >= 0 && m_maxEndMs[static_cast<std::size_t>(i)] > t; --i) {
        if (m_spans[static_cast<std::size_t>(i)].endMs > t)
            return m_spans[static_cast<std::size_t>(i)].row;
    }
    return 0;
}

} // namespace vorka
