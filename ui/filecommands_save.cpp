// FileCommands: Save and Save As, and the write of the document to a file.
#include <QFileInfo>
#include <QUndoStack>

#include "core/srtwriter.h"
#include "platform/filedialog.h"
#include "platform/messageboxes.h"
#include "ui/celleditors.h"
#include "ui/diskwatch.h"
#include "ui/filebar.h"
#include "ui/filecommands.h"
#include "ui/formpanel.h"
#include "ui/statusline.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/videopreview.h"

namespace vorka {

void FileCommands::saveCommand()
{
    saveDocument();
}

bool FileCommands::saveDocument()
{
    // An edit still open in a cell belongs in the file.
    m_parts.editors.commitEdit();
    if (m_model.document().isEmpty()) {
        m_messages.information(QStringLiteral("Nothing to save.    "));
        return false;
    }
    m_subtitleFile.clear();
    // The dialog starts at the open file, wherever the last dialog went.
    if (!m_documentFile.trimmed().isEmpty()) {
        m_fileDialog.setInitDir(QFileInfo(m_documentFile).absolutePath());
        m_fileDialog.setFileName(QFileInfo(m_documentFile).absoluteFilePath());
    }
    m_fileDialog.setDialogTitle(QStringLiteral("Select .srt file"));
    m_fileDialog.setFilter(QStringLiteral("SRT Files|*.SRT"));
    m_fileDialog.setCancelError(true);
    m_fileDialog.setFlags(FileDialog::OverwritePrompt);
    // The dialog asks about replacing the file that will really be written, suffix included.
    m_fileDialog.setSaveNameRule(
        [](const QString &chosen) { return QString::fromStdString(srtFileName(chosen.toStdString())); });
    if (!m_fileDialog.showSave())
        return false;
    m_subtitleFile = m_fileDialog.fileName();
    if (m_subtitleFile.trimmed().isEmpty())
        return false;

    return writeDocument(QString::fromStdString(srtFileName(m_subtitleFile.toStdString())));
}

void FileCommands::saveToCurrentFileCommand()
{
    if (m_documentFile.trimmed().isEmpty() || m_model.document().isEmpty()) {
        saveDocument();
        return;
    }
    writeDocument(m_documentFile);
}

bool FileCommands::writeDocument(const QString &target)
{
    switch (m_checks.beforeSave(target)) {
    case SaveChecks::Go::Save:
        break;
    case SaveChecks::Go::Reload:
        reloadFromDisk();
        return false;
    case SaveChecks::Go::SaveAs:
        return saveDocument();
    case SaveChecks::Go::Cancel:
        return false;
    }
    // A text the file's encoding cannot hold would make every save fail: offer UTF-8 instead.
    const SubtitleDocument &document = m_model.document();
    if (const auto unwritable = findUnwritableCharacter(document, document.encoding().name)) {
        const QString question = QStringLiteral("Cannot save %1: %2.\r\nSave it as UTF-8 instead?")
                                     .arg(target, QString::fromStdString(unwritable->message()));
        if (!m_messages.question(question))
            return false;
        m_model.setEncoding({"UTF-8", false});
    }
    auto written = SaveSrt(m_model.document(), QFile::encodeName(target).toStdString());
    if (!written) {
        m_messages.information(QString::fromStdString(written.error().message()));
        return false;
    }
    m_checks.saved(target);
    // Under another name the video stays, and is the one the new name opens with from now on.
    if (m_parts.preview.hasVideo() && target != m_documentFile)
        rememberVideo(target, m_parts.preview.videoFile());
    m_subtitleFile = target;
    m_documentFile = target;
    m_diskWatch->watch(target);
    m_undoStack.setClean();
    m_parts.status.setFileName(target);
    m_parts.form.fileBar().showFileName(target);
    // The writer ends every line with CR LF.
    showFormat(QStringLiteral("CR LF"));
    emit fileUsed(target);
    m_parts.status.say(QStringLiteral("Saved %1").arg(QFileInfo(target).fileName()));
    table().setCurrentRow(0);
    return true;
}

void FileCommands::showFormat(const QString &lineEnds)
{
    const TextEncoding &encoding = m_model.document().encoding();
    m_parts.status.setFormat(lineEnds.isEmpty() ? QString() : QString::fromStdString(encoding.name), encoding.bom, lineEnds);
}

} // namespace vorka
