#pragma once

#include "core/document.h"
#include "timing/outcome.h"
#include "timing/subtitlerange.h"

namespace vorka {

// Moves every start and end time of the range earlier by offset; each time that would fall
// below zero becomes 00:00:00,000 on its own. A zero offset does nothing, even without a range.
TimingResult ShiftEarlier(const SubtitleDocument &document, SubtitleRange range, Milliseconds offset);

// Moves every start and end time of the range later by offset.
TimingResult ShiftLater(const SubtitleDocument &document, SubtitleRange range, Milliseconds offset);

} // namespace vorka
