#include "core/linesplitter.h"

#include <cstdint>
#include <cstring>

namespace vorka {

void LineSplitter::feed(std::string_view data)
{
    const char *p = data.data();
    const std::size_t n = data.size();
    std::size_t i = 0;
    if (m_skipLineFeed && n > 0) {
        if (p[0] == '\n') {
            i = 1;
            ++m_ends.crLf;
        } else {
            ++m_ends.cr;
        }
        m_skipLineFeed = false;
    }
    std::size_t lineStart = i;
    for (; i < n; ++i) {
        // Skip eight bytes at a time while none of them is below 0x0E (no CR, no LF).
        while (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (((word - 0x0E0E0E0E0E0E0E0EULL) & ~word & 0x8080808080808080ULL) != 0)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const char c = p[i];
        if (c != '\n' && c != '\r')
            continue;
        emit(std::string_view(p + lineStart, i - lineStart));
        if (c == '\r') {
            if (i + 1 < n) {
                if (p[i + 1] == '\n') {
                    ++i;
                    ++m_ends.crLf;
                } else {
                    ++m_ends.cr;
                }
            } else {
                m_skipLineFeed = true;
            }
        } else {
            ++m_ends.lf;
        }
        lineStart = i + 1;
    }
    m_carry.append(p + lineStart, n - lineStart);
    m_hasCarry = m_hasCarry || lineStart < n;
}

void LineSplitter::finish()
{
    if (m_skipLineFeed) {
        ++m_ends.cr;
        m_skipLineFeed = false;
    }
    if (m_hasCarry)
        m_sink->line(m_carry);
    m_carry.clear();
    m_hasCarry = false;
}

void LineSplitter::emit(std::string_view segment)
{
    if (m_hasCarry) {
        m_carry.append(segment);
        m_sink->line(m_carry);
        m_carry.clear();
        m_hasCarry = false;
        return;
    }
    m_sink->line(segment);
}

} // namespace vorka
