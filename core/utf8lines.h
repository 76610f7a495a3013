#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/linesplitter.h"
#include "core/readresult.h"

namespace vorka {

// Passes lines of a UTF-8 file on, mending the few stray bytes an old editor may have left in
// one: each is read as windows-1252, the likeliest single-byte code page, with a note on its line.
// Past maxStrayBytes the file is taken for a code page after all and nothing more is passed on.
class Utf8Lines : public LineSink {
public:
    Utf8Lines(LineSink &next, ReadResult &result, std::uint64_t maxStrayBytes)
        : m_next(next), m_result(result), m_maxStrayBytes(maxStrayBytes)
    {
    }

    // The first line passed after this is line firstLine of the file.
    void startAt(long long firstLine) { m_line = firstLine - 1; }
    void line(std::string_view text) override;
    bool tooManyStrayBytes() const { return m_tooMany; }
    std::uint64_t strayBytes() const { return m_strayBytes; }
    // The characters of two bytes or more in the lines passed.
    long long sequences() const { return m_sequences; }

private:
    void mend(std::string_view text);

    LineSink &m_next;
    ReadResult &m_result;
    std::uint64_t m_maxStrayBytes;
    std::uint64_t m_strayBytes = 0;
    long long m_sequences = 0;
    long long m_line = 0;
    bool m_tooMany = false;
    std::string m_mended;
};

} // namespace vorka
