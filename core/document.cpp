/*
 * Keeps the subtitles in a vector and their format fields in a SubtitleExtras, and edits both
 * together through replaceSpan(). That call exchanges the span with the caller's vector instead of
 * copying it, so the caller ends up holding the old subtitles and can undo by repeating the call.
 */
#include "core/document.h"

#include <algorithm>
#include <iterator>

namespace vorka {

void SubtitleDocument::replaceSpan(int first, int count, std::vector<Subtitle> &replacement, SubtitleExtras *replacementExtras)
{
    // Read before the vector changes size, because the extras need the incoming count.
    const int replacementCount = static_cast<int>(replacement.size());
    const auto at = m_subtitles.begin() + (first - 1);
    // The first min(count, replacement size) subtitles are swapped one for one. Only the surplus
    // on either side is then inserted into or erased from the document.
    const std::size_t common = std::min(static_cast<std::size_t>(count), replacement.size());
    // Equal parts are exchanged in place; only the difference moves the rows after the span.
    std::swap_ranges(at, at + static_cast<std::ptrdiff_t>(common), replacement.begin());
    if (replacement.size() > common) {
        std::vector<Subtitle> extra(std::make_move_iterator(replacement.begin() + static_cast<std::ptrdiff_t>(common)),
                                    std::make_move_iterator(replacement.end()));
        replacement.resize(common);
        m_subtitles.insert(at + static_cast<std::ptrdiff_t>(common), std::make_move_iterator(extra.begin()),
                           std::make_move_iterator(extra.end()));
    } else if (static_cast<std::size_t>(count) > common) {
        // Example: first 2, count 3, one replacement. Subtitle 2 is swapped, then 3 and 4 are
        // moved to the end of replacement and erased, so replacement holds the old 2..4 in order.
        const auto from = at + static_cast<std::ptrdiff_t>(common);
        const auto to = at + count;
        replacement.insert(replacement.end(), std::make_move_iterator(from), std::make_move_iterator(to));
        m_subtitles.erase(from, to);
    }
    if (replacementExtras) {
        m_extras.replaceSpan(first - 1, count, replacementCount, *replacementExtras);
    } else if (!m_extras.empty()) {
        SubtitleExtras none;
        m_extras.replaceSpan(first - 1, count, replacementCount, none);
    }
}

void SubtitleDocument::clear()
{
    m_subtitles.clear();
    m_extras.clear();
}

// Swaps member by member, subtitles, encoding, header and extras, so the two documents trade all
// their state.
void SubtitleDocument::swap(SubtitleDocument &other) noexcept
{
    m_subtitles.swap(other.m_subtitles);
    m_encoding.name.swap(other.m_encoding.name);
    std::swap(m_encoding.bom, other.m_encoding.bom);
    m_header.format.swap(other.m_header.format);
    std::swap(m_header.fields, other.m_header.fields);
    m_extras.swap(other.m_extras);
}

} // namespace vorka
