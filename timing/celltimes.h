#pragma once

#include <string>
#include <vector>

#include "core/document.h"
#include "core/expected.h"
#include "core/timecode.h"

namespace vorka {

// Start and end of one subtitle in milliseconds.
struct SpanTimes {
    Milliseconds start;
    Milliseconds end;
};

using TimeRead = Expected<Milliseconds, std::string>;

// A time cell read with the whole-time-code reader; the failure names the row and the column.
TimeRead readTime(const SubtitleDocument &document, int row, Column column);

// Starts and ends of rows first..last, in row order, or the reason the first bad one fails.
// Operations read everything they will change before they change anything.
Expected<std::vector<SpanTimes>, std::string> readSpans(const SubtitleDocument &document, int first, int last);

// Times live in 32-bit milliseconds; a result outside that range cannot be written.
bool fitsTimeRange(Milliseconds time);
// "the new start time of row 5 is out of range (...)"
std::string outOfRangeReason(int row, Column column, Milliseconds time);

} // namespace vorka
