#pragma once

#include "core/document.h"
#include "core/timecode.h"
#include "timing/outcome.h"
#include "timing/titlerange.h"

namespace vorka {

inline constexpr const char kSelectTitleRange[] = "You must select title range.";

// Moves every start and end time of the range earlier by offset; each time that would fall
// below zero becomes 00:00:00,000 on its own. A zero offset does nothing, even without a range.
Outcome ShiftEarlier(SubtitleDocument &document, TitleRange range, Milliseconds offset);

// Moves every start and end time of the range later by offset.
Outcome ShiftLater(SubtitleDocument &document, TitleRange range, Milliseconds offset);

} // namespace vorka
