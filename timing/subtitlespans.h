#pragma once

#include <cstdint>
#include <vector>

#include "core/document.h"
#include "core/timecode.h"

namespace vorka {

// The subtitles that reach into a stretch of time, found without walking the document: their
// spans by start, with the latest end among each prefix, so a look-up is a binary search for the
// first span that may still reach the stretch and a walk to the last that starts in it. Unlike
// the preview's SubtitleIndex it keeps every subtitle, those with no length too, since the
// timeline draws them. Built once per change of the document: one pass when the document is in
// time order, a sort otherwise.
class SubtitleSpans {
public:
    void rebuild(const SubtitleDocument &document);

    // Rows (1..N) of the subtitles whose start..end meets from..to (both included), by start.
    void rowsWithin(Milliseconds from, Milliseconds to, std::vector<int> &rows) const;
    // The latest end of any subtitle; 0 for none.
    Milliseconds latestEnd() const;
    std::size_t size() const { return m_spans.size(); }

private:
    struct Span {
        std::int64_t startMs;
        std::int64_t endMs;
        int row;
    };
    std::vector<Span> m_spans;           // by start, then by row
    std::vector<std::int64_t> m_maxEndMs; // latest end among m_spans[0..i]
};

} // namespace vorka
