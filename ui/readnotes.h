#pragma once

#include <QString>
#include <QStringList>

#include "core/srtreader.h"

namespace vorka {

class MessageBoxes;

// What the reader repaired or left out, one line of text each, for the list shown after opening.
QStringList readNoteLines(const ReadResult &result);

// How many repairs the reader made, those beyond the listed notes included.
long long repairCount(const ReadResult &result);

// The notes of the file read last, kept until they can be shown (a file named on the command line
// is read before the window is on screen).
class PendingReadNotes {
public:
    void take(const ReadResult &result, const QString &file);
    void clear() { m_lines.clear(); }
    // Lists the first notes, then forgets them all; nothing when there are none.
    void show(MessageBoxes &messages);

private:
    QString m_file;
    QStringList m_lines;
    long long m_repairs = 0;
};

} // namespace vorka
