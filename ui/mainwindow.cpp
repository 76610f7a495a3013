// The window itself: its panels and how they meet, start-up, its sizes, About, Exit and shutdown.
#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QUndoStack>

#include "platform/messageboxes.h"
#include "ui/aboutbox.h"
#include "ui/autosynccommands.h"
#include "ui/celleditors.h"
#include "ui/filebar.h"
#include "ui/frameratecommand.h"
#include "ui/menus.h"
#include "ui/offsetpanel.h"
#include "ui/picturebutton.h"
#include "ui/playerpanel.h"
#include "ui/pointsynccommands.h"
#include "ui/rangecontroller.h"
#include "ui/rangeslider.h"
#include "ui/rangestrip.h"
#include "ui/rowmenu.h"
#include "ui/statusline.h"
#include "ui/stopwatch.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/svgicon.h"
#include "ui/tablepanel.h"
#include "ui/timingbuttons.h"
#include "ui/timingcommands.h"
#include "ui/twips.h"
#include "ui/videocommands.h"
#include "ui/videopreview.h"
#include "ui/windowfont.h"
#include "ui/windowlayout.h"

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
                          | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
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

    buildPanels();
    wirePanels();
    buildActions();
    m_menus = new WindowMenus(*this, *m_fileBar, *m_undoStack, *m_timing, *m_range);
    makeRoomForMenuBar();
    m_layout = new WindowLayout(*m_playerPanel, *m_tablePanel, this);
    QMenu *viewMenu = m_menus->addMenu(QStringLiteral("&View"));
    viewMenu->setObjectName(QStringLiteral("menuView"));
    viewMenu->addAction(m_tablePanel->readingColumnsAction());
    m_videoCommands = new VideoCommands(*m_menus->addMenu(QStringLiteral("&Video")), *m_model, *m_range, *m_preview,
                                        m_messages, this);
    // Point sync, frame rate and automatic sync put their items here.
    m_syncMenu = m_menus->addMenu(QStringLiteral("&Sync"));
    m_syncMenu->setObjectName(QStringLiteral("menuSync"));
    m_menus->addOffsetItems(*m_offset, *m_timingButtons);
    m_menus->addHelpMenu(*this);
    // A double-click on a subtitle takes the video to its start.
    connect(m_tablePanel->table(), &QAbstractItemView::doubleClicked, m_preview,
            [this](const QModelIndex &index) { m_preview->seekToRow(SubtitleModel::documentRow(index)); });
    m_status = new StatusLine(this);
    wireStatusLine();
    new PointSyncCommands(*m_syncMenu, *this, *m_model, *m_undoStack, m_messages, *m_range, *m_preview, *m_status);
    m_syncMenu->addSeparator();
    new FrameRateCommand(*m_syncMenu, *this, *m_model, *m_undoStack, m_messages, *m_range, *m_status);
    m_autoSync = new AutoSyncCommands(*m_syncMenu, *m_model, *m_undoStack, *m_range, *m_preview, m_fileDialog, m_messages, *this);
    connect(m_autoSync, &AutoSyncCommands::said, m_status, &StatusLine::say);
    setAcceptDrops(true);

    // Start-up: compact, centred, no range, the table set up with its header alone. (No blank
    // subtitle row: the file buttons come on even when the first Open is cancelled, and such a
    // row would be saved as a broken subtitle and would stop a join.)
    fitClientArea(compactSize());
    if (!restorePlacement())
        centreOnScreen();
    m_fileBar->clearFileName();
    m_tablePanel->SetupGrid();
}

MainWindow::~MainWindow()
{
    // The undo stack, deleted with the children after this part of the window is gone, clears
    // itself and reports a new index; the status refresh must not hear it.
    m_undoStack->disconnect(this);
}

// The order of building is the order of the window's tab chain.
void MainWindow::buildPanels()
{
    m_fileBar = new FileBar(*this);
    m_rangeStrip = new RangeStrip(*this);
    m_offset = new OffsetPanel(*this);
    m_stopwatch = new Stopwatch(*this);
    m_timingButtons = new TimingButtons(*this);
    m_playerPanel = new PlayerPanel(*this, m_player);
    m_tablePanel = new TablePanel(*this, *m_model, *m_scratchModel);
    m_rowMenu = new RowMenu(*this, *m_tablePanel->table(), *m_model, *m_undoStack, m_messages);

    m_range = new RangeController(*m_rangeStrip, *m_tablePanel->table(), *m_model, m_messages, this);
    m_preview = new VideoPreview(*m_playerPanel, *m_rangeStrip->videoTimeLabel(), *m_model, *m_range, m_player, m_messages, this);
    m_timing = new TimingCommands(*this, *m_model, *m_undoStack, m_messages, *m_offset, *m_range, *m_preview);
    m_cellEditors = new CellEditors(*m_tablePanel->table(), m_tablePanel->timeEditor(), m_tablePanel->textEditor(),
                                    *m_model, *m_undoStack, m_messages, this);
}

void MainWindow::wirePanels()
{
    connect(m_fileBar->openButton(), &QAbstractButton::clicked, this, &MainWindow::openCommand);
    connect(m_fileBar->saveButton(), &QAbstractButton::clicked, this, &MainWindow::saveCommand);
    connect(m_fileBar->joinButton(), &QAbstractButton::clicked, this, &MainWindow::joinCommand);
    connect(m_fileBar->aboutButton(), &QAbstractButton::clicked, this, &MainWindow::aboutCommand);
    connect(m_fileBar->exitButton(), &QAbstractButton::clicked, this, &QWidget::close);

    // The slider, the table and the video follow one another.
    connect(m_range, &RangeController::rowChosen, m_preview, &VideoPreview::seekToRow);
    connect(m_preview, &VideoPreview::subtitleOnShow, m_range, &RangeController::highlightRow);
    connect(m_cellEditors, &CellEditors::rowPicked, m_range, &RangeController::highlightRow);
    connect(m_cellEditors, &CellEditors::rowPicked, m_preview, &VideoPreview::seekToRow);

    connect(m_stopwatch, &Stopwatch::readingTaken, m_offset, &OffsetPanel::takeReading);
    connect(m_stopwatch, &Stopwatch::startedTiming, m_preview, &VideoPreview::startPlayback);
    connect(m_stopwatch, &Stopwatch::stoppedTiming, m_preview, &VideoPreview::pausePlayback);

    connect(m_rowMenu, &RowMenu::rowsChanged, m_range, &RangeController::resetAfterRowChange);
    wireTimingCommands();
}

void MainWindow::wireTimingCommands()
{
    const auto onClick = [this](QAbstractButton *button, void (TimingCommands::*handler)()) {
        connect(button, &QAbstractButton::clicked, m_timing, handler);
    };
    onClick(m_timingButtons->earlier(), &TimingCommands::earlierClicked);
    onClick(m_timingButtons->later(), &TimingCommands::laterClicked);
    onClick(m_timingButtons->shrink(), &TimingCommands::shrinkClicked);
    onClick(m_timingButtons->stretch(), &TimingCommands::stretchClicked);
    onClick(m_fileBar->cutButton(), &TimingCommands::cutClicked);
    onClick(m_timingButtons->fixOverlaps(), &TimingCommands::fixOverlapsClicked);
    onClick(m_timingButtons->fitEnd(), &TimingCommands::fitEndClicked);
    onClick(m_timingButtons->replace(), &TimingCommands::replaceClicked);
    connect(m_timing, &TimingCommands::timesChanged, m_range, &RangeController::ShowRange);
    connect(m_timing, &TimingCommands::rowsChanged, m_range, &RangeController::ResetRange);
}

void MainWindow::buildActions()
{
    // The keys of Undo and Redo belong to the menu bar's Edit menu.
    // The Edit menu: a right click on the window where no control takes it.
    auto *editMenu = new QMenu(QStringLiteral("Edit"), this);
    editMenu->setObjectName(QStringLiteral("mnuEdit"));
    QAction *menuUndo = m_undoStack->createUndoAction(editMenu);
    menuUndo->setObjectName(QStringLiteral("mnuUndo"));
    QAction *menuRedo = m_undoStack->createRedoAction(editMenu);
    menuRedo->setObjectName(QStringLiteral("mnuRedo"));
    editMenu->addAction(menuUndo);
    editMenu->addAction(menuRedo);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, editMenu,
            [this, editMenu](const QPoint &where) { editMenu->popup(mapToGlobal(where)); });
}

void MainWindow::makeRoomForMenuBar()
{
    const int barHeight = m_menus->menuBar()->sizeHint().height();
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != m_menus->menuBar() && !child->isWindow())
            child->move(child->x(), child->y() + barHeight);
    }
    m_menus->menuBar()->setGeometry(0, 0, compactSize().width(), barHeight);
}

void MainWindow::wireStatusLine()
{
    m_status->followUndoStack(*m_undoStack);
    const auto refresh = [this] { refreshStatus(); };
    connect(m_undoStack, &QUndoStack::indexChanged, this, refresh);
    connect(m_model, &QAbstractItemModel::modelReset, this, refresh);
    connect(m_rangeStrip->slider(), &RangeSlider::released, this, refresh);
    connect(m_rangeStrip->selectStartButton(), &QAbstractButton::clicked, this, refresh);
    connect(m_rangeStrip->selectEndButton(), &QAbstractButton::clicked, this, refresh);
    connect(m_range, &RangeController::rangeSelected, this, refresh);
    connect(m_timing, &TimingCommands::timesChanged, this, refresh);
    connect(m_timing, &TimingCommands::rowsChanged, this, refresh);
    connect(m_rowMenu, &RowMenu::rowsChanged, this, refresh);
    connect(m_menus->selectAllAction(), &QAction::triggered, this, refresh);
    connect(m_timing, &TimingCommands::said, m_status, &StatusLine::say);
    connect(m_videoCommands, &VideoCommands::said, m_status, &StatusLine::say);
}

void MainWindow::refreshStatus()
{
    m_status->setCount(m_model->document().subtitleCount());
    m_status->setRange(m_range->startTitle(), m_range->endTitle());
}

QSize MainWindow::clientSize() const
{
    return size() - QSize(0, m_menus->menuBar()->height() + m_status->height());
}

void MainWindow::letWindowRepaint()
{
    repaint();
    // Draw the grown window before the file is read; the user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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

QString MainWindow::seekTime() const
{
    return m_preview->seekTime();
}

bool MainWindow::isVideoEnabled() const
{
    return m_preview->isVideoEnabled();
}

int MainWindow::startTitle() const
{
    return m_range->startTitle();
}

int MainWindow::endTitle() const
{
    return m_range->endTitle();
}

SubtitleTableView *MainWindow::table() const
{
    return m_tablePanel->table();
}

RangeSlider *MainWindow::slider() const
{
    return m_rangeStrip->slider();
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
    savePlacement();
    m_preview->stopPlayer();
    if (m_aboutBox)
        m_aboutBox->close();
    event->accept();
}

} // namespace vorka
