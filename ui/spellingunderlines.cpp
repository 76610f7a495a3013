/*
 * Turns the checker's spans, given in UTF-8 bytes, into UTF-16 positions and underlines misspelled
 * words as a QSyntaxHighlighter. highlightBlock() runs for each text block and asks the checker
 * callback every time. misspelledIn() does the conversion both for it and for the spelling
 * commands.
 */
#include "ui/spellingunderlines.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>

#include "platform/spelling/spellchecker.h"

namespace vorka {

// The spans, given in bytes of utf8 (valid UTF-8, in order), as positions in its UTF-16.
namespace {

std::vector<Utf16Span> inUtf16(const QByteArray &utf8, const std::vector<TextSpan> &spans)
{
    std::vector<Utf16Span> found;
    found.reserve(spans.size());
    std::size_t byte = 0;
    int unit = 0;
    // Steps over whole characters, reading each one's length from its lead byte. A character of
    // one to three bytes is one UTF-16 unit; a four-byte character is two (a surrogate pair).
    // Example: in "éx", byte 2 ('x') is unit 1.
    const auto advance = [&](std::size_t to) {
        while (byte < to && byte < static_cast<std::size_t>(utf8.size())) {
            const auto lead = static_cast<unsigned char>(utf8[static_cast<qsizetype>(byte)]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            unit += length == 4 ? 2 : 1;
            byte += length;
        }
    };
    // byte and unit only move forward, so the spans must come in order. The size check stops a
    // span that runs past the end.
    for (const TextSpan &span : spans) {
        advance(span.offset);
        const int start = unit;
        advance(span.offset + span.length);
        found.push_back({start, unit - start});
    }
    return found;
}

} // namespace

std::vector<Utf16Span> misspelledIn(const SpellChecker &checker, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return inUtf16(utf8, checker.misspellings(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

SpellingUnderlines::SpellingUnderlines(QTextDocument *document, std::function<const SpellChecker *()> checker)
    : QSyntaxHighlighter(document), m_checker(std::move(checker))
{
    m_format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_format.setUnderlineColor(Qt::red);
}

void SpellingUnderlines::highlightBlock(const QString &text)
{
    // Empty blocks get nothing. The bound applies to the whole document, so one very long block
    // turns off every underline.
    if (text.isEmpty() || document()->characterCount() > kLongestUnderlined)
        return;
    // The checker is asked for afresh each time, so after a change of language a rehighlight() is
    // enough.
    const SpellChecker *checker = m_checker();
    if (!checker)
        return;
    for (const Utf16Span &word : misspelledIn(*checker, text))
        setFormat(word.start, word.length, m_format);
}

} // namespace vorka
