#include "core/timeline.h"

#include <cstdint>

namespace vorka {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

void skipSpaces(std::string_view line, std::size_t &i)
{
    while (i < line.size() && isSpace(line[i]))
        ++i;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The time code at p as the writer writes a time below 100 hours ("01:02:03,456"), or -1.
std::int32_t writtenTimeCode(const char *p)
{
    for (const int at : {0, 1, 3, 4, 6, 7, 9, 10, 11}) {
        if (!isDigit(p[at]))
            return -1;
    }
    if (p[2] != ':' || p[5] != ':' || p[8] != ',')
        return -1;
    auto two = [p](int at) { return (p[at] - '0') * 10 + (p[at + 1] - '0'); };
    const int minutes = two(3);
    const int seconds = two(6);
    if (minutes > 59 || seconds > 59)
        return -1;
    return two(0) * 3600000 + minutes * 60000 + seconds * 1000 + (p[9] - '0') * 100 + two(10);
}

// Nearly every time line of a file reads exactly as the writer writes it, which is told and read
// here without the general scan; nothing for any other line.
std::optional<TimeLine> asWritten(std::string_view line)
{
    constexpr std::size_t kLength = 29; // "00:00:01,000 --> 00:00:02,000"
    // The scan passes over digits past the thousandths: such a line is not as written.
    if (line.size() < kLength || (line.size() > kLength && isDigit(line[kLength])) || line.substr(12, 5) != " --> ")
        return std::nullopt;
    const std::int32_t start = writtenTimeCode(line.data());
    const std::int32_t end = writtenTimeCode(line.data() + 17);
    if (start < 0 || end < 0)
        return std::nullopt;
    return TimeLine{Milliseconds(start), Milliseconds(end), true, kLength};
}

} // namespace

std::optional<TimeLine> readTimeLine(std::string_view line, bool *pastLimit)
{
    if (pastLimit)
        *pastLimit = false;
    if (auto written = asWritten(line))
        return written;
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
