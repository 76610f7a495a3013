// The window itself: start-up, opening a file, About, Exit and shutdown.
#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QUndoStack>

#include "core/srtreader.h"
#include "platform/filedialog.h"
#include "platform/mediaplayer.h"
#include "platform/messageboxes.h"
#include "ui/aboutbox.h"
#include "ui/picturebutton.h"
#include "ui/rangeslider.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/svgicon.h"
#include "ui/twips.h"
#include "ui/videopreview.h"
#include "ui/windowfont.h"

// Our icons live in this static library; they must be registered before the first use.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace vorka {

namespace {

// The window's outer heights include 480 twips of title bar and borders; Qt sizes the client area.
constexpr int kFrameTwips = 480;
constexpr int kCompactHeightTwips = 2300;
constexpr int kClientWidthTwips = 13215;
constexpr int kClientHeightTwips = 9585;
constexpr int kMaxNotesShown = 10;

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

} // namespace

QSize MainWindow::compactSize()
{
    return {twips(kClientWidthTwips), twips(kCompactHeightTwips - kFrameTwips)};
}

QSize MainWindow::fullSize()
{
    return {twips(kClientWidthTwips), twips(kClientHeightTwips)};
}

MainWindow::MainWindow(MediaPlayer &player, FileDialog &fileDialog, MessageBoxes &messages, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_player(player),
      m_fileDialog(fileDialog),
      m_messages(messages)
{
    initIconResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vorka SRT ver.1.0"));
    setWindowIcon(svgIcon(QStringLiteral(":/icons/app.svg")));
    setFont(windowFont(8.25));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(grey);
    setAutoFillBackground(true);

    m_model = new SubtitleModel(this);
    m_scratchModel = new SubtitleModel(this);
    m_undoStack = new QUndoStack(this);

    buildTopBar();
    buildRangeStrip();
    buildToolRow();
    buildPlayerPanel();
    buildTablePanel();
    buildActions();
    new VideoPreview(*this);

    // Start-up: compact, centred, no range, the table set up with its header and one empty row.
    setFixedSize(compactSize());
    centreOnScreen();
    m_startTitle = 0;
    m_endTitle = 0;
    m_fileNameBox->clear();
    SetupGrid();
    SubtitleDocument initial;
    initial.setRows(2);
    m_model->setDocument(std::move(initial));
}

MainWindow::~MainWindow() = default;

void MainWindow::buildActions()
{
    QAction *undo = m_undoStack->createUndoAction(this);
    undo->setShortcut(QKeySequence::Undo);
    addAction(undo);
    QAction *redo = m_undoStack->createRedoAction(this);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addAction(redo);
}

void MainWindow::centreOnScreen()
{
    const QScreen *current = screen();
    if (!current)
        return;
    const QRect area = current->geometry();
    if (area.height() <= 600)
        return;
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void MainWindow::letWindowRepaint()
{
    repaint();
    // Draw the grown window before the file is read; the user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::setFileButtonsEnabled(bool enabled)
{
    m_openButton->setEnabled(enabled);
    m_saveButton->setEnabled(enabled);
    m_joinButton->setEnabled(enabled);
    m_cutButton->setEnabled(enabled);
}

void MainWindow::ExpandForm()
{
    setFixedSize(fullSize());
    m_expanded = true;
    centreOnScreen();
    letWindowRepaint();
}

void MainWindow::SetupGrid()
{
    const int widths[] = {700, 1200, 1200, 4900};
    for (int column = 0; column < 4; ++column)
        m_table->setColumnWidth(column, twips(widths[column]));
}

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
    if (!m_player.fileName().isEmpty()) {
        m_previewTimer->start();
        seekToRow(1);
    }
    // The command line is read before the window is first shown; the notes wait for it.
    QTimer::singleShot(0, this, &MainWindow::showReadNotes);
}

void MainWindow::openCommand()
{
    if (!settleUnsavedChanges())
        return;
    m_subtitleFile.clear();
    m_previewLabel->clear();
    m_previewTimer->stop();
    setFileButtonsEnabled(false);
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
    for (const ReadNote &note : result->notes)
        m_pendingNotes.append(QStringLiteral("Line %1: %2").arg(note.line).arg(QString::fromStdString(note.message)));
    m_pendingNotesFile = m_subtitleFile;
    m_table->show();
    m_table->setTopRow(m_model->document().rows() - 1);
    return true;
}

void MainWindow::showReadNotes()
{
    if (m_pendingNotes.isEmpty())
        return;
    QStringList shown = m_pendingNotes.mid(0, kMaxNotesShown);
    if (m_pendingNotes.size() > kMaxNotesShown)
        shown.append(QStringLiteral("... and %1 more.").arg(m_pendingNotes.size() - kMaxNotesShown));
    const QString heading = QStringLiteral("%1 was read with %2 repair(s):").arg(m_pendingNotesFile).arg(m_pendingNotes.size());
    m_pendingNotes.clear();
    m_messages.list(heading, shown);
}

void MainWindow::OpenMatchingVideo()
{
    m_player.stop();
    m_player.clearSettings();
    if (QWidget *video = findChild<QWidget *>(QStringLiteral("MediaPlayer1")))
        video->setGeometry(twipsRect(120, 240, 4335, 3735));
    const QString base = m_subtitleFile.left(m_subtitleFile.size() - 4);
    bool found = false;
    for (const char *extension : {".avi", ".mpg", ".mp4", ".mkv"}) {
        const QString candidate = base + QLatin1String(extension);
        if (fileExists(candidate)) {
            m_player.setEnabled(true);
            if (!m_player.open(candidate))
                return;
            m_backButton->show();
            m_forwardButton->show();
            found = true;
            break;
        }
        m_player.unload();
        m_player.setEnabled(false);
    }
    if (!found) {
        m_backButton->hide();
        m_forwardButton->hide();
    }
    m_player.clearSettings();
    if (m_player.fileName().isEmpty() && !m_player.isEnabled())
        m_videoTimeLabel->setText(QStringLiteral("00:00:00,000"));
}

void MainWindow::aboutCommand()
{
    if (!m_aboutBox) {
        m_aboutBox = new AboutBox(this);
        if (const QScreen *current = screen()) {
            const QRect area = current->geometry();
            m_aboutBox->move(area.center() - QPoint(m_aboutBox->width() / 2, m_aboutBox->height() / 2));
        }
    }
    m_aboutBox->show();
    m_aboutBox->raise();
}

void MainWindow::clearOffset()
{
    m_offsetHours->setText(QStringLiteral("00"));
    m_offsetMinutes->setText(QStringLiteral("00"));
    m_offsetSeconds->setText(QStringLiteral("00"));
    m_offsetMilliseconds->setText(QStringLiteral("000"));
}

bool MainWindow::hasUnsavedChanges() const
{
    return !m_undoStack->isClean();
}

bool MainWindow::settleUnsavedChanges()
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

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    m_player.stop();
    if (m_aboutBox)
        m_aboutBox->close();
    event->accept();
}

} // namespace vorka
