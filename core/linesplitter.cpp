/*
 * Splits text that arrives in pieces into lines, keeping state between feed calls. m_carry holds a
 * line cut off at the end of a piece. m_skipLineFeed marks a CR that ended a piece until the next
 * piece shows whether a LF follows it. feed hands each complete line to the sink and counts its
 * ending. finish emits the last line if it has no ending, and counts a pending CR.
 */
#include "core/linesplitter.h"

#include "core/linebreak.h"

namespace vorka {

void LineSplitter::feed(std::string_view data)
{
    const char *p = data.data();
    const std::size_t n = data.size();
    std::size_t i = 0;
    // A pending CR followed by a LF first in this piece makes one CR LF, and that LF is skipped.
    // Anything else makes the CR a lone CR. An empty piece leaves the CR pending.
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
    for (std::size_t at = findLineBreak(data, i); at != std::string_view::npos; at = findLineBreak(data, lineStart)) {
        emit(std::string_view(p + lineStart, at - lineStart));
        if (p[at] == '\r') {
            if (at + 1 < n) {
                if (p[at + 1] == '\n') {
                    ++at;
                    ++m_ends.crLf;
                } else {
                    ++m_ends.cr;
                }
            } else {
                // The line before the CR has already been emitted; only its ending waits for the
                // next piece.
                m_skipLineFeed = true;
            }
        } else {
            ++m_ends.lf;
        }
        lineStart = at + 1;
    }
    m_carry.append(p + lineStart, n - lineStart);
    // Set only when bytes were carried, so a piece that ends right after a line ending leaves
    // finish no empty line to emit.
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

void LineSplitter::emitCarried(std::string_view segment)
{
    m_carry.append(segment);
    m_sink->line(m_carry);
    m_carry.clear();
    m_hasCarry = false;
}

} // namespace vorka
