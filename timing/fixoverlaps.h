#pragma once

#include "core/document.h"
#include "timing/outcome.h"
#include "timing/titlerange.h"

namespace vorka {

inline constexpr const char kFixOverlapsSelectRange[] = "Please select title range.";

// Walks the range once and repairs the end times:
// - a subtitle that ends after the next one starts gets the next one's start cell as its end;
// - a subtitle shorter than 700 ms is lengthened by 700 ms, but never past the start of the
//   subtitle after it (when that one starts at or after it), where it stops at that start cell;
//   it counts as a span only when its end actually grew;
// - the last subtitle of the list, when it ends before it starts, ends 1000 ms after its start.
// The result message reads "N overlaps and M spans fixed." and CR LF.
Outcome FixOverlaps(SubtitleDocument &document, TitleRange range);

} // namespace vorka
