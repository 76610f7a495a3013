/*
 * Keeps format fields as a vector of index-and-fields entries sorted by index and searched by
 * binary search. set keeps that order and drops entries whose fields are empty. replaceSpan swaps
 * a span's entries with another set's and renumbers those after it.
 */
#include "core/subtitleextras.h"

#include <algorithm>
#include <iterator>

namespace vorka {

// Returns the first entry whose index is not below index, or end. Both find and set rely on the
// vector staying ascending.
std::vector<SubtitleExtras::Entry>::iterator SubtitleExtras::lowerBound(int index)
{
    return std::lower_bound(m_entries.begin(), m_entries.end(), index,
                            [](const Entry &entry, int value) { return entry.index < value; });
}

const FormatFields *SubtitleExtras::find(int index) const
{
    // lowerBound only searches, so casting away const here changes nothing.
    const auto at = const_cast<SubtitleExtras *>(this)->lowerBound(index);
    return at != m_entries.end() && at->index == index ? &at->fields : nullptr;
}

void SubtitleExtras::set(int index, FormatFields fields)
{
    // A reader gives fields in file order: adding at the end is the common case.
    if (!fields.empty() && (m_entries.empty() || m_entries.back().index < index)) {
        m_entries.push_back({index, std::move(fields)});
        return;
    }
    const auto at = lowerBound(index);
    const bool present = at != m_entries.end() && at->index == index;
    if (fields.empty()) {
        if (present)
            m_entries.erase(at);
    } else if (present) {
        at->fields = std::move(fields);
    } else {
        m_entries.insert(at, {index, std::move(fields)});
    }
}

void SubtitleExtras::replaceSpan(int first, int count, int replacementCount, SubtitleExtras &replacement)
{
    if (m_entries.empty() && replacement.m_entries.empty())
        return;
    const auto begin = lowerBound(first);
    // Example: entries 1, 4, 7 with first 3, count 2, replacementCount 3 and replacement {0, 2}.
    // Entry 4 leaves as 1, 7 moves to 8, and the replacement lands at 3 and 5, giving 1, 3, 5, 8;
    // replacement ends holding {1}.
    const auto end = lowerBound(first + count);
    std::vector<Entry> outgoing(std::make_move_iterator(begin), std::make_move_iterator(end));
    for (Entry &entry : outgoing)
        entry.index -= first;
    const int shift = replacementCount - count;
    for (auto after = end; after != m_entries.end(); ++after)
        after->index += shift;
    for (Entry &entry : replacement.m_entries)
        entry.index += first;
    const auto at = m_entries.erase(begin, end);
    m_entries.insert(at, std::make_move_iterator(replacement.m_entries.begin()),
                     std::make_move_iterator(replacement.m_entries.end()));
    replacement.m_entries = std::move(outgoing);
}

} // namespace vorka
