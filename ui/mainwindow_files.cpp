// The file commands: opening (from the command line and with "Open .srt"), saving and joining.
#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUndoStack>

#include "core/join.h"
#include "core/srtreader.h"
#include "core/srtwriter.h"
#include "platform/filedialog.h"
#include "platform/messageboxes.h"
#include "ui/filebar.h"
#include "ui/celleditors.h"
#include "ui/editcommand.h"
#include "ui/mainwindow.h"
#include "ui/menus.h"
#include "ui/offsetpanel.h"
#include "ui/rangecontroller.h"
#include "ui/readnotes.h"
#include "ui/recentfiles.h"
#include "ui/statusline.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/tablepanel.h"
#include "ui/videopreview.h"

namespace vorka {


namespace {

// At most this many read notes are listed, and one closing line counts the rest: with 14 notes,
// ten are listed and then "... and 4 more.".
constexpr int kMaxNotesShown = 10;

} // namespace

// Opens the named file without the unsaved-work question and without the Open dialog. An empty
// argument only highlights row 1, and a name that does not end in .srt is ignored.
void MainWindow::OpenFromCommandLine(const QString &argument)
{
    QString path = argument;
    // The shell has removed the quotes around the path; a pair that got through is dropped here.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    if (path.isEmpty()) {
        m_range->highlightRow(1);
        return;
    }
    if (!path.endsWith(QLatin1String(".srt"), Qt::CaseInsensitive))
        return;
    // A path that ends in ".srt" and is shorter than five characters is exactly ".srt". It is kept
    // and shown but not read, and the form is not expanded.
    if (path.size() < 5) {
        m_subtitleFile = path;
        m_fileBar->showFileName(path);
        m_range->highlightRow(1);
        return;
    }
    // Made absolute so that the name shown, the one read and the one a later Save starts from all
    // agree, whatever the working folder is.
    m_subtitleFile = QFileInfo(path).absoluteFilePath();
    m_fileBar->showFileName(m_subtitleFile);
    // The first Save then starts in the file's folder with its name, as after the Open dialog.
    m_fileDialog.setFileName(m_subtitleFile);

    ExpandForm();
    // The command line is read before the window is first shown; a message waits for it.
    m_queueLoadMessage = true;
    LoadSrt();
    m_queueLoadMessage = false;
    showNewRange();
    refreshStatus();
    // Looks for a video beside the subtitle file. The preview starts at row 1 only when one was
    // found.
    m_preview->OpenMatchingVideo(m_subtitleFile);
    m_fileBar->setFileButtonsEnabled(true);
    m_range->highlightRow(1);
    if (m_preview->hasVideo()) {
        m_preview->startPreview();
        m_preview->seekToRow(1);
    }
    // The list is what the user came for: keys and the wheel go to it from the start.
    if (!table()->isHidden())
        table()->setFocus(Qt::OtherFocusReason);
    // The command line is read before the window is first shown; the notes wait for it.
    QTimer::singleShot(0, this, &MainWindow::showReadNotes);
}

// The unsaved-work question comes first. Declining it leaves the current file, the preview and the
// buttons as they were.
void MainWindow::openCommand()
{
    if (!settleUnsavedChanges())
        return;
    // Before the dialog opens, the preview is cleared and stopped and the file buttons are turned
    // off. While they are off, a dropped file is refused as well.
    m_subtitleFile.clear();
    m_preview->clearPreview();
    m_preview->stopPreview();
    m_fileBar->setFileButtonsEnabled(false);
    m_preview->stopForOpening();

    m_fileDialog.setDialogTitle(QStringLiteral("Select .srt file"));
    m_fileDialog.setFilter(QStringLiteral("List Files|*.srt"));
    m_fileDialog.setInitDir(QStringLiteral("My Documents"));
    m_fileDialog.setCancelError(true);
    // Cancel turns the buttons back on, but the preview stays stopped and m_subtitleFile stays
    // cleared.
    if (!m_fileDialog.showOpen()) {
        m_fileBar->setFileButtonsEnabled(true);
        return;
    }
    m_subtitleFile = m_fileDialog.fileName();
    if (m_subtitleFile.trimmed().isEmpty()) {
        // An empty name leaves the file buttons off until the next opening.
        m_fileBar->clearFileName();
        return;
    }

    loadChosenFile();
}

// Shared by the Open dialog and openFile: reads m_subtitleFile into the model. On success it
// resets the range, selects the first row, opens a matching video and shows the read notes. On a
// failed read it clears the range, turns the file buttons back on and returns false.
bool MainWindow::loadChosenFile()
{
    ExpandForm();
    m_fileBar->showFileName(m_subtitleFile);
    // Lets the expanded form and the new name paint before the read starts.
    letWindowRepaint();
    m_offset->clear();
    if (!LoadSrt()) {
        m_range->clearRange();
        m_fileBar->setFileButtonsEnabled(true);
        return false;
    }
    showNewRange();
    refreshStatus();
    table()->setCurrentRow(0);
    m_preview->OpenMatchingVideo(m_subtitleFile);
    m_fileBar->setFileButtonsEnabled(true);
    m_range->highlightRow(1);
    if (!m_preview->hasVideo()) {
        m_preview->stopPreview();
    } else {
        m_preview->startPreview();
        m_preview->seekToRow(1);
    }
    showReadNotes();
    return true;
}

// Opens a given path, as for a dropped file or a reopen. A non-empty encoding is handed to the
// reader; m_readEncoding holds it for this one load only and is cleared afterwards, so a later
// Open passes no encoding.
bool MainWindow::openFile(const QString &path, const QString &encoding)
{
    if (!settleUnsavedChanges())
        return false;
    m_preview->clearPreview();
    m_preview->stopPreview();
    m_preview->stopForOpening();
    m_subtitleFile = QFileInfo(path).absoluteFilePath();
    // Later Save dialogs start from this name.
    m_fileDialog.setFileName(m_subtitleFile);
    m_readEncoding = encoding;
    const bool loaded = loadChosenFile();
    m_readEncoding.clear();
    return loaded;
}

// Reads the document's file again with the given encoding. With no file read yet it does nothing;
// otherwise the unsaved-work question still comes first, through openFile.
void MainWindow::reopenWithEncoding(const QString &encoding)
{
    if (!m_documentFile.trimmed().isEmpty())
        openFile(m_documentFile, encoding);
}

// Empty while no file has been read or while the document holds nothing; otherwise the encoding
// name that the document carries.
QString MainWindow::documentEncoding() const
{
    if (m_documentFile.trimmed().isEmpty() || m_model->document().isEmpty())
        return {};
    return QString::fromStdString(m_model->document().encoding().name);
}

// Opens a video whatever its name. If the open fails, the preview stays stopped. Otherwise it
// seeks to the highlighted row, or to row 1 when highlightedRow() is not above zero.
void MainWindow::playVideo(const QString &path)
{
    m_preview->stopPreview();
    if (!m_preview->openVideo(path))
        return;
    m_preview->startPreview();
    m_preview->seekToRow(m_range->highlightedRow() > 0 ? m_range->highlightedRow() : 1);
}

// The table stays hidden during the read and is shown again only on success. The undo history is
// cleared either way, so undo cannot reach back into the previous document.
bool MainWindow::LoadSrt()
{
    table()->hide();
    m_tablePanel->SetupGrid();
    m_pendingNotes.clear();
    std::optional<std::string> encoding;
    if (!m_readEncoding.isEmpty())
        encoding = m_readEncoding.toStdString();
    // QFile::encodeName gives the path in the file system's 8-bit encoding, for the reader's
    // std::string interface. An unset optional passes no encoding.
    auto result = vorka::LoadSrt(QFile::encodeName(m_subtitleFile).toStdString(), encoding);
    m_undoStack->clear();
    // On failure the model is emptied, but m_documentFile still names the file, so
    // reopenWithEncoding can read it again. The empty line ends blank the format field.
    if (!result) {
        m_model->setDocument(SubtitleDocument());
        m_documentFile = m_subtitleFile;
        showFormat(QString());
        const QString message = QString::fromStdString(result.error().message());
        if (m_queueLoadMessage)
            QTimer::singleShot(0, this, [this, message] { m_messages.information(message); });
        else
            m_messages.information(message);
        return false;
    }
    m_model->setDocument(std::move(result->document));
    m_documentFile = m_subtitleFile;
    m_status->setFileName(m_documentFile);
    m_status->setModified(false);
    // The format field shows the document's encoding together with the line ends the reader found.
    showFormat(QString::fromStdString(result->lineEnds.name()));
    // The notes are only stored here; showReadNotes shows them once the caller is ready.
    m_pendingNotes = readNoteLines(*result);
    m_pendingRepairs = repairCount(*result);
    m_pendingNotesFile = m_subtitleFile;
    m_menus->recentFiles().add(m_documentFile);
    table()->show();
    table()->setTopRow(m_model->document().subtitleCount());
    return true;
}

// ResetRange runs for every document; an empty one then has its range cleared as well.
void MainWindow::showNewRange()
{
    m_range->ResetRange();
    // An empty list leaves nothing of the previous file's range on the strip.
    if (m_model->document().isEmpty())
        m_range->clearRange();
}

// Shows the pending notes once and clears them, so a second call shows nothing. The heading uses
// the repair count, not the note count: with 14 notes and 20 repairs, ten notes, "... and 4 more."
// and a heading of 20 repairs.
void MainWindow::showReadNotes()
{
    if (m_pendingNotes.isEmpty())
        return;
    QStringList shown = m_pendingNotes.mid(0, kMaxNotesShown);
    if (m_pendingNotes.size() > kMaxNotesShown)
        shown.append(QStringLiteral("... and %1 more.").arg(m_pendingNotes.size() - kMaxNotesShown));
    // The list may end in a line that counts the repairs beyond it; the heading gives them all.
    const QString heading = QStringLiteral("%1 was read with %2 repair(s):").arg(m_pendingNotesFile).arg(m_pendingRepairs);
    m_pendingNotes.clear();
    m_messages.list(heading, shown);
}


void MainWindow::saveCommand()
{
    saveDocument();
}

// Save As: always asks for a name, even when the document came from a file. Returns true only when
// the file was written.
bool MainWindow::saveDocument()
{
    // An edit still open in a cell belongs in the file.
    m_cellEditors->commitEdit();
    if (m_model->document().isEmpty()) {
        m_messages.information(QStringLiteral("Nothing to save.    "));
        return false;
    }
    // After a cancel, m_subtitleFile stays empty while m_documentFile still names the document's
    // file.
    m_subtitleFile.clear();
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

    // srtFileName is applied to the chosen name again, so the file written is the one the
    // overwrite prompt asked about.
    return writeDocument(QString::fromStdString(srtFileName(m_subtitleFile.toStdString())));
}

// Writes back to the file the document was read from or last saved to. Without one, or with an
// empty document, it falls back to the Save dialog.
void MainWindow::saveToCurrentFileCommand()
{
    if (m_documentFile.trimmed().isEmpty() || m_model->document().isEmpty()) {
        saveDocument();
        return;
    }
    writeDocument(m_documentFile);
}

// Only a successful write makes target the document's file, marks the undo stack clean and adds
// target to the recent files.
bool MainWindow::writeDocument(const QString &target)
{
    // A text the file's encoding cannot hold would make every save fail: offer UTF-8 instead.
    const SubtitleDocument &document = m_model->document();
    if (const auto unwritable = findUnwritableCharacter(document, document.encoding().name)) {
        const QString question = QStringLiteral("Cannot save %1: %2.\r\nSave it as UTF-8 instead?")
                                     .arg(target, QString::fromStdString(unwritable->message()));
        // Declining writes nothing. Accepting switches the model to UTF-8 without a BOM before the
        // write, and the switch stays even if the write then fails.
        if (!m_messages.question(question))
            return false;
        m_model->setEncoding({"UTF-8", false});
    }
    auto written = SaveSrt(m_model->document(), QFile::encodeName(target).toStdString());
    if (!written) {
        m_messages.information(QString::fromStdString(written.error().message()));
        return false;
    }
    m_subtitleFile = target;
    m_documentFile = target;
    // Marks the current undo position as the one that matches the file on disk.
    m_undoStack->setClean();
    m_status->setFileName(target);
    // The writer ends every line with CR LF.
    showFormat(QStringLiteral("CR LF"));
    m_menus->recentFiles().add(target);
    m_status->say(QStringLiteral("Saved %1").arg(QFileInfo(target).fileName()));
    table()->setCurrentRow(0);
    return true;
}

// Empty lineEnds also blank the encoding, as after a failed read. Otherwise the status shows the
// document's encoding name, its BOM flag and the line ends.
void MainWindow::showFormat(const QString &lineEnds)
{
    const TextEncoding &encoding = m_model->document().encoding();
    m_status->setFormat(lineEnds.isEmpty() ? QString() : QString::fromStdString(encoding.name), encoding.bom, lineEnds);
}

// Appends another file's subtitles as one undoable step. The joined file is read into the
// never-shown scratch model, and its notes replace any pending ones. There is no unsaved-work
// question, because the current document is kept.
void MainWindow::joinCommand()
{
    m_subtitleFile.clear();
    m_fileDialog.setDialogTitle(QStringLiteral("Select .srt file to join"));
    m_fileDialog.setFilter(QStringLiteral("SRT Files|*.srt"));
    m_fileDialog.setInitDir(QStringLiteral("My Documents"));
    m_fileDialog.setCancelError(true);
    if (!m_fileDialog.showOpen())
        return;
    m_subtitleFile = m_fileDialog.fileName();
    if (m_subtitleFile.trimmed().isEmpty())
        return;

    auto read = LoadJoinSrt(QFile::encodeName(m_subtitleFile).toStdString());
    if (!read) {
        m_scratchModel->setDocument(SubtitleDocument());
        m_messages.information(QString::fromStdString(read.error().message()));
    } else {
        m_scratchModel->setDocument(read->document);
        m_pendingNotes.clear();
        m_pendingNotes = readNoteLines(*read);
        m_pendingRepairs = repairCount(*read);
        m_pendingNotesFile = m_subtitleFile;

        // Gives either an error text or the subtitles to append. An empty result pushes nothing
        // onto the undo stack.
        auto joined = joinedSubtitles(m_model->document(), read->document);
        if (!joined) {
            m_messages.beep();
            m_messages.information(QStringLiteral("Cannot join %1: %2")
                                       .arg(m_subtitleFile, QString::fromStdString(joined.error())));
        } else if (!joined->empty()) {
            // The edit is placed one past the current count, at 41 for a document of 40. Its
            // callback resets the range and the selection.
            const int count = m_model->document().subtitleCount();
            m_undoStack->push(new EditCommand(*m_model, QStringLiteral("Join .srt"),
                                              std::make_unique<SpanEdit>(count + 1, 0, std::move(*joined)), [this] {
                                                  m_range->ResetRange();
                                                  table()->setCurrentRow(0);
                                              }));
            table()->show();
            table()->setTopRow(m_model->document().subtitleCount());
        }
    }
    // These run whether the read or the join failed or succeeded, so the range, the status and the
    // notes follow what the model now holds.
    m_range->ResetRange();
    refreshStatus();
    table()->setCurrentRow(0);
    showReadNotes();
}

} // namespace vorka
