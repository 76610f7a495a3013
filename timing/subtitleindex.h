#pragma once

#include <cstdint>
#include <vector>

#include "core/document.h"
#include "core/timecode.h"

namespace vorka {

// Finds the subtitle on show at a playback time without walking the table: the spans sorted by
// start, with the latest end among each prefix, so a look-up is a binary search plus a short
// walk back over subtitles that overlap the time. Built once per change of the document (the
// preview asks five times a second, the document changes far more rarely).
class SubtitleIndex {
public:
    // Reads every start and end time; subtitles whose end is not after their start are never on
    // show.
    void rebuild(const SubtitleDocument &document);
    void clear();

    // Row (1..N) of the subtitle with start <= time < end; when several overlap there, the one
    // that started last (the lower row on equal starts); 0 when none is on show.
    int rowAt(Milliseconds time) const;

    std::size_t size() const { return m_spans.size(); }

private:
    struct Span {
        std::int64_t startMs;
        std::int64_t endMs;
        int row;
    };
    std::vector<Span> m_spans;          // by start, then by row number falling
    std::vector<std::int64_t> m_maxEndMs; // latest end among m_spans[0..i]
};

} // namespace vorka
