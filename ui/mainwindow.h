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
class FileDialog;
class MediaPlayer;
class MessageBoxes;
class PictureButton;
class RangeSlider;
class SubtitleModel;
class SubtitleTableView;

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
    void OpenMatchingVideo();
    // No range and the strip back to its start-up state, for a list left without subtitles.
    void clearRange();
    // Moves the video to a row's start and remembers it as SeekTime.
    void seekToRow(int row);

    // The commands of the top bar and the range strip, as their buttons run them.
    void openCommand();
    void saveCommand();
    void joinCommand();
    void aboutCommand();
    void selectStart();
    void selectEnd();
    // Zeroes the four offset fields.
    void clearOffset();

    // State that the commands share.
    QString subtitleFile() const { return m_subtitleFile; }
    int startTitle() const { return m_startTitle; }
    int endTitle() const { return m_endTitle; }
    QString seekTime() const { return m_seekTime; }
    bool isExpanded() const { return m_expanded; }
    // The window's own mark that OpenMatchingVideo found and loaded a video.
    bool isVideoEnabled() const { return m_videoEnabled; }
    bool hasUnsavedChanges() const;

    SubtitleModel &model() { return *m_model; }
    SubtitleTableView *table() const { return m_table; }
    RangeSlider *slider() const { return m_slider; }
    QUndoStack &undoStack() { return *m_undoStack; }
    MediaPlayer &player() { return m_player; }
    MessageBoxes &messages() { return m_messages; }

    // Window sizes, device-independent pixels.
    static QSize compactSize();
    static QSize fullSize();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTopBar();
    void buildRangeStrip();
    void buildToolRow();
    void buildPlayerPanel();
    void buildTablePanel();
    void buildActions();
    void centreOnScreen();
    void letWindowRepaint();
    void setFileButtonsEnabled(bool enabled);
    // The cell editors, the table's popup menu and the stopwatch.
    void attachEditing();

    // The table and the video follow the slider; moveVideo for the user's own moves.
    void followSlider(bool moveVideo);
    // "HH:MM:SS,mmm" of a row's start as the range labels show it; empty when it is not a time.
    QString timeLabel(int row) const;
    QString positionLabel(int row) const;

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
    QWidget *m_topBar = nullptr;
    PictureButton *m_openButton = nullptr;
    PictureButton *m_saveButton = nullptr;
    PictureButton *m_joinButton = nullptr;
    PictureButton *m_cutButton = nullptr;
    QLineEdit *m_fileNameBox = nullptr;
    RangeSlider *m_slider = nullptr;
    QLabel *m_startPositionLabel = nullptr;
    QLabel *m_startTimeLabel = nullptr;
    QLabel *m_endPositionLabel = nullptr;
    QLabel *m_endTimeLabel = nullptr;
    QLabel *m_videoTimeLabel = nullptr;
    QLineEdit *m_offsetHours = nullptr;
    QLineEdit *m_offsetMinutes = nullptr;
    QLineEdit *m_offsetSeconds = nullptr;
    QLineEdit *m_offsetMilliseconds = nullptr;
    QLabel *m_previewLabel = nullptr;
    PictureButton *m_backButton = nullptr;
    PictureButton *m_forwardButton = nullptr;
    SubtitleTableView *m_table = nullptr;
    QTimer *m_previewTimer = nullptr;
    QPointer<AboutBox> m_aboutBox;

    QString m_subtitleFile;
    // The file the document came from or was last saved to; named in the unsaved-work question.
    QString m_documentFile;
    QString m_seekTime;
    int m_startTitle = 0;
    int m_endTitle = 0;
    bool m_expanded = false;
    bool m_videoEnabled = false;
    QStringList m_pendingNotes;
    QString m_pendingNotesFile;
};

} // namespace vorka
