#pragma once

#include <cstddef>
#include <vector>

#include "core/formatfields.h"

namespace vorka {

// The format fields of the subtitles that have any, by position (0 for the first subtitle).
// Kept apart from the subtitles and only for those that have fields, so a document read from a
// plain .srt file holds none and pays nothing for them: no field in every subtitle, no work in
// an edit.
class SubtitleExtras {
public:
    struct Entry {
        int index;
        FormatFields fields;

        bool operator==(const Entry &) const = default;
    };

    bool empty() const { return m_entries.empty(); }
    // Ascending by index.
    const std::vector<Entry> &entries() const { return m_entries; }

    // The fields of the subtitle at index; nullptr when it has none.
    const FormatFields *find(int index) const;
    // Gives the subtitle at index its fields (empty fields: none).
    void set(int index, FormatFields fields);
    void clear() { m_entries.clear(); }
    void swap(SubtitleExtras &other) noexcept { m_entries.swap(other.m_entries); }

    // Follows SubtitleDocument::replaceSpan: the fields of the subtitles [first, first + count)
    // and those of replacement (whose indexes count from first, for replacementCount subtitles)
    // change places, and the fields after the span move with their subtitles.
    void replaceSpan(int first, int count, int replacementCount, SubtitleExtras &replacement);

    bool operator==(const SubtitleExtras &) const = default;

private:
    std::vector<Entry>::iterator lowerBound(int index);

    std::vector<Entry> m_entries;
};

} // namespace vorka
