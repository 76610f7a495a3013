#include "core/readingspeed.h"

#include <algorithm>
#include <cstdio>

namespace vorka {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Length of the formatting tag that starts at text[at], 0 when none does. A tag is an HTML-like
// <name ...> or </name> or an override block {\...}, closed on the same line; "a < b" is text.
std::size_t tagLength(std::string_view text, std::size_t at)
{
    const char open = text[at];
    std::size_t first = at + 1;
    char close = 0;
    if (open == '<') {
        if (first < text.size() && text[first] == '/')
            ++first;
        if (first >= text.size() || !isLetter(text[first]))
            return 0;
        close = '>';
    } else if (open == '{') {
        if (first >= text.size() || text[first] != '\\')
            return 0;
        close = '}';
    } else {
        return 0;
    }
    for (std::size_t k = first; k < text.size(); ++k) {
        const char c = text[k];
        if (c == close)
            return k - at + 1;
        if (c == '\r' || c == '\n' || c == open)
            return 0;
    }
    return 0;
}

} // namespace

std::int64_t readableCharacters(std::string_view text)
{
    std::int64_t count = 0;
    for (std::size_t k = 0; k < text.size();) {
        if (const std::size_t tag = tagLength(text, k)) {
            k += tag;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[k]);
        // UTF-8 continuation bytes belong to the character before them.
        count += c != '\r' && c != '\n' && (c & 0xC0) != 0x80;
        ++k;
    }
    return count;
}

TextMeasure measureText(std::string_view text)
{
    TextMeasure measure;
    if (text.empty())
        return measure;
    measure.lines = 1;
    std::int64_t line = 0;
    for (std::size_t k = 0; k < text.size();) {
        if (const std::size_t tag = tagLength(text, k)) {
            k += tag;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[k]);
        if (c == '\r' || c == '\n') {
            // CR LF is one break; a lone CR or LF is one too.
            k += c == '\r' && k + 1 < text.size() && text[k + 1] == '\n' ? 2 : 1;
            measure.longestLine = std::max(measure.longestLine, line);
            line = 0;
            ++measure.lines;
            continue;
        }
        line += (c & 0xC0) != 0x80;
        measure.characters += (c & 0xC0) != 0x80;
        ++k;
    }
    measure.longestLine = std::max(measure.longestLine, line);
    return measure;
}

std::string formatSeconds(std::int64_t milliseconds)
{
    const bool negative = milliseconds < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(milliseconds)
                                             : static_cast<std::uint64_t>(milliseconds);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%03llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 1000), static_cast<unsigned long long>(magnitude % 1000));
    return text;
}

std::string formatCharactersPerSecond(std::int64_t characters, std::int64_t shownMs)
{
    if (shownMs <= 0)
        return {};
    // Tenths of a character a second, rounded half up in whole numbers.
    const std::int64_t tenths = (characters * 20000 / shownMs + 1) / 2;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace vorka
