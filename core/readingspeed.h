#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorka {

// How fast a subtitle asks to be read: the characters a viewer reads over the time it is shown.

// Subtitles read faster than this many characters a second are too fast for most viewers.
constexpr std::int64_t kFastestComfortableCps = 20;

// The characters of a text a viewer reads: each UTF-8 character once, without line breaks and
// without formatting tags (<i>, </font>, {\an8}).
std::int64_t readableCharacters(std::string_view text);

// True when characters shown for shownMs milliseconds read faster than kFastestComfortableCps;
// text shown for no time at all cannot be read, so any character makes it too fast.
bool readsTooFast(std::int64_t characters, std::int64_t shownMs);

// "2.500": milliseconds as seconds with three decimals, "-0.250" below zero.
std::string formatSeconds(std::int64_t milliseconds);

// Characters per second with one decimal, rounded half up ("17.5"); "" for no time shown.
std::string formatCharactersPerSecond(std::int64_t characters, std::int64_t shownMs);

} // namespace vorka
