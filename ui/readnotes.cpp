#include "ui/readnotes.h"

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
