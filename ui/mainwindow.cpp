// The window itself: start-up, its sizes, About, Exit and shutdown.
#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QUndoStack>

#include "platform/mediaplayer.h"
#include "platform/messageboxes.h"
#include "ui/aboutbox.h"
#include "ui/picturebutton.h"
#include "ui/rangeslider.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/svgicon.h"
#include "ui/timingcommands.h"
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
    m_model->setUndoStack(m_undoStack);

    buildTopBar();
    buildRangeStrip();
    buildToolRow();
    buildPlayerPanel();
    buildTablePanel();
    buildActions();
    new VideoPreview(*this);
    new TimingCommands(*this);
    attachEditing();

    // Start-up: compact, centred, no range, the table set up with its header alone. (No blank
    // subtitle row: the file buttons come on even when the first Open is cancelled, and such a
    // row would be saved as a broken subtitle and would stop a join.)
    setFixedSize(compactSize());
    centreOnScreen();
    m_startTitle = 0;
    m_endTitle = 0;
    m_fileNameBox->clear();
    SetupGrid();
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
