#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QMenu;
class QUndoStack;

namespace vorka {

class AboutBox;
class AutoSyncCommands;
class CellEditors;
class FileBar;
class FileDialog;
class MediaPlayer;
class MessageBoxes;
class OffsetPanel;
class PlayerPanel;
class RangeController;
class RangeSlider;
class RangeStrip;
class RowMenu;
class StatusLine;
class Stopwatch;
class SubtitleModel;
class SubtitleTableView;
class TablePanel;
class TimingButtons;
class TimingCommands;
class VideoCommands;
class VideoPreview;
class WindowLayout;
class WindowMenus;

// The main window, Form1. It builds its panels (the top bar, the range strip, the offset panel,
// the stopwatch, the timing buttons, the player panel and the table), wires what they report to
// the panel that acts on it, and runs the file commands: opening, saving, joining, About, Exit.
// Every change to the document goes through undoStack().
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(MediaPlayer &player, FileDialog &fileDialog, MessageBoxes &messages, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Opens the file named by the program's first argument, when it names an .srt file.
    void OpenFromCommandLine(const QString &argument);

    // Gives the window its full height and centres it.
    void ExpandForm();
    // Reads subtitleFile() into the table; false (with the reason shown) when it cannot be read.
    bool LoadSrt();

    // The commands of the top bar, as their buttons run them.
    void openCommand();
    void saveCommand();
    void joinCommand();
    void aboutCommand();
    // Save from the menu: the current file is written without a dialog; the dialog comes only
    // when the document has no file yet.
    void saveToCurrentFileCommand();
    // Opens path as "Open .srt" opens the file it chose, after the unsaved-work question; in the
    // given encoding (an iconv name) or, when it is empty, in the one the file looks like.
    // False when the question was cancelled or the file could not be read.
    bool openFile(const QString &path, const QString &encoding = {});
    // Reads the open file again in encoding.
    void reopenWithEncoding(const QString &encoding);
    // The encoding the open file was read in; "" when none is open.
    QString documentEncoding() const;
    // Plays path with the subtitles as they are (a video dropped on the window).
    void playVideo(const QString &path);

    QString subtitleFile() const { return m_subtitleFile; }
    bool isExpanded() const { return m_expanded; }
    // The window's own mark that OpenMatchingVideo found and loaded a video.
    bool isVideoEnabled() const;
    bool hasUnsavedChanges() const;

    // The window's parts, and what they hold, as the tests and the benchmarks reach them.
    SubtitleModel &model() { return *m_model; }
    QUndoStack &undoStack() { return *m_undoStack; }
    RangeController &range() { return *m_range; }
    SubtitleTableView *table() const;
    RangeSlider *slider() const;
    int startTitle() const;
    int endTitle() const;
    QString seekTime() const;

    // The area under the menu bar that holds the panels; its size is compactSize() or fullSize().
    QSize clientSize() const;
    WindowMenus &menus() { return *m_menus; }
    QMenu *syncMenu() const { return m_syncMenu; }
    AutoSyncCommands &autoSync() { return *m_autoSync; }
    StatusLine &statusLine() { return *m_status; }

    // Client-area sizes, device-independent pixels.
    static QSize compactSize();
    static QSize fullSize();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // An .srt dropped on the window is opened; a video is played with the subtitles as they are.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildPanels();
    void wirePanels();
    void wireTimingCommands();
    // The range strip for a list just loaded: the whole list, or nothing when it is empty.
    void showNewRange();
    void buildActions();
    void centreOnScreen();
    // Moves the panels under the menu bar once they are built.
    void makeRoomForMenuBar();
    // Makes a client area of the given size plus the bars the window's smallest size; a smaller
    // window grows to it.
    void fitClientArea(QSize client);
    // The bars across the window, the panels for its size (WindowLayout).
    void arrangeControls();
    // The size and place the window had when it was last closed; false on a first start.
    bool restorePlacement();
    void savePlacement();
    void wireStatusLine();
    // The subtitle count and the range as the status bar shows them.
    void refreshStatus();
    void letWindowRepaint();

    // Asks about unsaved changes; true when the caller may go on (saved or discarded).
    bool settleUnsavedChanges();
    // The save command's work; true when the document was written.
    bool saveDocument();
    bool writeDocument(const QString &target);
    void showReadNotes();
    // The document's encoding and the given line ends in the status bar; nothing for no line ends.
    void showFormat(const QString &lineEnds);
    // Opening, once SubtitleFile names the file chosen.
    bool loadChosenFile();

    MediaPlayer &m_player;
    FileDialog &m_fileDialog;
    MessageBoxes &m_messages;

    SubtitleModel *m_model = nullptr;
    SubtitleModel *m_scratchModel = nullptr;
    QUndoStack *m_undoStack = nullptr;

    FileBar *m_fileBar = nullptr;
    RangeStrip *m_rangeStrip = nullptr;
    OffsetPanel *m_offset = nullptr;
    Stopwatch *m_stopwatch = nullptr;
    TimingButtons *m_timingButtons = nullptr;
    PlayerPanel *m_playerPanel = nullptr;
    TablePanel *m_tablePanel = nullptr;
    RowMenu *m_rowMenu = nullptr;
    RangeController *m_range = nullptr;
    VideoPreview *m_preview = nullptr;
    TimingCommands *m_timing = nullptr;
    CellEditors *m_cellEditors = nullptr;
    WindowMenus *m_menus = nullptr;
    StatusLine *m_status = nullptr;
    VideoCommands *m_videoCommands = nullptr;
    QMenu *m_syncMenu = nullptr;
    WindowLayout *m_layout = nullptr;
    AutoSyncCommands *m_autoSync = nullptr;
    QPointer<AboutBox> m_aboutBox;
    // The specified client area: compactSize() or fullSize().
    QSize m_specifiedClient;
    // The last session's window, restored at start (its width and place) and when expanded.
    QRect m_savedGeometry;
    bool m_savedMaximized = false;

    QString m_subtitleFile;
    // The file the document came from or was last saved to; named in the unsaved-work question.
    QString m_documentFile;
    bool m_expanded = false;
    QStringList m_pendingNotes;
    long long m_pendingRepairs = 0;
    // Up while the command line's file loads: its error message is shown once the window is.
    bool m_queueLoadMessage = false;
    QString m_pendingNotesFile;
    // The encoding LoadSrt reads in; empty for the one the file looks like.
    QString m_readEncoding;
};

} // namespace vorka
