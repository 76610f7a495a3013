#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vorka {

// Where the first CR or LF of text stands at or after from; npos when there is none. The reader
// and the writer ask this of every line of a file, so it looks at eight bytes at a time: a word
// with no byte below 0x0E is passed over whole, and in one with such bytes only those are tested.
inline std::size_t findLineBreak(std::string_view text, std::size_t from = 0)
{
    const char *p = text.data();
    const std::size_t n = text.size();
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            // The high bit of every byte below 0x0E; a borrow may mark bytes above the first
            // such byte too, which the test of each marked byte passes over.
            std::uint64_t low = (word - 0x0E0E0E0E0E0E0E0EULL) & ~word & 0x8080808080808080ULL;
            while (low != 0) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(low) >> 3);
                if (p[at] == '\n' || p[at] == '\r')
                    return at;
                low &= low - 1;
            }
        }
    }
    for (; i < n; ++i) {
        if (p[i] == '\n' || p[i] == '\r')
            return i;
    }
    return std::string_view::npos;
}

} // namespace vorka
