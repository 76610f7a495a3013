#pragma once

#include <string>
#include <string_view>

#include "core/lineends.h"

namespace vorka {

// Receives text one line at a time, without its line ending.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void line(std::string_view text) = 0;
};

// Splits text into lines at CR LF, LF or a lone CR, also where a line ending is cut between pieces.
class LineSplitter {
public:
    explicit LineSplitter(LineSink &sink) : m_sink(&sink) {}

    // Lines from here on, the one cut at the end of the last piece included, go to sink.
    void setSink(LineSink &sink) { m_sink = &sink; }

    void feed(std::string_view data);
    // Hands on the last line when the text does not end with a line ending.
    void finish();

    // The line endings met so far; a CR at the end of a piece counts once the next piece shows
    // whether a LF follows it.
    const LineEnds &lineEnds() const { return m_ends; }

private:
    // The line that ends with segment: segment itself, or the carry from the last piece with it.
    void emit(std::string_view segment)
    {
        if (m_hasCarry)
            emitCarried(segment);
        else
            m_sink->line(segment);
    }
    void emitCarried(std::string_view segment);

    LineSink *m_sink;
    std::string m_carry;
    bool m_hasCarry = false;
    bool m_skipLineFeed = false;
    LineEnds m_ends;
};

} // namespace vorka
