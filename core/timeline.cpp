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

// The time code at line[at] as the writer writes it ("01:02:03,456": two hour digits, or three
// without a leading zero, minutes and seconds below 60), moving at past it; -1 for anything else,
// a time past the largest included.
std::int64_t writtenTimeCode(std::string_view line, std::size_t &at)
{
    const char *p = line.data() + at;
    const std::size_t left = line.size() - at;
    const std::size_t hourDigits = left > 2 && isDigit(p[2]) ? 3 : 2;
    if (left < hourDigits + 10 || (hourDigits == 3 && p[0] == '0'))
        return -1;
    std::int64_t hours = 0;
    for (std::size_t k = 0; k < hourDigits; ++k) {
        if (!isDigit(p[k]))
            return -1;
        hours = hours * 10 + (p[k] - '0');
    }
    const char *q = p + hourDigits; // ":MM:SS,mmm"
    for (const int k : {1, 2, 4, 5, 7, 8, 9}) {
        if (!isDigit(q[k]))
            return -1;
    }
    if (q[0] != ':' || q[3] != ':' || q[6] != ',')
        return -1;
    auto two = [q](int k) { return (q[k] - '0') * 10 + (q[k + 1] - '0'); };
    const int minutes = two(1);
    const int seconds = two(4);
    if (minutes > 59 || seconds > 59)
        return -1;
    const std::int64_t total = hours * 3600000 + minutes * 60000 + seconds * 1000 + (q[7] - '0') * 100 + two(8);
    if (total > Milliseconds::kMaxCount)
        return -1;
    at += hourDigits + 10;
    return total;
}

// Nearly every time line of a file reads exactly as the writer writes it, which is told and read
// here without the general scan; nothing for any other line.
std::optional<TimeLine> asWritten(std::string_view line)
{
    constexpr std::string_view kArrow = " --> ";
    std::size_t at = 0;
    const std::int64_t start = writtenTimeCode(line, at);
    if (start < 0 || line.substr(at, kArrow.size()) != kArrow)
        return std::nullopt;
    at += kArrow.size();
    const std::int64_t end = writtenTimeCode(line, at);
    // The scan passes over digits past the thousandths: such a line is not as written.
    if (end < 0 || (at < line.size() && isDigit(line[at])))
        return std::nullopt;
    return TimeLine{Milliseconds(static_cast<Milliseconds::rep>(start)), Milliseconds(static_cast<Milliseconds::rep>(end)), true, at};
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
