#pragma once

#include <QMainWindow>

class QMenu;
class QUndoStack;

namespace vorka {

class AutoSyncCommands;
class CellEditors;
class FileCommands;
class FileDialog;
class FormPanel;
class JoinCommand;
class MediaPlayer;
class MessageBoxes;
class RangeController;
class RangeSlider;
class RowMenu;
class StatusLine;
class SubtitleModel;
class SubtitleTableView;
class SyncMenu;
class TimelineStrip;
class TimingCommands;
class VideoPreview;
class ViewMenu;
class WindowMenus;
class WindowPlacement;

// The main window, Form1: the form (FormPanel) in a layout that leaves room beside and below it,
// the menus and the status bar around it. It builds the command objects and the controllers,
// hands each the parts it acts on, and connects what one reports to the one that follows it.
// Every change to the document goes through undoStack().
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(MediaPlayer &player, FileDialog &fileDialog, MessageBoxes &messages, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Opening, saving and the unsaved-work question.
    FileCommands &files() { return *m_files; }

    // The window's parts, and what they hold, as the tests and the benchmarks reach them.
    FormPanel &form() { return *m_form; }
    SubtitleModel &model() { return *m_model; }
    QUndoStack &undoStack() { return *m_undoStack; }
    RangeController &range() { return *m_range; }
    VideoPreview &preview() { return *m_preview; }
    SubtitleTableView *table() const;
    RangeSlider *slider() const;
    WindowMenus &menus() { return *m_menus; }
    QMenu *syncMenu() const;
    AutoSyncCommands &autoSync();
    StatusLine &statusLine() { return *m_status; }
    TimelineStrip &timeline();
    // The area between the menu and the status bars; at the smallest, the form's own size.
    QSize clientSize() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControllers();
    void buildCommands();
    void buildMenus();
    void wirePanels();

    MediaPlayer &m_player;
    FileDialog &m_fileDialog;
    MessageBoxes &m_messages;

    SubtitleModel *m_model = nullptr;
    QUndoStack *m_undoStack = nullptr;
    FormPanel *m_form = nullptr;
    RowMenu *m_rowMenu = nullptr;
    RangeController *m_range = nullptr;
    VideoPreview *m_preview = nullptr;
    CellEditors *m_cellEditors = nullptr;
    TimingCommands *m_timing = nullptr;
    StatusLine *m_status = nullptr;
    WindowPlacement *m_placement = nullptr;
    FileCommands *m_files = nullptr;
    JoinCommand *m_join = nullptr;
    WindowMenus *m_menus = nullptr;
    ViewMenu *m_view = nullptr;
    SyncMenu *m_sync = nullptr;
};

} // namespace vorka
