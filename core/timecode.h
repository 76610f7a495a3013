#pragma once

#include <array>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "core/numbertext.h"

namespace vorka {

// A time or a duration in whole milliseconds. Subtitle times are 32-bit, so the largest is
// 596:31:23,647; a count that does not fit can only come in through checked(), never by a silent
// wrap. Arithmetic is done on count() (64-bit, so the sum or difference of two never overflows)
// and the result brought back through checked().
class Milliseconds {
public:
    using rep = std::int32_t;
    static constexpr std::int64_t kMaxCount = std::numeric_limits<rep>::max();
    static constexpr std::int64_t kMinCount = std::numeric_limits<rep>::min();

    constexpr Milliseconds() = default;
    constexpr explicit Milliseconds(rep count) : m_count(count) {}
    // Wider counts must go through checked() or clamped().
    template <std::integral T>
        requires(sizeof(T) > sizeof(rep) || (std::unsigned_integral<T> && sizeof(T) == sizeof(rep)))
    Milliseconds(T) = delete;

    static constexpr std::optional<Milliseconds> checked(std::int64_t count)
    {
        if (count < kMinCount || count > kMaxCount)
            return std::nullopt;
        return Milliseconds(static_cast<rep>(count));
    }
    static constexpr Milliseconds clamped(std::int64_t count)
    {
        return Milliseconds(static_cast<rep>(count < kMinCount ? kMinCount : count > kMaxCount ? kMaxCount : count));
    }
    static constexpr Milliseconds max() { return Milliseconds(static_cast<rep>(kMaxCount)); }

    constexpr std::int64_t count() const { return m_count; }

    friend constexpr bool operator==(Milliseconds, Milliseconds) = default;
    friend constexpr auto operator<=>(Milliseconds, Milliseconds) = default;

private:
    rep m_count = 0;
};

// Every count a subtitle time can have.
constexpr bool fitsTimeRange(std::int64_t count)
{
    return count >= Milliseconds::kMinCount && count <= Milliseconds::kMaxCount;
}

enum class TimeError {
    MissingComma, // a time code without the comma before its milliseconds
    Overflow,     // the time does not fit the 32-bit millisecond range (above 596 hours)
    Unreadable,   // the text is not a time code at all
};

const char *timeErrorString(TimeError error);

template <typename T>
using TimeResult = Expected<T, TimeError>;

// ---- The time code HH:MM:SS,mmm (table cells, files, labels)

// Where a time code is read: a whole field (a table cell, an option), where the milliseconds
// need their "," or "."; or a .srt time line, where ":" may also stand before them, they may be
// missing, and digits past the thousandths are passed over.
enum class TimeCodeSyntax { Cell, TimeLine };

// The time code that starts at text[at]: any number of hour digits (nine at most in a time line),
// one or two digits of minutes and seconds, and the milliseconds as a fraction of a second (up to
// three digits). On success at moves past it; asWritten, when given, says whether it stands
// exactly as formatTimeCode() writes it. The one scanner of time codes.
TimeResult<Milliseconds> scanTimeCode(std::string_view text, std::size_t &at, TimeCodeSyntax syntax,
                                      bool *asWritten = nullptr);

// Reads a whole time code: any number of hour digits, one or two digits of minutes and seconds,
// "," or "." and the milliseconds (up to three digits, read as a fraction of a second).
// Surrounding blanks are allowed; nothing else may follow.
TimeResult<Milliseconds> parseTimeCode(std::string_view text);

// A time as HH:MM:SS,mmm to the millisecond, at least two hour digits (three from 100 hours on);
// a negative time is written as 00:00:00,000. The one writer of time codes.
std::string formatTimeCode(Milliseconds time);
// The same, appended to out without temporaries (the writer formats millions of them).
void appendTimeCode(std::string &out, Milliseconds time);
// The longest time code formatTimeCode writes: 596:31:23,647.
inline constexpr std::size_t kLongestTimeCode = 13;
// The same written at out, which has room for kLongestTimeCode characters; returns its end.
char *writeTimeCode(char *out, Milliseconds time);

// Time code of a time rounded to hundredths (5 ms upward), as the time labels under the video
// show it; hours grow past two digits from 100 hours on and take the floor for negative times.
// Without hours, the minutes take them in. Never used to store a time.
std::string ConvertMillisecondsToTime(Milliseconds time, bool includeHours = true);

// ---- A computed number as a time

// The nearest whole millisecond, halves away from zero, held to the range of a time (not a
// number gives 0). The one way a number computed in floating point becomes a time.
Milliseconds roundToMilliseconds(double milliseconds);
// The same for a number of seconds (a player's position, a duration typed in seconds).
Milliseconds secondsToMilliseconds(double seconds);

// ---- The fields a person types a time into: hours, minutes, seconds, milliseconds

struct TimeFieldRule {
    int maximum;
    int width;
};
inline constexpr std::array<TimeFieldRule, 4> kOffsetFields{{{23, 2}, {59, 2}, {59, 2}, {999, 3}}};

// The value of one field as it counts once the field is left: its digits (surrounding blanks
// allowed), 0 when empty, above the field's maximum or holding anything but digits. The one
// reader of a typed time field.
int parseTimeField(std::string_view text, TimeFieldRule rule);
// The text a field shows for value: at least the field's width, with leading zeros ("05",
// "007"). The one writer of a time field.
std::string formatTimeField(int value, TimeFieldRule rule);

// H x 3 600 000 + M x 60 000 + S x 1000 + mS of the four offset fields' texts.
Milliseconds offsetFromFields(const std::array<std::string, 4> &fields);

} // namespace vorka
