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

    void line(std::string_view text) override;
    bool tooManyStrayBytes() const { return m_tooMany; }
    // Lines are only checked from the first piece that is not valid UTF-8 on; the caller checks
    // the pieces, which is much cheaper than checking line by line.
    void checkFromNowOn() { m_checking = true; }

private:
    void mend(std::string_view text);

    LineSink &m_next;
    ReadResult &m_result;
    std::uint64_t m_maxStrayBytes;
    std::uint64_t m_strayBytes = 0;
    long long m_line = 0;
    bool m_tooMany = false;
    bool m_checking = false;
    std::string m_mended;
};

} // namespace vorka
