#pragma once

#include <functional>
#include <optional>

#include "core/document.h"
#include "core/timecode.h"
#include "timing/outcome.h"
#include "timing/titlerange.h"

namespace vorka {

inline constexpr const char kFitEndSelectRange[] = "  Please select subtitle range. ";
inline constexpr const char kFitEndSelectVideoEnd[] = "  Please select video end.   ";
inline constexpr const char kFitEndReached[] = "    Subtitle end was set close to selected video position.       ";
inline constexpr const char kFitEndNotReached[] =
    "    Subtitle end was not reach video position, please start this function again.       ";
inline constexpr const char kFitEndQuestionTitle[] = "Fix End subtitle";
inline constexpr const char kFitEndQuestion[] =
    "\r\n\r\n               The video position will set as final subtitle  !!!              \r\n\r\n"
    "               All subtitles will linear adjusted to final subtitle.    \r\n"
    "               Depending of difference between video and subtitle end,                   \r\n"
    "               may be needed to repeat this function.  Continue ?  \r\n\r\n";

// The video position in milliseconds, asked afresh each time it is needed (the video may play).
using PositionSource = std::function<Milliseconds()>;

// The checks the command makes before it asks for confirmation: a range must be selected and a
// video position chosen (0 means none). Nothing when the fit may go ahead.
std::optional<Outcome> checkFitEnd(TitleRange range, Milliseconds position);

// Rescales the whole list by repeated shrink or stretch until the last subtitle starts within
// 1001 ms of the video position, at most 6 passes; the position is read before and after every
// pass. The messages of the passes come first, then the one that says whether the end was
// reached. The list is changed only when every pass could be computed. The caller resets the
// range to the whole list afterwards.
Outcome FitEndToVideo(SubtitleDocument &document, const PositionSource &position);

} // namespace vorka
