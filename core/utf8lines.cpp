/*
 * A line sink that checks each line as UTF-8 and passes valid lines on unchanged. A line with bad
 * bytes is rebuilt in m_mended, with each stray byte read as windows-1252 and noted against its
 * line number. Once stray bytes pass the limit, nothing further is passed on.
 */
#include "core/utf8lines.h"

#include <cstdio>

#include "core/encoding.h"

namespace vorka {

void Utf8Lines::line(std::string_view text)
{
    // Once the limit is passed, every later line is dropped.
    if (m_tooMany)
        return;
    // Counted before any check, so notes from mend carry this line's number.
    ++m_line;
    Utf8Validator validator;
    if (validator.feed(text) && validator.finish()) {
        m_sequences += validator.sequences();
        m_next.line(text);
        return;
    }
    mend(text);
}

void Utf8Lines::mend(std::string_view text)
{
    m_mended.clear();
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = utf8SequenceLength(text.substr(i)); length > 0) {
            m_sequences += length > 1;
            m_mended.append(text.substr(i, length));
            i += length;
            continue;
        }
        // The stray byte that passes the limit ends the line here; its mended part is never passed
        // on.
        if (++m_strayBytes > m_maxStrayBytes) {
            m_tooMany = true;
            return;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::string character = windows1252Character(byte);
        m_mended += character;
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        // The note's wording depends on whether windows-1252 maps the byte or gives U+FFFD.
        addNote(m_result, ReadNote::Kind::InvalidText, m_line,
                character == "\xEF\xBF\xBD" ? "byte " + std::string(hex) + " is not UTF-8 nor windows-1252; replaced"
                                            : "byte " + std::string(hex) + " is not UTF-8; read as windows-1252 \"" + character + "\"");
        ++i;
    }
    m_next.line(m_mended);
}

} // namespace vorka
