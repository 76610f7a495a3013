#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/timecode.h"

namespace vorka {

struct TimeLine {
    Milliseconds start;
    Milliseconds end;
    // The line reads exactly as the program writes these times; otherwise it was repaired.
    bool standard = false;
    // Where the end time ends in the line: what follows (a position, say) is not part of the times.
    std::size_t length = 0;
};

// The start and end of a subtitle's time line. Besides the stored form it takes hours of any
// length, one-digit minutes and seconds, "." or ":" before the milliseconds, fewer than three
// millisecond digits, missing milliseconds and blanks around the arrow. Nothing, when the line is
// not a time line or a time lies beyond the 32-bit millisecond range; pastLimit, when given, then
// says whether it was the latter.
std::optional<TimeLine> readTimeLine(std::string_view line, bool *pastLimit = nullptr);

} // namespace vorka
