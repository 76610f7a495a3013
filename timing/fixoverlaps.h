#pragma once

#include "core/document.h"
#include "core/timingrules.h"
#include "timing/outcome.h"
#include "timing/subtitlerange.h"

namespace vorka {

// Walks the range once and repairs the end times:
// - a subtitle that ends after the next one starts gets the next one's start as its end;
// - a subtitle shorter than the rules' shortSpanRepair (700 ms unless set otherwise) is lengthened
//   by that much, but never past the start of the subtitle after it (when that one starts at or
//   after it), where it stops at that start;
//   it counts as a span only when its end actually grew;
// - the last subtitle of the list, when it ends before it starts, ends 1000 ms after its start.
// New ends are kept to the millisecond, copied starts as they are. The outcome reports the counts
// (an OverlapsFixed note) whether or not anything changed.
TimingResult FixOverlaps(const SubtitleDocument &document, SubtitleRange range, const TimingRules &rules = {});

} // namespace vorka
