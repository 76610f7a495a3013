// FileCommands: the open file changed by another program (checkDisk) and the reload.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

#include "core/readresult.h"
#include "core/srtreader.h"
#include "platform/messageboxes.h"
#include "ui/celleditors.h"
#include "ui/editcommand.h"
#include "ui/filecommands.h"
#include "ui/rangecontroller.h"
#include "ui/statusline.h"
#include "ui/subtitlemodel.h"
#include "ui/videopreview.h"

namespace vorka {

void FileCommands::checkDisk()
{
    if (m_checkingDisk || m_documentFile.trimmed().isEmpty())
        return;
    // Not over another question or dialog: the window's coming back from it asks again.
    if (QApplication::activeModalWidget() || !m_checks.changedOnDisk())
        return;
    m_checkingDisk = true;
    // An edit still open in a cell counts as a change made here.
    m_parts.editors.commitEdit();
    const QString file = m_documentFile;
    if (!hasUnsavedChanges()) {
        const QString question = QStringLiteral("%1 was changed by another program.\r\nReload it? (Undo brings back the text shown now.)")
                                     .arg(file);
        if (m_messages.question(question))
            reloadFromDisk();
        else
            m_checks.dismiss();
    } else {
        switch (m_messages.askChangedOnDisk(file)) {
        case MessageBoxes::ChangedChoice::Reload:
            reloadFromDisk();
            break;
        case MessageBoxes::ChangedChoice::Overwrite:
            m_checks.acceptDiskVersion();
            writeDocument(file);
            break;
        case MessageBoxes::ChangedChoice::SaveAs:
            m_checks.dismiss();
            saveDocument();
            break;
        case MessageBoxes::ChangedChoice::Cancel:
            m_checks.dismiss();
            break;
        }
    }
    m_checkingDisk = false;
}

void FileCommands::reloadFromDisk()
{
    m_parts.editors.commitEdit();
    auto read = vorka::LoadSrt(QFile::encodeName(m_documentFile).toStdString(), std::nullopt);
    if (!read) {
        // The text here stays: a file that cannot be read now is no reason to lose it.
        m_messages.information(QString::fromStdString(read.error().message()));
        return;
    }
    if (reloadAsUndoStep(*read))
        return;
    if (hasUnsavedChanges()
        && !m_messages.question(QStringLiteral("%1 now reads in another encoding or format; reloading it cannot be undone.\r\n"
                                               "Reload it anyway?")
                                    .arg(m_documentFile))) {
        m_checks.dismiss();
        return;
    }
    m_parts.preview.clearPreview();
    m_parts.preview.stopPreview();
    m_parts.preview.stopForOpening();
    m_subtitleFile = m_documentFile;
    loadChosenFile();
}

bool FileCommands::reloadAsUndoStep(ReadResult &read)
{
    const SubtitleDocument &now = m_model.document();
    if (!(read.document.encoding() == now.encoding()) || !(read.document.header() == now.header()))
        return false;
    m_undoStack.push(new EditCommand(m_model, QStringLiteral("Reload %1").arg(QFileInfo(m_documentFile).fileName()),
                                     std::make_unique<SpanEdit>(1, now.subtitleCount(), read.document.subtitles(),
                                                                read.document.allExtras())));
    // The document is the file's again; an undo brings back the text that was here.
    m_undoStack.setClean();
    m_checks.read(m_documentFile, read);
    showFormat(QString::fromStdString(read.lineEnds.name()));
    m_notes.take(read, m_documentFile);
    showNewRange();
    m_parts.range.highlightRow(1);
    if (m_parts.preview.hasVideo())
        m_parts.preview.seekToRow(1);
    m_parts.status.say(QStringLiteral("Reloaded %1; Undo brings back the text that was here")
                           .arg(QFileInfo(m_documentFile).fileName()));
    showReadNotes();
    return true;
}

} // namespace vorka
