/*
 * UTF-8 helpers for the readers: encoding a code point, checking the one sequence at the start of
 * a text, and turning single bytes into characters through windows-1252 or the kept-byte range.
 * Utf8Validator holds the pending continuation count and the bounds of the next byte between feed
 * calls, so a sequence cut between pieces is judged as if whole. utf8SequenceLength and
 * firstCharacter feed it exactly one sequence.
 */
#include "core/utf8.h"

#include <cstdint>

namespace vorka {

void appendUtf8(std::string &out, char32_t code)
{
    // Each branch takes the code points that fit its byte count; 0xE9 takes the second, giving
    // 0xC3 0xA9.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // The kept byte 0x81, U+10FE81, comes out as F4 8F BA 81, which the F4 bound below still
        // accepts.
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t utf8SequenceLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto c = static_cast<unsigned char>(text[0]);
    // The lead byte alone gives the length; 0xC0, 0xC1 and 0xF5 and above give 0, as they only
    // start overlong or out-of-range sequences.
    const std::size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length == 0 || text.size() < length)
        return 0;
    Utf8Validator validator;
    return validator.feed(text.substr(0, length)) && validator.finish() ? length : 0;
}

std::string windows1252Character(unsigned char byte)
{
    // 0x80 to 0x9F; the rest of the upper half is Latin-1, whose bytes equal their code points.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
    };
    std::string out;
    // Only 0x80..0x9F go through the table; every other byte is its own code point.
    appendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte);
    return out;
}

bool Utf8Validator::feed(std::string_view data)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.data());
    const auto *end = p + data.size();
    while (p < end) {
        if (m_pending == 0) {
            // Plain ASCII runs are by far the most common; take them eight bytes at a time.
            while (end - p >= 8) {
                std::uint64_t word;
                __builtin_memcpy(&word, p, 8);
                if (word & 0x8080808080808080ULL)
                    break;
                p += 8;
            }
            if (p == end)
                break;
            const unsigned c = *p++;
            if (c < 0x80)
                continue;
            // Reset first, then narrowed for the first continuation byte only: after E0 and F0
            // against overlongs, after ED against surrogates, after F4 against values past
            // U+10FFFF.
            m_lowest = 0x80;
            m_highest = 0xBF;
            if (c >= 0xC2 && c <= 0xDF) {
                m_pending = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                m_pending = 2;
                if (c == 0xE0)
                    m_lowest = 0xA0;
                else if (c == 0xED)
                    m_highest = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                m_pending = 3;
                if (c == 0xF0)
                    m_lowest = 0x90;
                else if (c == 0xF4)
                    m_highest = 0x8F;
            } else {
                return false;
            }
        } else {
            const unsigned c = *p++;
            if (c < m_lowest || c > m_highest)
                return false;
            m_lowest = 0x80;
            m_highest = 0xBF;
            // A sequence is counted when its last byte arrives, even in a later feed.
            if (--m_pending == 0)
                ++m_sequences;
        }
    }
    return true;
}

std::string_view firstCharacter(std::string_view text)
{
    const std::size_t length = utf8SequenceLength(text);
    // An invalid byte still yields one byte, so a caller stepping by it always moves on.
    return text.substr(0, length == 0 ? 1 : length);
}

std::string keptByteCharacter(unsigned char byte)
{
    std::string out;
    appendUtf8(out, kKeptByteBase + byte);
    return out;
}

} // namespace vorka
