/*
 * Guards saves of the open subtitle file by keeping three pieces of state: a stamp of the file
 * taken when it was last read or saved, a stamp of a changed version the user declined to reload,
 * and the line numbers of blocks the reader skipped. Both read and saved go through remember,
 * which records the path and a fresh stamp and drops any dismissal. read then collects the skipped
 * lines, while saved clears them. beforeSave puts the disk change and then the left-out subtitles
 * to the user. offerInterruptedSave works from the path alone and touches none of this state.
 */
#include "ui/savechecks.h"

#include <cstring>

#include <QFile>
#include <QFileInfo>

#include "core/interruptedsave.h"
#include "core/readresult.h"
#include "platform/messageboxes.h"

namespace vorka {

namespace {

// How many line numbers of left-out subtitles the question names.
constexpr std::size_t kLinesNamed = 5;

// The core file functions take paths as std::string, so the Qt path is converted with Qt's local
// file-name encoding, and backup names are decoded the same way.
std::string onDisk(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString leftOutQuestion(const QString &path, const std::vector<long long> &lines)
{
    QStringList named;
    for (std::size_t k = 0; k < lines.size() && k < kLinesNamed; ++k)
        named << QString::number(lines[k]);
    if (lines.size() > kLinesNamed)
        named << QStringLiteral("...");
    const bool one = lines.size() == 1;
    return QStringLiteral("Reading %1 left out %2 (%3 %4). Saving writes the file without %5.\r\nSave anyway?")
        .arg(QFileInfo(path).fileName(), one ? QStringLiteral("1 subtitle") : QStringLiteral("%1 subtitles").arg(lines.size()),
             one ? QStringLiteral("line") : QStringLiteral("lines"), named.join(QStringLiteral(", ")),
             one ? QStringLiteral("it") : QStringLiteral("them"));
}

} // namespace

void SaveChecks::offerInterruptedSave(const QString &path)
{
    const auto backup = interruptedSaveBackup(onDisk(path));
    if (!backup)
        return;
    const QString copy = QFile::decodeName(QByteArray::fromStdString(*backup));
    // A copy under another name of the file (symbolic links followed): the save went through that
    // hard link.
    const QString copyName = QFileInfo(copy).fileName();
    const QString ownName = QFileInfo(QFileInfo(path).canonicalFilePath()).fileName();
    // The names are compared in their encoded form. When the backup carries the name derived from
    // this file's own canonical name, the clause stays empty. Otherwise the other name is shown
    // with the backup suffix cut off.
    const QString through = QFile::encodeName(copyName).toStdString() == backupNameFor(QFile::encodeName(ownName).toStdString())
                                ? QString()
                                : QStringLiteral(" (through its other name %1)").arg(copyName.chopped(int(std::strlen(".vorka-backup"))));
    const QString question =
        QStringLiteral("A save of %1 was interrupted%2, so the file may hold part of the new text and part of the "
                       "old.\r\nThe text from before that save is kept in %3.\r\n"
                       "Put that text back now? (No opens the file as it is and keeps the copy.)")
            .arg(path, through, copy);
    if (!m_messages.question(question))
        return;
    // The restore runs only after the user says yes. If it fails, the core's error text is shown
    // and nothing else is done here.
    const auto restored = restoreInterruptedSave(onDisk(path));
    if (!restored)
        m_messages.information(QStringLiteral("Cannot put back the text of %1: %2").arg(path, QString::fromStdString(restored.error())));
}

void SaveChecks::read(const QString &path, const ReadResult &result)
{
    // remember runs first so the stamp matches the version just read. The skipped lines are then
    // rebuilt from this read's notes alone.
    remember(path);
    m_leftOut.clear();
    for (const ReadNote &note : result.notes) {
        if (note.kind == ReadNote::Kind::SkippedBlock)
            m_leftOut.push_back(note.line);
    }
}

void SaveChecks::saved(const QString &path)
{
    remember(path);
    m_leftOut.clear();
}

void SaveChecks::forget()
{
    m_path.clear();
    m_stamp.reset();
    m_dismissed.reset();
    m_leftOut.clear();
}

void SaveChecks::remember(const QString &path)
{
    m_path = path;
    m_stamp = stampOf(onDisk(path));
    m_dismissed.reset();
}

bool SaveChecks::changedOnDisk() const
{
    // There is nothing to compare against until a read or save has set the stamp and path.
    if (!m_stamp || m_path.isEmpty() || !changedSince(*m_stamp, onDisk(m_path)))
        return false;
    // A change the user already dismissed is reported again only once the file moves past that
    // dismissed version.
    return !m_dismissed || changedSince(*m_dismissed, onDisk(m_path));
}

void SaveChecks::dismiss()
{
    if (!m_path.isEmpty())
        m_dismissed = stampOf(onDisk(m_path));
}

void SaveChecks::acceptDiskVersion()
{
    if (!m_path.isEmpty())
        m_stamp = stampOf(onDisk(m_path));
}

SaveChecks::Go SaveChecks::beforeSave(const QString &target)
{
    // The disk check applies only when the target is the same file as the one remembered. A Save
    // As to another file skips straight to the left-out question.
    if (m_stamp && !m_path.isEmpty() && QFileInfo(target) == QFileInfo(m_path) && changedSince(*m_stamp, onDisk(target))) {
        switch (m_messages.askChangedOnDisk(target)) {
        case MessageBoxes::ChangedChoice::Reload:
            return Go::Reload;
        case MessageBoxes::ChangedChoice::SaveAs:
            return Go::SaveAs;
        case MessageBoxes::ChangedChoice::Cancel:
            // Asked once about this version: coming back to the window does not ask again.
            dismiss();
            return Go::Cancel;
        case MessageBoxes::ChangedChoice::Overwrite:
            // Overwrite does not refresh the stamp here; it falls through to the left-out
            // question.
            break;
        }
    }
    if (!m_leftOut.empty()) {
        if (!m_messages.question(leftOutQuestion(m_path, m_leftOut)))
            return Go::Cancel;
        // Cleared once the user agrees, so a later save of this document does not ask again.
        m_leftOut.clear();
    }
    return Go::Save;
}

} // namespace vorka
