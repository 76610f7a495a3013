/*
 * Reads subtitle time cells as milliseconds and builds the messages for times that cannot be read
 * or written. readSpans parses each row's cells itself and calls readTime again only when one
 * fails, so the wording of a bad-cell message is built in one place. fitsTimeRange and
 * outOfRangeReason serve callers that check a new time before writing it.
 */
#include "timing/celltimes.h"

#include <cstdint>
#include <limits>

namespace vorka {

namespace {

const char *columnName(Column column)
{
    return column == Column::Start ? "start" : "end";
}

} // namespace

TimeRead readTime(const SubtitleDocument &document, int row, Column column)
{
    const auto time = parseTimeCode(document.cell(row, column));
    // The message quotes the cell's raw text next to the parser's own reason, so the user sees
    // what was typed.
    if (!time) {
        return unexpected(std::string("the ") + columnName(column) + " time in row " + std::to_string(row) + " (\""
                          + document.cell(row, column) + "\") cannot be read: " + timeErrorString(time.error()));
    }
    return *time;
}

Expected<std::vector<SpanTimes>, std::string> readSpans(const SubtitleDocument &document, int first, int last)
{
    std::vector<SpanTimes> spans;
    // An empty or reversed range is not an error: it yields an empty list.
    if (last < first)
        return spans;
    spans.reserve(static_cast<std::size_t>(last - first + 1));
    for (int row = first; row <= last; ++row) {
        const Subtitle &subtitle = document.subtitle(row);
        const auto start = parseTimeCode(subtitle.start);
        const auto end = parseTimeCode(subtitle.end);
        // Start is checked before end, so a row with both cells bad reports its start.
        if (!start)
            return unexpected(readTime(document, row, Column::Start).error());
        if (!end)
            return unexpected(readTime(document, row, Column::End).error());
        spans.push_back({*start, *end});
    }
    return spans;
}

bool fitsTimeRange(Milliseconds time)
{
    // Both 32-bit limits are included, and negative times pass this check.
    return time.count() >= std::numeric_limits<std::int32_t>::min() && time.count() <= std::numeric_limits<std::int32_t>::max();
}

std::string outOfRangeReason(int row, Column column, Milliseconds time)
{
    return std::string("the new ") + columnName(column) + " time of row " + std::to_string(row) + " ("
        + std::to_string(time.count()) + " ms) is beyond the largest time a subtitle can have";
}

} // namespace vorka
