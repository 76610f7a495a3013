/*
 * Keeps each subtitle's start and end sorted by start, with a running maximum of ends, rebuilt
 * from the document. A stretch query binary-searches the maxima for its first candidate, then
 * walks forward until starts pass the stretch.
 */
#include "timing/subtitlespans.h"

#include <algorithm>

namespace vorka {

void SubtitleSpans::rebuild(const SubtitleDocument &document)
{
    const std::vector<Subtitle> &all = document.subtitles();
    m_spans.resize(all.size());
    bool ordered = true;
    for (std::size_t i = 0; i < all.size(); ++i) {
        m_spans[i] = {all[i].start.count(), all[i].end.count(), static_cast<int>(i) + 1};
        // Records whether the starts already rise, e.g. 0, 500, 500, in which case the sort below
        // is skipped.
        ordered = ordered && (i == 0 || m_spans[i - 1].startMs <= m_spans[i].startMs);
    }
    // Rows are already rising, so equal starts stay by row without a sort.
    if (!ordered) {
        std::sort(m_spans.begin(), m_spans.end(), [](const Span &a, const Span &b) {
            return a.startMs != b.startMs ? a.startMs < b.startMs : a.row < b.row;
        });
    }
    m_maxEndMs.resize(m_spans.size());
    std::int64_t latest = INT64_MIN;
    for (std::size_t i = 0; i < m_spans.size(); ++i) {
        latest = std::max(latest, m_spans[i].endMs);
        m_maxEndMs[i] = latest;
    }
}

void SubtitleSpans::rowsWithin(Milliseconds from, Milliseconds to, std::vector<int> &rows) const
{
    rows.clear();
    // The latest ends only grow: before the first one that reaches from, nothing does.
    const auto first = std::lower_bound(m_maxEndMs.begin(), m_maxEndMs.end(), from.count());
    for (auto i = static_cast<std::size_t>(first - m_maxEndMs.begin()); i < m_spans.size(); ++i) {
        const Span &span = m_spans[i];
        // Spans are in start order, so once one starts after to, no later one can meet the
        // stretch.
        if (span.startMs > to.count())
            break;
        // Past the found index a span may still end before from, since the maximum there can come
        // from an earlier span.
        if (span.endMs >= from.count())
            rows.push_back(span.row);
    }
}

Milliseconds SubtitleSpans::latestEnd() const
{
    // A largest end below zero is reported as 0.
    return m_maxEndMs.empty() ? Milliseconds{} : Milliseconds::clamped(std::max<std::int64_t>(0, m_maxEndMs.back()));
}

} // namespace vorka
