#include "ui/filecommands.h"

#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUndoStack>

#include "core/srtreader.h"
#include "core/srtwriter.h"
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
    if (path.isEmpty()) {
        m_parts.range.highlightRow(1);
        return;
    }
    if (!path.endsWith(QLatin1String(".srt"), Qt::CaseInsensitive))
        return;
    if (path.size() < 5) {
        m_subtitleFile = path;
        m_parts.form.fileBar().showFileName(path);
        m_parts.range.highlightRow(1);
        return;
    }
    m_subtitleFile = QFileInfo(path).absoluteFilePath();
    m_parts.form.fileBar().showFileName(m_subtitleFile);
    // The first Save then starts in the file's folder with its name, as after the Open dialog.
    m_fileDialog.setFileName(m_subtitleFile);

    m_parts.placement.expand();
    // The command line is read before the window is first shown; a message waits for it.
    m_queueLoadMessage = true;
    LoadSrt();
    m_queueLoadMessage = false;
    showNewRange();
    openVideoFor(m_subtitleFile);
    m_parts.form.fileBar().setFileButtonsEnabled(true);
    m_parts.range.highlightRow(1);
    if (m_parts.preview.hasVideo()) {
        m_parts.preview.startPreview();
        m_parts.preview.seekToRow(1);
    }
    focusTable();
    // The command line is read before the window is first shown; the notes wait for it.
    QTimer::singleShot(0, this, &FileCommands::showReadNotes);
}

void FileCommands::openCommand()
{
    if (!settleUnsavedChanges())
        return;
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

    loadChosenFile();
}

bool FileCommands::loadChosenFile()
{
    m_parts.placement.expand();
    m_parts.form.fileBar().showFileName(m_subtitleFile);
    m_parts.placement.repaintNow();
    m_parts.form.offset().clear();
    if (!LoadSrt()) {
        m_parts.range.clearRange();
        m_parts.form.fileBar().setFileButtonsEnabled(true);
        return false;
    }
    showNewRange();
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
    m_subtitleFile = QFileInfo(path).absoluteFilePath();
    m_fileDialog.setFileName(m_subtitleFile);
    m_readEncoding = encoding;
    const bool loaded = loadChosenFile();
    m_readEncoding.clear();
    return loaded;
}

void FileCommands::reopenWithEncoding(const QString &encoding)
{
    if (!m_documentFile.trimmed().isEmpty())
        openFile(m_documentFile, encoding);
}

QString FileCommands::documentEncoding() const
{
    if (m_documentFile.trimmed().isEmpty() || m_model.document().isEmpty())
        return {};
    return QString::fromStdString(m_model.document().encoding().name);
}

bool FileCommands::LoadSrt()
{
    table().hide();
    m_parts.form.tablePanel().SetupGrid();
    m_notes.clear();
    // What was said about the last file is not about this one.
    m_parts.status.say(QString());
    std::optional<std::string> encoding;
    if (!m_readEncoding.isEmpty())
        encoding = m_readEncoding.toStdString();
    m_checks.offerInterruptedSave(m_subtitleFile);
    auto result = vorka::LoadSrt(QFile::encodeName(m_subtitleFile).toStdString(), encoding);
    m_undoStack.clear();
    if (!result) {
        m_checks.forget();
        m_model.setDocument(SubtitleDocument());
        m_documentFile = m_subtitleFile;
        m_diskWatch->watch(QString());
        showFormat(QString());
        const QString message = QString::fromStdString(result.error().message());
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
        return saveDocument();
    case MessageBoxes::SaveChoice::Discard:
        return true;
    case MessageBoxes::SaveChoice::Cancel:
        break;
    }
    return false;
}

} // namespace vorka
