#include "core/document.h"

#include <algorithm>
#include <iterator>

namespace vorka {

void SubtitleDocument::replaceSpan(int first, int count, std::vector<Subtitle> &replacement)
{
    const auto at = m_subtitles.begin() + (first - 1);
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
        const auto from = at + static_cast<std::ptrdiff_t>(common);
        const auto to = at + count;
        replacement.insert(replacement.end(), std::make_move_iterator(from), std::make_move_iterator(to));
        m_subtitles.erase(from, to);
    }
}

void SubtitleDocument::swap(SubtitleDocument &other) noexcept
{
    m_subtitles.swap(other.m_subtitles);
    m_encoding.name.swap(other.m_encoding.name);
    std::swap(m_encoding.bom, other.m_encoding.bom);
}

} // namespace vorka
