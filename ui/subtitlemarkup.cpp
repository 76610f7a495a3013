/*
 * Turns a subtitle's text into rich text for display, or into plain text. Both functions walk the
 * text one character at a time and ask hiddenEnd whether a tag or an override starts there. A
 * hidden run is skipped whole. subtitleMarkup keeps that run only when, lower-cased, it is one of
 * the six bare i, b or u tags. Elsewhere it escapes <, > and &, so stray brackets show as text.
 */
#include "ui/subtitlemarkup.h"

#include <QStringList>

namespace vorka {

namespace {

// Where a tag or an override that a viewer does not see starts at `at`, the index of its last
// character; -1 for text.
qsizetype hiddenEnd(const QString &text, qsizetype at)
{
    // A '<' counts as a tag only before a letter or '/', so "< 3" or "<<" stays text; an unclosed
    // one makes indexOf return -1, which the callers treat as text as well.
    const QChar c = text.at(at);
    if (c == QLatin1Char('<') && at + 1 < text.size()
        && (text.at(at + 1).isLetter() || text.at(at + 1) == QLatin1Char('/')))
        return text.indexOf(QLatin1Char('>'), at);
    if (c == QLatin1Char('{') && at + 1 < text.size() && text.at(at + 1) == QLatin1Char('\\'))
        return text.indexOf(QLatin1Char('}'), at);
    return -1;
}

} // namespace

QString subtitleMarkup(const QString &text)
{
    static const QStringList kKept{QStringLiteral("<i>"), QStringLiteral("</i>"), QStringLiteral("<b>"),
                                   QStringLiteral("</b>"), QStringLiteral("<u>"), QStringLiteral("</u>")};
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype end = hiddenEnd(text, at);
        // Example: in "<I>hi</i>", at 0 gives end 2, the lower-cased tag "<i>" is kept, and at
        // jumps to 2 so that the loop's ++ resumes at 'h'.
        if (end > at) {
            const QString tag = text.mid(at, end - at + 1).toLower();
            if (kKept.contains(tag))
                out += tag;
            at = end;
            continue;
        }
        const QChar c = text.at(at);
        // A '\r' is dropped, so the CR LF between two lines gives a single <br>.
        if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("<br>");
        else if (c != QLatin1Char('\r'))
            out += c;
    }
    return out;
}

QString plainSubtitleText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype end = hiddenEnd(text, at);
        // Unlike subtitleMarkup, nothing is escaped and '\r' stays; only the hidden runs go.
        if (end > at)
            at = end;
        else
            out += text.at(at);
    }
    return out;
}

} // namespace vorka
