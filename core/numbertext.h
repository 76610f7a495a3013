#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorka {

// The number at the start of a text, as the classic BASIC Val() reads it: blanks skipped,
// optional sign, digits, optional "." fraction and exponent, "&H"/"&O" prefixes; 0 when there
// is no number. A comma is not a decimal point.
double numericValue(std::string_view text);

// Whole number rounded to nearest, halves to even.
std::int64_t roundHalfEven(double value);

// The decimal text of value, padded with fill to width on the left (side 0) or the right.
std::string PadString(std::int64_t value, int width, int side, std::string_view fill);

} // namespace vorka
