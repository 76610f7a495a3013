#include "core/timeline.h"

namespace vorka {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

void skipSpaces(std::string_view line, std::size_t &i)
{
    while (i < line.size() && isSpace(line[i]))
        ++i;
}

} // namespace

std::optional<TimeLine> readTimeLine(std::string_view line, bool *pastLimit)
{
    if (pastLimit)
        *pastLimit = false;
    // Past the limit only when the line is a time line otherwise: an arrow is enough to say so.
    auto overflowed = [pastLimit, line](const TimeResult<Milliseconds> &time) {
        if (pastLimit && !time && time.error() == TimeError::Overflow && line.find("-->") != std::string_view::npos)
            *pastLimit = true;
    };
    std::size_t i = 0;
    skipSpaces(line, i);
    bool startWritten = false;
    bool endWritten = false;
    const bool fromFirstColumn = i == 0;
    const auto start = scanTimeCode(line, i, TimeCodeSyntax::TimeLine, &startWritten);
    if (!start) {
        overflowed(start);
        return std::nullopt;
    }
    const bool plainArrow = line.substr(i, 5) == " --> ";
    skipSpaces(line, i);
    if (line.substr(i, 3) != "-->")
        return std::nullopt;
    i += 3;
    skipSpaces(line, i);
    const auto end = scanTimeCode(line, i, TimeCodeSyntax::TimeLine, &endWritten);
    if (!end) {
        overflowed(end);
        return std::nullopt;
    }
    // Only a line that reads differently from how we store it counts as repaired; what follows
    // the end time (a position, say) does not.
    return TimeLine{*start, *end, fromFirstColumn && startWritten && plainArrow && endWritten, i};
}

} // namespace vorka
