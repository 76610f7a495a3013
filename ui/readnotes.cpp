#include "ui/readnotes.h"

#include "platform/messageboxes.h"

namespace vorka {

QStringList readNoteLines(const ReadResult &result)
{
    QStringList lines;
    for (const ReadNote &note : result.notes) {
        const QString message = QString::fromStdString(note.message);
        // Line 0 stands for the file as a whole (bytes replaced while decoding, for example).
        lines.append(note.line > 0 ? QStringLiteral("Line %1: %2").arg(note.line).arg(message) : message);
    }
    if (result.notesOmitted > 0)
        lines.append(QStringLiteral("%1 more repairs not listed").arg(result.notesOmitted));
    return lines;
}

long long repairCount(const ReadResult &result)
{
    return static_cast<long long>(result.notes.size()) + result.notesOmitted;
}

} // namespace vorka

namespace vorka {

namespace {

constexpr int kMaxNotesShown = 10;

} // namespace

void PendingReadNotes::take(const ReadResult &result, const QString &file)
{
    m_file = file;
    m_lines = readNoteLines(result);
    m_repairs = repairCount(result);
}

void PendingReadNotes::show(MessageBoxes &messages)
{
    if (m_lines.isEmpty())
        return;
    QStringList shown = m_lines.mid(0, kMaxNotesShown);
    if (m_lines.size() > kMaxNotesShown)
        shown.append(QStringLiteral("... and %1 more.").arg(m_lines.size() - kMaxNotesShown));
    // The list may end in a line that counts the repairs beyond it; the heading gives them all.
    const QString heading = QStringLiteral("%1 was read with %2 repair(s):").arg(m_file).arg(m_repairs);
    m_lines.clear();
    messages.list(heading, shown);
}

} // namespace vorka
