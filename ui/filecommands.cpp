/*
 * Opens subtitle files into the table and asks about unsaved work before anything replaces the
 * document. OpenFromCommandLine, openCommand and openFile each set m_subtitleFile, the path just
 * chosen, and then reach LoadSrt, directly or through loadChosenFile. LoadSrt reads the file,
 * hands the document to the model, clears the undo stack, records m_documentFile and points the
 * disk watch at it. After a good read the range strip, video preview, file buttons and table focus
 * are set up. m_readEncoding and m_queueLoadMessage are set only around one LoadSrt call and reset
 * right after it.
 */
#include "ui/filecommands.h"

#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUndoStack>

#include "core/srtreader.h"
#include "platform/filedialog.h"
#include "platform/messageboxes.h"
#include "ui/celleditors.h"
#include "ui/diskwatch.h"
#include "ui/filebar.h"
#include "ui/formpanel.h"
#include "ui/offsetpanel.h"
#include "ui/rangecontroller.h"
#include "ui/statusline.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/tablepanel.h"
#include "ui/videopreview.h"
#include "ui/windowplacement.h"

namespace vorka {

FileCommands::FileCommands(const Parts &parts, SubtitleModel &model, QUndoStack &undoStack, FileDialog &fileDialog,
                           MessageBoxes &messages, QObject *parent)
    : QObject(parent),
      m_parts(parts),
      m_model(model),
      m_undoStack(undoStack),
      m_fileDialog(fileDialog),
      m_messages(messages),
      m_checks(messages),
      m_diskWatch(new DiskWatch(*parts.form.window(), this))
{
    setObjectName(QStringLiteral("FileCommands"));
    // Every mayHaveChanged from the watcher runs checkDisk, which returns at once while a check is
    // already asking or when no file is open.
    connect(m_diskWatch, &DiskWatch::mayHaveChanged, this, &FileCommands::checkDisk);
}

SubtitleTableView &FileCommands::table() const
{
    return *m_parts.form.tablePanel().table();
}

void FileCommands::OpenFromCommandLine(const QString &argument)
{
    QString path = argument;
    // The shell has removed the quotes around the path; a pair that got through is dropped here.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    // An empty argument, such as a bare pair of quotes, reads nothing; row 1 is still highlighted.
    if (path.isEmpty()) {
        m_parts.range.highlightRow(1);
        return;
    }
    // Any argument not ending in ".srt" is ignored, with no message.
    if (!path.endsWith(QLatin1String(".srt"), Qt::CaseInsensitive))
        return;
    // Only ".srt" itself (4 characters) gets here: the name is kept and shown, but nothing is
    // read.
    if (path.size() < 5) {
        m_subtitleFile = path;
        m_parts.form.fileBar().showFileName(path);
        m_parts.range.highlightRow(1);
        return;
    }
    // The absolute path is stored so the status line, the Save dialog and the recent files all see
    // the full location.
    m_subtitleFile = QFileInfo(path).absoluteFilePath();
    m_parts.form.fileBar().showFileName(m_subtitleFile);
    // The first Save then starts in the file's folder with its name, as after the Open dialog.
    m_fileDialog.setFileName(m_subtitleFile);

    m_parts.placement.expand();
    // The command line is read before the window is first shown; a message waits for it.
    m_queueLoadMessage = true;
    LoadSrt();
    m_queueLoadMessage = false;
    // The result of LoadSrt is not checked here. After a failed read the model holds an empty
    // document, so showNewRange clears the strip.
    showNewRange();
    openVideoFor(m_subtitleFile);
    m_parts.form.fileBar().setFileButtonsEnabled(true);
    m_parts.range.highlightRow(1);
    if (m_parts.preview.hasVideo()) {
        m_parts.preview.startPreview();
        m_parts.preview.seekToRow(1);
    }
    // After a failed read LoadSrt has left the table hidden, so focusTable gives it no focus.
    focusTable();
    // The command line is read before the window is first shown; the notes wait for it.
    QTimer::singleShot(0, this, &FileCommands::showReadNotes);
}

void FileCommands::openCommand()
{
    // A cancelled question leaves the open file, its preview and the buttons untouched.
    if (!settleUnsavedChanges())
        return;
    // The path is cleared before the dialog, and the preview is stopped while the dialog is up.
    m_subtitleFile.clear();
    m_parts.preview.clearPreview();
    m_parts.preview.stopPreview();
    m_parts.form.fileBar().setFileButtonsEnabled(false);
    m_parts.preview.stopForOpening();

    m_fileDialog.setDialogTitle(QStringLiteral("Select .srt file"));
    m_fileDialog.setFilter(QStringLiteral("List Files|*.srt"));
    m_fileDialog.setInitDir(QStringLiteral("My Documents"));
    m_fileDialog.setCancelError(true);
    if (!m_fileDialog.showOpen()) {
        // Nothing changes: the open file and its video go on as they were.
        m_subtitleFile = m_documentFile;
        m_parts.form.fileBar().setFileButtonsEnabled(true);
        if (m_parts.preview.hasVideo())
            m_parts.preview.startPreview();
        focusTable();
        return;
    }
    m_subtitleFile = m_fileDialog.fileName();
    if (m_subtitleFile.trimmed().isEmpty()) {
        // An empty name leaves the file buttons off until the next opening.
        m_parts.form.fileBar().clearFileName();
        return;
    }

    // The result is not used: loadChosenFile shows its own error message.
    loadChosenFile();
}

bool FileCommands::loadChosenFile()
{
    m_parts.placement.expand();
    m_parts.form.fileBar().showFileName(m_subtitleFile);
    m_parts.placement.repaintNow();
    m_parts.form.offset().clear();
    // On a failed read the buttons come back, but no video, range or read notes are shown.
    if (!LoadSrt()) {
        m_parts.range.clearRange();
        m_parts.form.fileBar().setFileButtonsEnabled(true);
        return false;
    }
    showNewRange();
    // Table rows count from 0, while the range and preview take subtitle numbers from 1; both
    // point at the first subtitle.
    table().setCurrentRow(0);
    openVideoFor(m_subtitleFile);
    m_parts.form.fileBar().setFileButtonsEnabled(true);
    m_parts.range.highlightRow(1);
    if (!m_parts.preview.hasVideo()) {
        m_parts.preview.stopPreview();
    } else {
        m_parts.preview.startPreview();
        m_parts.preview.seekToRow(1);
    }
    // Unlike the command-line path, the notes are shown at once, since the window is already
    // visible.
    showReadNotes();
    focusTable();
    return true;
}

void FileCommands::focusTable()
{
    // The list is what the user came for: the keys go to its current row.
    if (!table().isHidden())
        table().setFocus(Qt::OtherFocusReason);
}

bool FileCommands::openFile(const QString &path, const QString &encoding)
{
    if (!settleUnsavedChanges())
        return false;
    m_parts.preview.clearPreview();
    m_parts.preview.stopPreview();
    m_parts.preview.stopForOpening();
    // setFileName makes the next Save dialog start at this file.
    m_subtitleFile = QFileInfo(path).absoluteFilePath();
    m_fileDialog.setFileName(m_subtitleFile);
    // LoadSrt reads this field. Clearing it afterwards makes later opens detect the encoding
    // again.
    m_readEncoding = encoding;
    const bool loaded = loadChosenFile();
    m_readEncoding.clear();
    return loaded;
}

void FileCommands::reopenWithEncoding(const QString &encoding)
{
    // Goes through openFile, so unsaved changes are asked about first; cancelling keeps the
    // current text.
    if (!m_documentFile.trimmed().isEmpty())
        openFile(m_documentFile, encoding);
}

QString FileCommands::documentEncoding() const
{
    // An open but empty document reports no encoding.
    if (m_documentFile.trimmed().isEmpty() || m_model.document().isEmpty())
        return {};
    return QString::fromStdString(m_model.document().encoding().name);
}

bool FileCommands::LoadSrt()
{
    // The table stays hidden unless the read succeeds.
    table().hide();
    m_parts.form.tablePanel().SetupGrid();
    m_notes.clear();
    // What was said about the last file is not about this one.
    m_parts.status.say(QString());
    // nullopt lets the reader detect the encoding itself.
    std::optional<std::string> encoding;
    if (!m_readEncoding.isEmpty())
        encoding = m_readEncoding.toStdString();
    m_checks.offerInterruptedSave(m_subtitleFile);
    auto result = vorka::LoadSrt(QFile::encodeName(m_subtitleFile).toStdString(), encoding);
    // The undo stack is cleared whether or not the read succeeds, because old steps refer to the
    // previous document.
    m_undoStack.clear();
    if (!result) {
        m_checks.forget();
        m_model.setDocument(SubtitleDocument());
        // The failed path is still kept as the document file, so reopenWithEncoding can try it in
        // another encoding.
        m_documentFile = m_subtitleFile;
        m_diskWatch->watch(QString());
        showFormat(QString());
        const QString message = QString::fromStdString(result.error().message());
        // The message is captured by value because the lambda runs after this function returns.
        if (m_queueLoadMessage)
            QTimer::singleShot(0, this, [this, message] { m_messages.information(message); });
        else
            m_messages.information(message);
        return false;
    }
    m_checks.read(m_subtitleFile, *result);
    m_model.setDocument(std::move(result->document));
    m_documentFile = m_subtitleFile;
    m_diskWatch->watch(m_documentFile);
    m_parts.status.setFileName(m_documentFile);
    m_parts.status.setModified(false);
    showFormat(QString::fromStdString(result->lineEnds.name()));
    m_notes.take(*result, m_subtitleFile);
    emit fileUsed(m_documentFile);
    table().show();
    table().setTopRow(m_model.document().subtitleCount());
    return true;
}

void FileCommands::showNewRange()
{
    m_parts.range.ResetRange();
    // An empty list leaves nothing of the previous file's range on the strip.
    if (m_model.document().isEmpty())
        m_parts.range.clearRange();
}

void FileCommands::showReadNotes()
{
    m_notes.show(m_messages);
}

bool FileCommands::hasUnsavedChanges() const
{
    return !m_undoStack.isClean();
}

bool FileCommands::settleUnsavedChanges()
{
    if (!hasUnsavedChanges())
        return true;
    switch (m_messages.askSaveChanges(m_documentFile)) {
    case MessageBoxes::SaveChoice::Save:
        // Saving can still fail or be cancelled in its dialog; then the caller stops as well.
        return saveDocument();
    case MessageBoxes::SaveChoice::Discard:
        return true;
    case MessageBoxes::SaveChoice::Cancel:
        break;
    }
    return false;
}

} // namespace vorka
