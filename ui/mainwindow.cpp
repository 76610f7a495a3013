// The window itself: its parts and how they meet, About and shutdown.
#include "ui/mainwindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMenu>
#include <QUndoStack>

#include "ui/aboutbox.h"
#include "ui/celleditors.h"
#include "ui/documentundo.h"
#include "ui/dropopener.h"
#include "ui/edittools.h"
#include "ui/filebar.h"
#include "ui/filecommands.h"
#include "ui/formpanel.h"
#include "ui/joincommand.h"
#include "ui/menus.h"
#include "ui/offsetpanel.h"
#include "ui/picturebutton.h"
#include "ui/rangecontroller.h"
#include "ui/rangeslider.h"
#include "ui/rangestrip.h"
#include "ui/rowmenu.h"
#include "ui/statusline.h"
#include "ui/stopwatch.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/syncmenu.h"
#include "ui/svgicon.h"
#include "ui/tablepanel.h"
#include "ui/timelinestrip.h"
#include "ui/timingcommands.h"
#include "ui/videomenus.h"
#include "ui/videopreview.h"
#include "ui/viewmenu.h"
#include "ui/windowfont.h"
#include "ui/windowparts.h"
#include "ui/windowplacement.h"

namespace vorka {

MainWindow::MainWindow(MediaPlayer &player, FileDialog &fileDialog, MessageBoxes &messages, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_player(player),
      m_fileDialog(fileDialog),
      m_messages(messages)
{
    registerIcons();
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
    m_status->followDocument(*m_model, *m_range, *m_undoStack);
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
    m_undoStack->disconnect(m_status);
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
    connect(m_timing, &TimingCommands::said, m_status, &StatusLine::say);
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
    const WindowParts parts{*this, *m_form, *m_model, *m_undoStack, *m_range, *m_preview, *m_cellEditors,
                            *m_status, *m_placement, *m_files, *m_menus, m_fileDialog, m_messages};
    new EditTools(parts, *m_rowMenu);
    m_view = new ViewMenu(parts);
    new VideoMenus(parts, timeline().view());
    m_sync = new SyncMenu(parts);
    m_menus->addOffsetItems(m_form->offset(), m_form->timingButtons());
    m_menus->addHelpMenu(*this);
    m_menus->addSettingsItem(*this);
}

void MainWindow::wirePanels()
{
    FileBar &bar = m_form->fileBar();
    connect(bar.openButton(), &QAbstractButton::clicked, m_files, &FileCommands::openCommand);
    connect(bar.saveButton(), &QAbstractButton::clicked, m_files, &FileCommands::saveCommand);
    connect(bar.joinButton(), &QAbstractButton::clicked, m_join, &JoinCommand::run);
    connect(bar.aboutButton(), &QAbstractButton::clicked, this, [this] { AboutBox::showFor(*this); });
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

QSize MainWindow::clientSize() const
{
    return centralWidget()->size();
}

SubtitleTableView *MainWindow::table() const { return m_form->tablePanel().table(); }
RangeSlider *MainWindow::slider() const { return m_form->rangeStrip().slider(); }
QMenu *MainWindow::syncMenu() const { return m_sync->menu(); }
AutoSyncCommands &MainWindow::autoSync() { return m_sync->autoSync(); }
TimelineStrip &MainWindow::timeline() { return m_view->timeline(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_files->settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    m_placement->save();
    m_preview->stopPlayer();
    AboutBox::closeFor(*this);
    event->accept();
}

} // namespace vorka
