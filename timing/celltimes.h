#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/expected.h"
#include "core/timecode.h"
#include "timing/timecodetext.h"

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

// Replaces every start and end time of rows first..last by move(time), all or nothing: a first
// pass reads every time and checks its new value, a second pass reads again and writes. Reading
// twice spares a list of millions a second copy of all its times in memory.
// Returns the reason when a time cannot be read or its new value cannot be written.
template <typename Move>
std::optional<std::string> rewriteTimes(SubtitleDocument &document, int first, int last, Move move);

// ---- implementation

template <typename Move>
std::optional<std::string> rewriteTimes(SubtitleDocument &document, int first, int last, Move move)
{
    for (int row = first; row <= last; ++row) {
        const Subtitle &subtitle = document.subtitle(row);
        for (const Column column : {Column::Start, Column::End}) {
            const auto time = parseTimeCode(column == Column::Start ? subtitle.start : subtitle.end);
            if (!time)
                return readTime(document, row, column).error();
            const Milliseconds moved = move(*time);
            if (!fitsTimeRange(moved))
                return outOfRangeReason(row, column, moved);
        }
    }
    for (int row = first; row <= last; ++row) {
        Subtitle &subtitle = document.subtitle(row);
        setTimeCode(subtitle.start, move(*parseTimeCode(subtitle.start)));
        setTimeCode(subtitle.end, move(*parseTimeCode(subtitle.end)));
    }
    return std::nullopt;
}

} // namespace vorka
