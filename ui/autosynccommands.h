#pragma once

#include <vector>

#include <QObject>
#include <QPointer>

#include "platform/audio/autosync.h"

class QAction;
class QActionGroup;
class QMenu;
class QProgressDialog;
class QUndoStack;
class QWidget;

namespace vorka {

class AutoSyncDialog;
class FileDialog;
class MessageBoxes;
class RangeController;
class SubtitleModel;
class SyncWorker;
class VideoPreview;

// The Sync menu's automatic sync: to the speech of the loaded video (or of a film the user
// picks when none is loaded), or to another subtitle file that is already right. The work runs
// on a SyncWorker over a copy of the subtitles' times, behind a progress dialog with Cancel;
// the window stays usable meanwhile. What was found is shown in an AutoSyncDialog, and Apply
// makes one undo step of the ticked segments. One sync runs at a time.
class AutoSyncCommands : public QObject {
    Q_OBJECT

public:
    AutoSyncCommands(QMenu &menu, SubtitleModel &model, QUndoStack &undoStack, RangeController &range, VideoPreview &preview,
                     FileDialog &fileDialog, MessageBoxes &messages, QWidget &window);
    ~AutoSyncCommands() override;

    void syncToAudio();
    void syncToSubtitleFile();
    bool isRunning() const;
    // Removes the films' speech (and any other findings) kept between runs.
    void clearCache();
    // Where film speech comes from; the tests put a stand-in here. A stand-in reader comes
    // without a list of the film's tracks: they are learnt from the first track read.
    void setSpeechReader(SpeechReader reader)
    {
        m_readSpeech = std::move(reader);
        m_listTracks = {};
    }

    static QString undoLabel(SyncSource source);

signals:
    // A short note for the status bar (a cancelled run).
    void said(const QString &text);

private:
    // Whether breaks are looked for, and how far from the overall offset; both kept in the settings.
    void addBreakOptions(QMenu &menu);
    sync::AlignOptions alignOptions() const;
    bool canStart() const;
    void start(SyncSource source, const QString &path);
    void progressed(int percent);
    void finished(const AutoSyncOutcome &outcome);
    void showResult(const AutoSyncOutcome &outcome);
    void apply(const std::vector<sync::SyncSegment> &segments);

    SubtitleModel &m_model;
    QUndoStack &m_undoStack;
    RangeController &m_range;
    VideoPreview &m_preview;
    FileDialog &m_fileDialog;
    MessageBoxes &m_messages;
    QWidget &m_window;
    QAction *m_toAudio = nullptr;
    QAction *m_toSubtitleFile = nullptr;
    QAction *m_findBreaks = nullptr;
    QAction *m_clearCache = nullptr;
    QActionGroup *m_breakRange = nullptr;
    SpeechReader m_readSpeech;
    TrackLister m_listTracks;

    SyncWorker *m_worker = nullptr;
    QProgressDialog *m_progress = nullptr;
    QPointer<AutoSyncDialog> m_dialog;
    // What the running sync works on: its source, and the times it copied.
    SyncSource m_source = SyncSource::Film;
    QString m_sourcePath;
    std::vector<sync::TimeSpan> m_subtitles;
};

} // namespace vorka
