#include "core/readingspeed.h"

#include <algorithm>
#include <cstring>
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

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Whether any of the eight bytes of word is byte.
bool hasByte(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t zeroWhereEqual = word ^ (kEveryByte * byte);
    return ((zeroWhereEqual - kEveryByte) & ~zeroWhereEqual & kHighBits) != 0;
}

// How many of the eight bytes of word continue a UTF-8 character (10xxxxxx).
int continuationBytes(std::uint64_t word)
{
    const std::uint64_t ones = (word & ~(word << 1) & kHighBits) >> 7;
    // Summed into the top byte: at most 8, so no byte carries into the next.
    return static_cast<int>((ones * kEveryByte) >> 56);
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
    const std::size_t size = text.size();
    for (std::size_t k = 0; k < size;) {
        // Eight bytes at a time while none of them opens a tag or breaks the line.
        if (k + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + k, sizeof word);
            if (!hasByte(word, '<') && !hasByte(word, '{') && !hasByte(word, '\r') && !hasByte(word, '\n')) {
                line += 8 - continuationBytes(word);
                k += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[k]);
        // Most bytes are plain text: only these four need a second look.
        if (c == '<' || c == '{') {
            if (const std::size_t tag = tagLength(text, k)) {
                k += tag;
                continue;
            }
        } else if (c == '\r' || c == '\n') {
            // CR LF is one break; a lone CR or LF is one too.
            k += c == '\r' && k + 1 < size && text[k + 1] == '\n' ? 2 : 1;
            measure.characters += line;
            measure.longestLine = std::max(measure.longestLine, line);
            line = 0;
            ++measure.lines;
            continue;
        }
        // UTF-8 continuation bytes belong to the character before them.
        line += (c & 0xC0) != 0x80;
        ++k;
    }
    measure.characters += line;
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
