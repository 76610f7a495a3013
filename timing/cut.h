#pragma once

#include <optional>

#include "core/document.h"
#include "timing/outcome.h"
#include "timing/subtitlerange.h"

namespace vorka {

// What the Cut command must do before cutting: refuse, or ask first (times after the range
// will move), or cut at once (the range runs to the last subtitle).
struct CutCheck {
    std::optional<Outcome> refusal;
    bool needsConfirmation = false;
};

CutCheck checkCut(const SubtitleDocument &document, SubtitleRange range);

// Removes the subtitles of the range and moves every subtitle after it earlier by D = B - C,
// where B is the end of the range's last subtitle and C the end of the one before the range (0
// when the range starts at the first), so the gap after the cut is the gap after the range.
// Moved times never go below 00:00:00,000 and move by exactly D. The caller resets the
// range to the whole list afterwards.
TimingResult CutTitles(const SubtitleDocument &document, SubtitleRange range);

} // namespace vorka
