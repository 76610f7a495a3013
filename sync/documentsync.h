#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/edit.h"
#include "core/expected.h"
#include "sync/speechactivity.h"
#include "sync/syncresult.h"

namespace vorka::sync {

// The document's subtitles in row order as spans for the aligner, or the reason the first
// unreadable time cannot be read.
Expected<std::vector<TimeSpan>, std::string> documentSpans(const SubtitleDocument &document);

// The edit that moves the subtitles of each segment (indices 0..N-1 are rows 1..N) to
// old x rate + offset, a time that would fall below zero becoming 00:00:00,000 as a shift does;
// rows outside every segment keep their times, and so can a segment left out. The edit holds
// only the subtitles whose times change. The document is not touched; the reason comes back
// instead when a time cannot be read or written, or the segments overlap.
Expected<std::unique_ptr<Edit>, std::string> segmentsEdit(const SubtitleDocument &document, const std::vector<SyncSegment> &segments);

// segmentsEdit applied at once.
// Moves the subtitles of each segment (indices 0..N-1 are rows 1..N) to old x rate + offset,
// a time that would fall below zero becoming 00:00:00,000 as a shift does. All or nothing:
// returns the reason and changes nothing when a time cannot be read or written.
std::optional<std::string> applySegments(SubtitleDocument &document, const std::vector<SyncSegment> &segments);

} // namespace vorka::sync
