#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorka {

// How fast a subtitle asks to be read: the characters a viewer reads over the time it is shown.

// The characters of a text a viewer reads: each UTF-8 character once, without line breaks and
// without formatting tags (<i>, </font>, {\an8}).
std::int64_t readableCharacters(std::string_view text);

// How a text's lines measure, each counted as readableCharacters() counts.
struct TextMeasure {
    std::int64_t characters = 0;  // all lines together
    std::int64_t longestLine = 0; // characters of the longest line
    int lines = 0;                // lines, blank ones included; 0 for an empty text

    bool operator==(const TextMeasure &) const = default;
};

TextMeasure measureText(std::string_view text);

// "2.500": milliseconds as seconds with three decimals, "-0.250" below zero.
std::string formatSeconds(std::int64_t milliseconds);

// Characters per second with one decimal, rounded half up ("17.5"); "" for no time shown.
std::string formatCharactersPerSecond(std::int64_t characters, std::int64_t shownMs);

} // namespace vorka
