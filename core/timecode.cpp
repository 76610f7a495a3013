/*
 * Reads and writes time codes and typed time fields. scanTimeCode is the single parser;
 * parseTimeCode wraps it for whole fields after a fixed-width fast path. writeTimeCode is the
 * single writer, wrapped by appendTimeCode and formatTimeCode, while ConvertMillisecondsToTime
 * writes rounded hundredths for labels. Parsed totals are built in 64 bits and checked against the
 * 32-bit range before they become Milliseconds.
 */
#include "core/timecode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vorka {

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Rounds toward minus infinity: floorDiv(-7, 10) gives -1 where / gives 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

const char *timeErrorString(TimeError error)
{
    switch (error) {
    case TimeError::MissingComma:
        return "the time has no comma before its milliseconds";
    case TimeError::Overflow:
        return "the time is too large (above 596 hours)";
    case TimeError::Unreadable:
        return "the text is not a time code";
    }
    // Reached only by a value outside the enumerators.
    return "unknown time error";
}

namespace {

// The hour, minute and second fields of a time code and its separators, written once for every
// writer here. hours are padded to two digits; fraction is appended as given.
void appendFields(std::string &out, std::int64_t hours, std::int64_t minutes, std::int64_t seconds, bool withHours)
{
    // Pads only 0 to 9. A negative value, which only the leading field of a negative time can hold
    // after flooring, is written with its sign and no pad.
    auto two = [&out](std::int64_t value) {
        if (value >= 0 && value < 10)
            out += '0';
        out += std::to_string(value);
    };
    if (withHours) {
        two(hours);
        out += ':';
    }
    two(minutes);
    out += ':';
    two(seconds);
    out += ',';
}

} // namespace

std::string ConvertMillisecondsToTime(Milliseconds time, bool includeHours)
{
    // Hundredths, a time ending in 5 ms rounded upward: floor(ms / 10 + 0.5) in whole numbers.
    std::int64_t h = floorDiv(time.count() + 5, 10);
    std::int64_t hours = 0;
    if (includeHours) {
        hours = floorDiv(h, 360000);
        h -= hours * 360000;
    }
    const std::int64_t minutes = floorDiv(h, 6000);
    h -= minutes * 6000;
    const std::int64_t seconds = floorDiv(h, 100);
    h -= seconds * 100;

    std::string text;
    appendFields(text, hours, minutes, seconds, includeHours);
    text += PadString(h, 2, 0, "0");
    text += '0';
    return text;
}

Milliseconds roundToMilliseconds(double milliseconds)
{
    // std::clamp passes NaN through and llround of NaN is unspecified, so NaN is caught first.
    if (std::isnan(milliseconds))
        return Milliseconds(0);
    // Clamping before llround keeps the value within long long; 1e20 ends as 2147483647.
    const double held = std::clamp(milliseconds, static_cast<double>(kInt32Min), static_cast<double>(kInt32Max));
    // llround takes halves away from zero whatever the rounding mode.
    return Milliseconds::clamped(std::llround(held));
}

Milliseconds secondsToMilliseconds(double seconds)
{
    return roundToMilliseconds(seconds * 1000.0);
}

TimeResult<Milliseconds> scanTimeCode(std::string_view text, std::size_t &at, TimeCodeSyntax syntax, bool *asWritten)
{
    const bool inLine = syntax == TimeCodeSyntax::TimeLine;
    std::size_t i = at;
    // Reads at most maxDigits digits and returns how many. Once value exceeds kInt32Max it stops
    // growing, so a long hour run stays within int64 and is reported as Overflow below.
    auto number = [&](std::size_t maxDigits, std::int64_t &value) {
        const std::size_t start = i;
        value = 0;
        while (i < text.size() && isDigit(text[i]) && i - start < maxDigits) {
            if (value <= kInt32Max)
                value = value * 10 + (text[i] - '0');
            ++i;
        }
        return i - start;
    };

    std::int64_t hours = 0, minutes = 0, seconds = 0, fraction = 0;
    // Outside a time line up to 64 digits are consumed, so a long hour run is read whole rather
    // than left as trailing text.
    const std::size_t hourDigits = number(inLine ? 9 : 64, hours);
    if (hourDigits == 0 || i >= text.size() || text[i] != ':')
        return unexpected(TimeError::Unreadable);
    ++i;
    const std::size_t minuteDigits = number(2, minutes);
    if (minuteDigits == 0 || i >= text.size() || text[i] != ':')
        return unexpected(TimeError::Unreadable);
    ++i;
    const std::size_t secondDigits = number(2, seconds);
    if (secondDigits == 0)
        return unexpected(TimeError::Unreadable);
    std::size_t fractionDigits = 0;
    char separator = 0;
    // A time line may stop after the seconds, or before a separator with no digit after it, giving
    // 0 ms; a cell must have the separator.
    const bool hasSeparator = i < text.size() && (text[i] == ',' || text[i] == '.' || (inLine && text[i] == ':'));
    if (hasSeparator && (!inLine || (i + 1 < text.size() && isDigit(text[i + 1])))) {
        separator = text[i++];
        fractionDigits = number(3, fraction);
        if (fractionDigits == 0)
            return unexpected(TimeError::Unreadable);
        // Fraction digits scale to thousandths: ,5 is 500 ms and ,05 is 50 ms.
        for (std::size_t digits = fractionDigits; digits < 3; ++digits)
            fraction *= 10;
        // In a time line, digits past the thousandths carry nothing we keep.
        while (inLine && i < text.size() && isDigit(text[i]))
            ++i;
    } else if (!inLine) {
        return unexpected(TimeError::MissingComma);
    }

    // Past this check hours is at most kInt32Max, so the products below fit in int64 before the
    // total is compared.
    if (hours > kInt32Max)
        return unexpected(TimeError::Overflow);
    const std::int64_t total = hours * 3600000 + minutes * 60000 + seconds * 1000 + fraction;
    if (total > kInt32Max)
        return unexpected(TimeError::Overflow);
    if (asWritten) {
        // As formatTimeCode writes it: two hour digits, or more without a leading zero, two-digit
        // minutes and seconds below 60, a comma and three millisecond digits.
        *asWritten = (hourDigits == 2 || (hourDigits > 2 && text[at] != '0')) && minuteDigits == 2 && minutes < 60 &&
                     secondDigits == 2 && seconds < 60 && separator == ',' && fractionDigits == 3 &&
                     i - at == hourDigits + 10;
    }
    // at moves only on success; on failure the caller keeps its position.
    at = i;
    return Milliseconds::clamped(total);
}

TimeResult<Milliseconds> parseTimeCode(std::string_view text)
{
    // Nearly every cell holds the stored form HH:MM:SS,mmm; read it without the general walk.
    if (text.size() == 12) {
        const char *p = text.data();
        // Minutes and seconds are not checked against 60, as in scanTimeCode.
        if (isDigit(p[0]) && isDigit(p[1]) && p[2] == ':' && isDigit(p[3]) && isDigit(p[4]) && p[5] == ':' && isDigit(p[6]) &&
            isDigit(p[7]) && (p[8] == ',' || p[8] == '.') && isDigit(p[9]) && isDigit(p[10]) && isDigit(p[11])) {
            auto two = [&](int at) { return (p[at] - '0') * 10 + (p[at + 1] - '0'); };
            // At most 99:59:59,999: always in range.
            return Milliseconds(two(0) * 3600000 + two(3) * 60000 + two(6) * 1000 + (p[9] - '0') * 100 + two(10));
        }
    }
    std::size_t end = text.size();
    std::size_t at = 0;
    while (at < end && isBlank(text[at]))
        ++at;
    while (end > at && isBlank(text[end - 1]))
        --end;
    // Only the tail is cut; leading blanks are passed by starting at past them, so at stays an
    // index into text.
    const std::string_view trimmed = text.substr(0, end);
    const auto time = scanTimeCode(trimmed, at, TimeCodeSyntax::Cell);
    // Anything left before the trimmed end makes the whole text unreadable, e.g. "1:02:03,4x".
    if (time && at != end)
        return unexpected(TimeError::Unreadable);
    return time;
}

char *writeTimeCode(char *out, Milliseconds time)
{
    // The writer formats two times for every subtitle of a file: plain 32-bit arithmetic and the
    // digits in pairs, no padded pieces joined. At most 596 hours, so three hour digits at most.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    // Copies the two characters at offset 2 × value, so value must be below 100, which every
    // caller's value is.
    auto pair = [&out](std::uint32_t value) {
        std::memcpy(out, kPairs + 2 * value, 2);
        out += 2;
    };
    std::uint32_t rest = time.count() > 0 ? static_cast<std::uint32_t>(time.count()) : 0;
    const std::uint32_t hours = rest / 3600000;
    rest -= hours * 3600000;
    const std::uint32_t minutes = rest / 60000;
    rest -= minutes * 60000;
    const std::uint32_t seconds = rest / 1000;
    rest -= seconds * 1000;
    // Example: 3723004 ms gives 01:02:03,004. From 100 hours a third hour digit comes first, and
    // the 596-hour limit keeps it to one digit.
    if (hours >= 100)
        *out++ = static_cast<char>('0' + hours / 100);
    pair(hours % 100);
    *out++ = ':';
    pair(minutes);
    *out++ = ':';
    pair(seconds);
    *out++ = ',';
    *out++ = static_cast<char>('0' + rest / 100);
    pair(rest % 100);
    return out;
}

void appendTimeCode(std::string &out, Milliseconds time)
{
    // kLongestTimeCode bytes hold every time writeTimeCode can produce, and its returned end gives
    // the length.
    char buffer[kLongestTimeCode];
    out.append(buffer, static_cast<std::size_t>(writeTimeCode(buffer, time) - buffer));
}

std::string formatTimeCode(Milliseconds time)
{
    std::string text;
    text.reserve(12);
    appendTimeCode(text, time);
    return text;
}

int parseTimeField(std::string_view text, TimeFieldRule rule)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // The fields take digits only; anything else a program wrote counts as out of range.
    std::int64_t value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return 0;
        // The check after each digit enforces the maximum and also keeps value from overflowing:
        // "60" in a field with maximum 59 gives 0, " 07 " gives 7.
        value = value * 10 + (c - '0');
        if (value > rule.maximum)
            return 0;
    }
    return static_cast<int>(value);
}

std::string formatTimeField(int value, TimeFieldRule rule)
{
    return PadString(value, rule.width, 0, "0");
}

// A field that is out of range reads as 0, so the total is at most 86399999; the fields 1, 2, 3, 4
// give 3723004.
Milliseconds offsetFromFields(const std::array<std::string, 4> &fields)
{
    // At most 23:59:59,999, well inside the range.
    return Milliseconds(static_cast<Milliseconds::rep>(std::int64_t{parseTimeField(fields[0], kOffsetFields[0])} * 3'600'000 +
                                                       std::int64_t{parseTimeField(fields[1], kOffsetFields[1])} * 60'000 +
                                                       std::int64_t{parseTimeField(fields[2], kOffsetFields[2])} * 1000 +
                                                       parseTimeField(fields[3], kOffsetFields[3])));
}

} // namespace vorka
