#pragma once

#include <functional>
#include <optional>

#include "core/document.h"
#include "core/timecode.h"
#include "timing/outcome.h"
#include "timing/subtitlerange.h"

namespace vorka {

// The video position in milliseconds, asked afresh each time it is needed (the video may play).
using PositionSource = std::function<Milliseconds()>;

// The checks the command makes before it asks for confirmation: a range must be selected and a
// video position chosen (0 means none). Nothing when the fit may go ahead.
std::optional<Outcome> checkFitEnd(SubtitleRange range, Milliseconds position);

// Rescales the whole list by repeated shrink or stretch until the last subtitle starts within
// 1001 ms of the video position, at most 6 passes; the position is read before and after every
// pass. The notes of the passes come first, then the one that says whether the end was reached.
// The result changes the list only when every pass could be computed. The caller resets the
// range to the whole list afterwards.
TimingResult FitEndToVideo(const SubtitleDocument &document, const PositionSource &position);

} // namespace vorka
