/*
 * Writes a millisecond time into a cell as hours:mm:ss,mmm. It rounds to hundredths, so the fast
 * path always ends the text in 0, and it hands times that round below zero to the general
 * converter.
 */
#include "timing/timecodetext.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace vorka {

namespace {

// Rounds toward minus infinity, unlike plain division: floorDiv(-7, 10) is -1 where -7 / 10 is 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --q;
    return q;
}

void putTwoDigits(char *at, std::int64_t value)
{
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

} // namespace

void setTimeCode(std::string &cell, Milliseconds time)
{
    // Hundredths, a time ending in 5 ms rounded upward: floor(ms / 10 + 0.5) in whole numbers.
    std::int64_t h = floorDiv(time.count() + 5, 10);
    const std::int64_t hours = floorDiv(h, 360000);
    // A time that rounds below zero takes the general path: -6 ms gives h = floorDiv(-1, 10) = -1,
    // and so hours -1.
    if (hours < 0) {
        cell = ConvertMillisecondsToTime(time, true);
        return;
    }
    h -= hours * 360000;
    const std::int64_t minutes = h / 6000;
    h -= minutes * 6000;
    const std::int64_t seconds = h / 100;
    h -= seconds * 100;

    // At least two hour digits, more from 100 hours on.
    char hourDigits[20];
    char *hourEnd = std::to_chars(hourDigits, hourDigits + sizeof hourDigits, hours).ptr;
    const std::size_t hourWidth = static_cast<std::size_t>(hourEnd - hourDigits);
    const std::size_t width = hourWidth < 2 ? 2 : hourWidth;

    // The hour digits plus ":mm:ss,hhh" fill the cell. 3723456 ms gives h = 372346: 1 hour, 2
    // minutes, 3 seconds and 46 hundredths, so the text is 01:02:03,460.
    cell.resize(width + 10);
    char *text = cell.data();
    if (hourWidth < 2)
        *text++ = '0';
    std::memcpy(text, hourDigits, hourWidth);
    text += hourWidth;
    text[0] = ':';
    putTwoDigits(text + 1, minutes);
    text[3] = ':';
    putTwoDigits(text + 4, seconds);
    text[6] = ',';
    putTwoDigits(text + 7, h);
    text[9] = '0';
}

} // namespace vorka
