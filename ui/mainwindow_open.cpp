// Opening a file: from the command line and with "Open .srt"; reading it and finding its video.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QUndoStack>

#include "core/srtreader.h"
#include "platform/filedialog.h"
#include "platform/mediaplayer.h"
#include "platform/messageboxes.h"
#include "ui/mainwindow.h"
#include "ui/readnotes.h"
#include "ui/picturebutton.h"
#include "ui/rangeslider.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/twips.h"

namespace vorka {

namespace {

// At most this many notes are listed; with 14 notes, ten are listed and then "... and 4 more.".
constexpr int kMaxNotesShown = 10;

// A hidden file does not count, so a hidden video next to the subtitles is never picked.
bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

} // namespace

// Unlike the Open command, it neither asks about unsaved work nor shows the notes at once. An
// empty argument only moves the slider to 1.
void MainWindow::OpenFromCommandLine(const QString &argument)
{
    QString path = argument;
    // The shell has removed the quotes around the path; a pair that got through is dropped here.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    if (path.isEmpty()) {
        m_slider->setValue(1);
        return;
    }
    if (!path.endsWith(QLatin1String(".srt"), Qt::CaseInsensitive))
        return;
    // A path that ends in ".srt" and is shorter than five characters is exactly ".srt". It is
    // shown but not read.
    if (path.size() < 5) {
        m_subtitleFile = path;
        m_fileNameBox->setText(path);
        m_slider->setValue(1);
        return;
    }
    m_subtitleFile = QFileInfo(path).absoluteFilePath();
    m_fileNameBox->setText(m_subtitleFile);

    ExpandForm();
    LoadSrt();
    ResetRange();
    OpenMatchingVideo();
    setFileButtonsEnabled(true);
    m_slider->setValue(1);
    // The player's file name is empty when no matching video was opened; only with one does the
    // preview timer start.
    if (!m_player.fileName().isEmpty()) {
        m_previewTimer->start();
        seekToRow(1);
    }
    // The command line is read before the window is first shown; the notes wait for it.
    QTimer::singleShot(0, this, &MainWindow::showReadNotes);
}

// After the dialog, runs the same steps as the command-line opening, but also clears the offset
// and selects the first row. A failed read turns the buttons back on and stops there.
void MainWindow::openCommand()
{
    if (!settleUnsavedChanges())
        return;
    m_subtitleFile.clear();
    m_previewLabel->clear();
    m_previewTimer->stop();
    setFileButtonsEnabled(false);
    // Autostart is turned off and the player is stopped, so nothing plays while the dialog is
    // open.
    m_player.setAutoStart(false);
    m_player.stop();

    m_fileDialog.setDialogTitle(QStringLiteral("Select .srt file"));
    m_fileDialog.setFilter(QStringLiteral("List Files|*.srt"));
    m_fileDialog.setInitDir(QStringLiteral("My Documents"));
    m_fileDialog.setCancelError(true);
    if (!m_fileDialog.showOpen()) {
        setFileButtonsEnabled(true);
        return;
    }
    m_subtitleFile = m_fileDialog.fileName();
    if (m_subtitleFile.trimmed().isEmpty()) {
        // An empty name leaves the file buttons off until the next opening.
        m_fileNameBox->clear();
        return;
    }

    ExpandForm();
    m_fileNameBox->setText(m_subtitleFile);
    letWindowRepaint();
    clearOffset();
    if (!LoadSrt()) {
        setFileButtonsEnabled(true);
        return;
    }
    ResetRange();
    m_table->setCurrentRow(0);
    OpenMatchingVideo();
    setFileButtonsEnabled(true);
    m_slider->setValue(1);
    if (m_player.fileName().isEmpty()) {
        m_previewTimer->stop();
    } else {
        m_previewTimer->start();
        seekToRow(1);
    }
    showReadNotes();
}

// The reader chooses the encoding itself here. On failure the message is shown at once and no
// notes are kept.
bool MainWindow::LoadSrt()
{
    m_table->hide();
    SetupGrid();
    m_pendingNotes.clear();
    auto result = vorka::LoadSrt(QFile::encodeName(m_subtitleFile).toStdString());
    m_undoStack->clear();
    if (!result) {
        m_model->setDocument(SubtitleDocument());
        m_documentFile = m_subtitleFile;
        m_messages.information(QString::fromStdString(result.error().message()));
        return false;
    }
    m_model->setDocument(std::move(result->document));
    m_documentFile = m_subtitleFile;
    m_pendingNotes = readNoteLines(*result);
    m_pendingNotesFile = m_subtitleFile;
    m_table->show();
    m_table->setTopRow(m_model->document().subtitleCount());
    return true;
}

void MainWindow::showReadNotes()
{
    if (m_pendingNotes.isEmpty())
        return;
    QStringList shown = m_pendingNotes.mid(0, kMaxNotesShown);
    if (m_pendingNotes.size() > kMaxNotesShown)
        shown.append(QStringLiteral("... and %1 more.").arg(m_pendingNotes.size() - kMaxNotesShown));
    // Here the heading counts the notes: for 14 notes it says 14 repairs while listing ten and
    // "... and 4 more.".
    const QString heading = QStringLiteral("%1 was read with %2 repair(s):").arg(m_pendingNotesFile).arg(m_pendingNotes.size());
    m_pendingNotes.clear();
    m_messages.list(heading, shown);
}

// Tries the subtitle path with each of .avi, .mpg, .mp4 and .mkv in that order and opens the first
// one that exists. For film.srt, film.avi is tried first.
void MainWindow::OpenMatchingVideo()
{
    m_player.stop();
    m_player.clearSettings();
    if (QWidget *video = findChild<QWidget *>(QStringLiteral("MediaPlayer1")))
        video->setGeometry(twipsRect(120, 240, 4335, 3735));
    // Drops the last four characters, which are the suffix when the path ends in .srt.
    const QString base = m_subtitleFile.left(m_subtitleFile.size() - 4);
    bool found = false;
    for (const char *extension : {".avi", ".mpg", ".mp4", ".mkv"}) {
        const QString candidate = base + QLatin1String(extension);
        if (fileExists(candidate)) {
            m_videoEnabled = true;
            // If the found video fails to open, the function returns at once. The buttons stay as
            // they were, and the settings reset and the time label are skipped.
            if (!m_player.open(candidate))
                return;
            m_backButton->show();
            m_forwardButton->show();
            found = true;
            break;
        }
        // Each extension with no file unloads the player and turns video off. A later find turns
        // it on again.
        m_player.unload();
        m_videoEnabled = false;
    }
    if (!found) {
        m_backButton->hide();
        m_forwardButton->hide();
    }
    m_player.clearSettings();
    // With no video loaded, the time label shows zero again.
    if (m_player.fileName().isEmpty() && !m_videoEnabled)
        m_videoTimeLabel->setText(QStringLiteral("00:00:00,000"));
}

} // namespace vorka
