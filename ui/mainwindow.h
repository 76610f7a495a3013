#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class QUndoStack;

namespace vorka {

class AboutBox;
class FileBar;
class FileDialog;
class MediaPlayer;
class MessageBoxes;
class OffsetPanel;
class PictureButton;
class PlayerPanel;
class RangeController;
class RangeSlider;
class RangeStrip;
class SubtitleModel;
class SubtitleTableView;
class TimingButtons;
class TimingCommands;
class VideoPreview;

// The main window, Form1: the file commands of the top bar, the range strip, the tool row,
// the player panel and the subtitle table. Every change to the document goes through undoStack().
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(MediaPlayer &player, FileDialog &fileDialog, MessageBoxes &messages, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Opens the file named by the program's first argument, when it names an .srt file.
    void OpenFromCommandLine(const QString &argument);

    // Procedures the other commands of the window call.
    void ExpandForm();
    void SetupGrid();
    // Reads subtitleFile() into the table; false (with the reason shown) when it cannot be read.
    bool LoadSrt();
    void ResetRange();
    void ShowRange();
    void clearRange();
    // Moves the video to a row's start and remembers it as SeekTime.
    void seekToRow(int row);

    // The commands of the top bar and the range strip, as their buttons run them.
    void openCommand();
    void saveCommand();
    void joinCommand();
    void aboutCommand();

    // State that the commands share.
    QString subtitleFile() const { return m_subtitleFile; }
    int startTitle() const;
    int endTitle() const;
    QString seekTime() const;
    bool isExpanded() const { return m_expanded; }
    bool hasUnsavedChanges() const;

    SubtitleModel &model() { return *m_model; }
    SubtitleTableView *table() const { return m_table; }
    RangeSlider *slider() const;
    RangeController &range() { return *m_range; }
    OffsetPanel &offsetPanel() { return *m_offset; }
    QUndoStack &undoStack() { return *m_undoStack; }
    MediaPlayer &player() { return m_player; }
    MessageBoxes &messages() { return m_messages; }

    // Window sizes, device-independent pixels.
    static QSize compactSize();
    static QSize fullSize();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTablePanel();
    void buildActions();
    void wireTimingCommands();
    void centreOnScreen();
    void letWindowRepaint();
    // The cell editors, the table's popup menu and the stopwatch.
    void attachEditing();

    // Asks about unsaved changes; true when the caller may go on (saved or discarded).
    bool settleUnsavedChanges();
    // The save command's work; true when the document was written.
    bool saveDocument();
    void showReadNotes();
    void documentRowsChanged();

    MediaPlayer &m_player;
    FileDialog &m_fileDialog;
    MessageBoxes &m_messages;

    SubtitleModel *m_model = nullptr;
    SubtitleModel *m_scratchModel = nullptr;
    QUndoStack *m_undoStack = nullptr;

    // Controls the commands use most; every control also carries its object name.
    FileBar *m_fileBar = nullptr;
    RangeStrip *m_rangeStrip = nullptr;
    RangeController *m_range = nullptr;
    OffsetPanel *m_offset = nullptr;
    TimingButtons *m_timingButtons = nullptr;
    PlayerPanel *m_playerPanel = nullptr;
    VideoPreview *m_preview = nullptr;
    TimingCommands *m_timing = nullptr;
    SubtitleTableView *m_table = nullptr;
    QPointer<AboutBox> m_aboutBox;

    QString m_subtitleFile;
    // The file the document came from or was last saved to; named in the unsaved-work question.
    QString m_documentFile;
    bool m_expanded = false;
    QStringList m_pendingNotes;
    QString m_pendingNotesFile;
};

} // namespace vorka
