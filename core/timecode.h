#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace vorka {

// All time arithmetic is done in whole milliseconds.
using Milliseconds = std::chrono::milliseconds;

enum class TimeError {
    MissingComma, // a time code without the comma before its milliseconds
    Overflow,     // the time does not fit the 32-bit millisecond range (above 596 hours)
    Unreadable,   // the text is not a time code at all
};

const char *timeErrorString(TimeError error);

template <typename T>
using TimeResult = Expected<T, TimeError>;

// The number at the start of a text, as the classic BASIC Val() reads it: blanks skipped,
// optional sign, digits, optional "." fraction and exponent, "&H"/"&O" prefixes; 0 when there
// is no number. A comma is not a decimal point.
double numericValue(std::string_view text);

// Whole number rounded to nearest, halves to even.
std::int64_t roundHalfEven(double value);

// The decimal text of value, padded with fill to width on the left (side 0) or the right.
std::string PadString(std::int64_t value, int width, int side, std::string_view fill);

// Time code HH:MM:SS,mmm of a time, rounded to hundredths (5 ms upward); hours grow past two
// digits from 100 hours on and take the floor for negative times.
std::string ConvertMillisecondsToTime(Milliseconds time, bool includeHours = true);

// The legacy field walker: fields split at ':', each worth its numeric value; the fourth field is
// hundredths and an absent field counts -1. Kept exact because the player-time texts rely on it.
TimeResult<Milliseconds> ConvertTimeToMilliseconds(std::string_view timeString, bool includeHours = true);

// Time code to milliseconds as a decimal text ("61050").
TimeResult<std::string> KonvG2Msec(std::string_view gridTime);
// Time code to player time as text with a decimal comma and three decimals ("61,050", ",500").
TimeResult<std::string> KonvG2PTime(std::string_view gridTime);
// Player time as text ("61,05") to milliseconds as a decimal text ("61050").
std::string KonvP2Msec(std::string_view playerTime);
// The same milliseconds as a number, for callers that compute with them.
Milliseconds playerTimeMilliseconds(std::string_view playerTime);
// Player time as text to a time code (at hundredths).
std::string KonvP2GTime(std::string_view playerTime);

// Reads a whole time code: any number of hour digits, one or two digits of minutes and seconds,
// "," or "." and the milliseconds (up to three digits, read as a fraction of a second).
// Surrounding blanks are allowed. This is the one reader every operation uses for table cells.
TimeResult<Milliseconds> parseTimeCode(std::string_view text);

// A non-negative time as HH:MM:SS,mmm to the millisecond (at least two hour digits), without the
// rounding to hundredths that ConvertMillisecondsToTime applies.
std::string formatTimeCode(Milliseconds time);

// Player time (seconds) as the text callers pass around: decimal comma, three decimals.
std::string playerTimeText(double seconds);
// Player time text ("61,05" or "61.05") back to seconds.
double playerTimeSeconds(std::string_view text);

} // namespace vorka
