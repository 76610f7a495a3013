// The window itself: its parts and how they meet, About and shutdown.
#include "ui/mainwindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMenu>
#include <QUndoStack>

#include "ui/aboutbox.h"
#include "ui/autosynccommands.h"
#include "ui/celleditors.h"
#include "ui/documentundo.h"
#include "ui/dropopener.h"
#include "ui/editbox.h"
#include "ui/filebar.h"
#include "ui/filecommands.h"
#include "ui/longlineedit.h"
#include "ui/findbar.h"
#include "ui/formpanel.h"
#include "ui/frameratecommand.h"
#include "ui/joincommand.h"
#include "ui/menus.h"
#include "ui/offsetpanel.h"
#include "ui/picturebutton.h"
#include "ui/pointsynccommands.h"
#include "ui/qualitypanel.h"
#include "ui/recentfiles.h"
#include "ui/rangecontroller.h"
#include "ui/rangeslider.h"
#include "ui/rangestrip.h"
#include "ui/rowcommands.h"
#include "ui/rowmenu.h"
#include "ui/spellingcommands.h"
#include "ui/statusline.h"
#include "ui/stopwatch.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitleoverlay.h"
#include "ui/subtitletableview.h"
#include "ui/svgicon.h"
#include "ui/tablepanel.h"
#include "ui/timelinecommands.h"
#include "ui/timelinestrip.h"
#include "ui/timingcommands.h"
#include "ui/videocommands.h"
#include "ui/videopreview.h"
#include "ui/windowfont.h"
#include "ui/windowplacement.h"

// Our icons live in this static library; they must be registered before the first use.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace vorka {

MainWindow::MainWindow(MediaPlayer &player, FileDialog &fileDialog, MessageBoxes &messages, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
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
    m_undoStack = new QUndoStack(this);
    m_model->setUndoStack(m_undoStack);

    // The form at the top left; the column beside it and the row under it are kept for an edit
    // box and a timeline, and take no room while they are empty.
    auto *centre = new QWidget(this);
    auto *grid = new QGridLayout(centre);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_form = new FormPanel(*m_model, m_player, centre);
    grid->addWidget(m_form, 0, 0);
    setCentralWidget(centre);

    buildControllers();
    buildCommands();
    wirePanels();
    buildMenus();
    wireStatusLine();
    new DropOpener(*this, *m_form, *m_files);

    // Start-up: compact, centred, no range, the table set up with its header alone. (No blank
    // subtitle row: the file buttons come on even when the first Open is cancelled, and such a
    // row would be saved as a broken subtitle and would stop a join.)
    m_placement->start();
    m_form->fileBar().clearFileName();
    m_form->tablePanel().SetupGrid();
}

MainWindow::~MainWindow()
{
    // The undo stack, deleted with the children after this part of the window is gone, clears
    // itself and reports a new index; the status refresh must not hear it.
    m_undoStack->disconnect(this);
    // Closing hides the docks and bars, whose refit would measure a window half taken down.
    for (QObject *part : children())
        part->disconnect(m_placement);
}

void MainWindow::buildControllers()
{
    SubtitleTableView &table = *m_form->tablePanel().table();
    m_rowMenu = new RowMenu(*this, table, *m_model, *m_undoStack, m_messages);
    m_range = new RangeController(m_form->rangeStrip(), table, *m_model, m_messages, this);
    m_preview = new VideoPreview(m_form->playerPanel(), *m_form->rangeStrip().videoTimeLabel(), *m_model, *m_range,
                                 m_player, m_messages, this);
    m_cellEditors = new CellEditors(table, m_form->tablePanel().timeEditor(), m_form->tablePanel().textEditor(),
                                    *m_model, *m_undoStack, m_messages, this);
    new DocumentUndo(*this, *m_model, *m_cellEditors, *m_range);
}

void MainWindow::buildCommands()
{
    m_timing = new TimingCommands(*this, *m_model, *m_undoStack, m_messages, m_form->offset(), *m_range, *m_preview);
    m_status = new StatusLine(this);
    setStatusBar(m_status);
    m_placement = new WindowPlacement(*this, *m_form);
    m_files = new FileCommands({*m_form, *m_placement, *m_range, *m_preview, *m_cellEditors, *m_status}, *m_model,
                               *m_undoStack, m_fileDialog, m_messages, this);
    m_join = new JoinCommand(*m_model, *m_undoStack, *m_range, *table(), m_fileDialog, m_messages, this);
    connect(m_join, &JoinCommand::fileChosen, m_files, &FileCommands::setSubtitleFile);
}

void MainWindow::buildMenus()
{
    m_menus = new WindowMenus(*this, m_form->fileBar(), *m_files, *m_join, *m_undoStack, *m_timing, *m_range);
    setMenuBar(m_menus->menuBar());
    m_menus->addEditPopup(*this, *m_undoStack);
    auto *rows = new RowCommands(*table(), *m_model, *m_undoStack, *m_cellEditors, *m_range, this);
    rows->addItems(*m_menus->editMenu());
    rows->addRowMenuItems(*m_rowMenu);
    connect(rows, &RowCommands::rowsChanged, m_range, &RangeController::resetAfterRowChange);
    connect(rows, &RowCommands::said, m_status, &StatusLine::say);
    connect(m_files, &FileCommands::fileUsed, this, [this](const QString &path) { m_menus->recentFiles().add(path); });
    QMenu *viewMenu = m_menus->addMenu(QStringLiteral("&View"));
    viewMenu->setObjectName(QStringLiteral("menuView"));
    viewMenu->addAction(m_form->tablePanel().readingColumnsAction());
    viewMenu->addAction((new SubtitleOverlay(m_form->playerPanel(), *m_model, *m_preview))->toggleAction());
    auto *quality = new QualityPanel(*m_model, *m_undoStack, this);
    addDockWidget(Qt::RightDockWidgetArea, quality);
    quality->hide();
    viewMenu->addAction(quality->toggleViewAction());
    connect(quality, &QualityPanel::subtitleChosen, m_range, &RangeController::highlightRow);
    connect(quality, &QualityPanel::said, m_status, &StatusLine::say);
    // The timeline in the row under the form, across the whole width; it takes the height the
    // window has beyond the form's.
    m_timeline = new TimelineStrip(*m_model, *m_range, *slider(), *m_preview, centralWidget());
    auto *grid = static_cast<QGridLayout *>(centralWidget()->layout());
    grid->addWidget(m_timeline, 1, 0, 1, -1);
    // Hidden, its row must not take the height from the form.
    const auto stretch = [grid](bool shown) { grid->setRowStretch(1, shown ? 1 : 0); };
    stretch(m_timeline->toggleAction()->isChecked());
    connect(m_timeline->toggleAction(), &QAction::toggled, this, stretch);
    connect(m_placement, &WindowPlacement::expanded, m_timeline, &TimelineStrip::takeHeight);
    m_timeline->addViewItems(*viewMenu);
    auto *find = new FindBar(m_model->document(), [this] { return m_range->highlightedRow(); }, this);
    addToolBar(Qt::BottomToolBarArea, find);
    m_menus->editMenu()->addSeparator();
    find->addActions(*m_menus->editMenu());
    connect(find, &FindBar::found, m_range, &RangeController::highlightRow);
    auto *spelling = new SpellingCommands(*m_menus->editMenu(), *m_model, *m_range, *table(), *m_cellEditors, this);
    connect(m_files, &FileCommands::fileUsed, spelling, &SpellingCommands::fileUsed);
    connect(spelling, &SpellingCommands::said, m_status, &StatusLine::say);
    spelling->underline(*m_form->tablePanel().editBox()->textField());
    // The form keeps its size beside the dock and above the bar: the window grows for them.
    connect(quality, &QDockWidget::visibilityChanged, m_placement, &WindowPlacement::refit);
    connect(find, &QToolBar::visibilityChanged, m_placement, &WindowPlacement::refit);
    m_videoCommands = new VideoCommands(*m_menus->addMenu(QStringLiteral("&Video")), *m_model, *m_range, *m_preview,
                                        m_messages, this);
    connect(m_videoCommands->openVideoAction(), &QAction::triggered, m_files, &FileCommands::openVideoCommand);
    auto *timingKeys = new TimelineCommands(*m_menus->addMenu(QStringLiteral("&Timing")), *m_model, *m_range,
                                            *m_preview, m_timeline->view(), *this, this);
    connect(timingKeys, &TimelineCommands::said, m_status, &StatusLine::say);
    // Point sync, frame rate and automatic sync put their items here.
    m_syncMenu = m_menus->addMenu(QStringLiteral("&Sync"));
    m_syncMenu->setObjectName(QStringLiteral("menuSync"));
    new PointSyncCommands(*m_syncMenu, *this, *m_model, *m_undoStack, m_messages, *m_range, *m_preview, *m_status);
    m_syncMenu->addSeparator();
    new FrameRateCommand(*m_syncMenu, *this, *m_model, *m_undoStack, m_messages, *m_range, *m_status);
    m_autoSync = new AutoSyncCommands(*m_syncMenu, *m_model, *m_undoStack, *m_range, *m_preview, m_fileDialog,
                                      m_messages, *this);
    m_menus->addOffsetItems(m_form->offset(), m_form->timingButtons());
    m_menus->addHelpMenu(*this);
    connect(m_menus->aboutAction(), &QAction::triggered, this, &MainWindow::aboutCommand);
    m_menus->addSettingsItem(*this);
}

void MainWindow::wirePanels()
{
    FileBar &bar = m_form->fileBar();
    connect(bar.openButton(), &QAbstractButton::clicked, m_files, &FileCommands::openCommand);
    connect(bar.saveButton(), &QAbstractButton::clicked, m_files, &FileCommands::saveCommand);
    connect(bar.joinButton(), &QAbstractButton::clicked, m_join, &JoinCommand::run);
    connect(bar.aboutButton(), &QAbstractButton::clicked, this, &MainWindow::aboutCommand);
    connect(bar.exitButton(), &QAbstractButton::clicked, this, &QWidget::close);

    // The slider, the table and the video follow one another.
    connect(m_range, &RangeController::rowChosen, m_preview, &VideoPreview::seekToRow);
    connect(m_preview, &VideoPreview::subtitleOnShow, m_range, &RangeController::highlightRow);
    connect(m_cellEditors, &CellEditors::rowPicked, m_range, &RangeController::highlightRow);
    connect(m_cellEditors, &CellEditors::rowPicked, m_preview, &VideoPreview::seekToRow);
    // A double click where it opens no editor takes the video to the subtitle's start.
    connect(table(), &QAbstractItemView::doubleClicked, m_preview, [this](const QModelIndex &index) {
        if (!CellEditors::opensEditor(index))
            m_preview->seekToRow(SubtitleModel::documentRow(index));
    });

    Stopwatch &stopwatch = m_form->stopwatch();
    connect(&stopwatch, &Stopwatch::readingTaken, &m_form->offset(), &OffsetPanel::takeReading);
    connect(&stopwatch, &Stopwatch::startedTiming, m_preview, &VideoPreview::startPlayback);
    connect(&stopwatch, &Stopwatch::stoppedTiming, m_preview, &VideoPreview::pausePlayback);

    connect(m_rowMenu, &RowMenu::rowsChanged, m_range, &RangeController::resetAfterRowChange);
    m_timing->bindButtons(m_form->timingButtons(), *bar.cutButton());
    connect(m_timing, &TimingCommands::timesChanged, m_range, &RangeController::ShowRange);
    connect(m_timing, &TimingCommands::rowsChanged, m_range, &RangeController::ResetRange);
}

void MainWindow::wireStatusLine()
{
    m_status->followUndoStack(*m_undoStack);
    const auto refresh = [this] { refreshStatus(); };
    connect(m_undoStack, &QUndoStack::indexChanged, this, refresh);
    connect(m_model, &QAbstractItemModel::modelReset, this, refresh);
    connect(m_range, &RangeController::rangeChanged, this, refresh);
    connect(m_timing, &TimingCommands::said, m_status, &StatusLine::say);
    connect(m_videoCommands, &VideoCommands::said, m_status, &StatusLine::say);
    connect(m_autoSync, &AutoSyncCommands::said, m_status, &StatusLine::say);
    connect(m_timeline, &TimelineStrip::said, m_status, &StatusLine::say);
}

void MainWindow::refreshStatus()
{
    m_status->setCount(m_model->document().subtitleCount());
    m_status->setRange(m_range->startTitle(), m_range->endTitle());
}

QSize MainWindow::clientSize() const
{
    return centralWidget()->size();
}

void MainWindow::aboutCommand()
{
    if (!m_aboutBox)
        m_aboutBox = new AboutBox(this);
    m_aboutBox->showCentred();
}

SubtitleTableView *MainWindow::table() const { return m_form->tablePanel().table(); }
RangeSlider *MainWindow::slider() const { return m_form->rangeStrip().slider(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_files->settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    m_placement->save();
    m_preview->stopPlayer();
    if (m_aboutBox)
        m_aboutBox->close();
    event->accept();
}

} // namespace vorka
