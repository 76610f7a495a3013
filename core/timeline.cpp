#include "core/timeline.h"

#include <cstdint>
#include <string>

namespace vorka {

namespace {

constexpr std::int64_t kMaxMilliseconds = 0x7FFFFFFF;

bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::int64_t number(const char *p, std::size_t digits)
{
    std::int64_t value = 0;
    for (std::size_t k = 0; k < digits; ++k)
        value = value * 10 + (p[k] - '0');
    return value;
}

// A time code exactly as the program writes it (HH:MM:SS,mmm, three hour digits from 100 hours
// on) at the start of text: its milliseconds and length. Length 0 when there is none.
std::size_t storedTime(std::string_view text, std::int64_t &milliseconds)
{
    std::size_t hours = 0;
    while (hours < text.size() && isDigit(text[hours]))
        ++hours;
    if (hours < 2 || hours > 3 || text.size() < hours + 10 || (hours == 3 && text[0] == '0'))
        return 0;
    const char *p = text.data() + hours;
    if (!(p[0] == ':' && p[1] >= '0' && p[1] <= '5' && isDigit(p[2]) && p[3] == ':' && p[4] >= '0' && p[4] <= '5' &&
          isDigit(p[5]) && p[6] == ',' && isDigit(p[7]) && isDigit(p[8]) && isDigit(p[9])))
        return 0;
    milliseconds = number(text.data(), hours) * 3600000 + number(p + 1, 2) * 60000 + number(p + 4, 2) * 1000 + number(p + 7, 3);
    return milliseconds > kMaxMilliseconds ? 0 : hours + 10;
}

// One time as it may stand in a time line: hours of any length, one or two digits of minutes and
// seconds, and milliseconds after ",", "." or ":" (missing ones count as zero).
std::optional<std::int64_t> scanTime(std::string_view line, std::size_t &i)
{
    auto digits = [&](std::size_t maxDigits, std::int64_t &value) {
        const std::size_t start = i;
        value = 0;
        while (i < line.size() && isDigit(line[i]) && i - start < maxDigits) {
            value = value * 10 + (line[i] - '0');
            ++i;
        }
        return i > start;
    };
    std::int64_t hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (!digits(9, hours) || i >= line.size() || line[i] != ':')
        return std::nullopt;
    ++i;
    if (!digits(2, minutes) || i >= line.size() || line[i] != ':')
        return std::nullopt;
    ++i;
    if (!digits(2, seconds))
        return std::nullopt;
    if (i + 1 < line.size() && (line[i] == ',' || line[i] == '.' || line[i] == ':') && isDigit(line[i + 1])) {
        ++i;
        const std::size_t start = i;
        digits(3, fraction);
        for (std::size_t n = i - start; n < 3; ++n)
            fraction *= 10;
        while (i < line.size() && isDigit(line[i]))
            ++i; // digits past the thousandths carry nothing we keep
    }
    const std::int64_t total = hours * 3600000 + minutes * 60000 + seconds * 1000 + fraction;
    if (total > kMaxMilliseconds)
        return std::nullopt;
    return total;
}

} // namespace

std::optional<TimeLine> readTimeLine(std::string_view line)
{
    // Nearly every line comes as the program writes it; take that without the general scan.
    std::int64_t start = 0;
    std::int64_t end = 0;
    if (const std::size_t startLength = storedTime(line, start); startLength > 0 && line.substr(startLength, 5) == " --> ") {
        if (storedTime(line.substr(startLength + 5), end) > 0)
            return TimeLine{Milliseconds{start}, Milliseconds{end}, true};
    }

    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    const auto scannedStart = scanTime(line, i);
    if (!scannedStart)
        return std::nullopt;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    if (line.substr(i, 3) != "-->")
        return std::nullopt;
    i += 3;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    const auto scannedEnd = scanTime(line, i);
    if (!scannedEnd)
        return std::nullopt;
    TimeLine timeLine{Milliseconds{*scannedStart}, Milliseconds{*scannedEnd}, false};
    // Hours of three or more digits are as regular as two; only a line that reads differently from
    // how we store it counts as repaired.
    const std::string stored = formatTimeCode(timeLine.start) + " --> " + formatTimeCode(timeLine.end);
    timeLine.standard = line.substr(0, stored.size()) == stored;
    return timeLine;
}

} // namespace vorka
