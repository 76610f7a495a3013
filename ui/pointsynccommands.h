#pragma once

#include <vector>

#include <QObject>
#include <QPointer>

#include "timing/pointsync.h"
#include "ui/pointsdialog.h"
#include "ui/timingrunner.h"

class QAction;
class QLabel;
class QMenu;
class QUndoStack;
class QWidget;

namespace vorka {

class MessageBoxes;
class RangeController;
class StatusLine;
class SubtitleModel;
class VideoPreview;

// Point sync in the Sync menu. The user marks points, each a subtitle and the time it should
// start at: the highlighted subtitle and where the video is now ("Mark point at video position",
// Ctrl+M; marking a subtitle again moves its point). The marks are listed in the status bar until
// they are cleared or the list's rows change (a new file, rows inserted or deleted), since they
// name subtitles by number. "Apply point sync..." shows them in the points dialog, where one can
// be removed, and moves every time of the selected range along the line through them: one undo
// step named after the points.
class PointSyncCommands : public QObject {
    Q_OBJECT

public:
    // window is the dialog's parent; the actions go into menu and the marks into status.
    PointSyncCommands(QMenu &menu, QWidget &window, SubtitleModel &model, QUndoStack &undoStack, MessageBoxes &messages,
                      RangeController &range, const VideoPreview &preview, StatusLine &status);

    void markPoint();
    // Opens the points dialog; with no points it says how to mark one.
    void openPointsDialog();
    void clearPoints();
    void removePoint(int subtitle);
    // Moves the range along the points; closes the dialog unless the sync was refused.
    void SyncToPoints();

    // In subtitle order.
    const std::vector<StartPoint> &points() const { return m_points; }
    // The marks as the status bar lists them; empty without marks.
    QString pointsText() const;
    // The points dialog while it is open, else nullptr.
    PointsDialog *pointsDialog() const { return m_dialog; }

private:
    void pointsChanged();
    QString undoName() const;

    QWidget &m_window;
    SubtitleModel &m_model;
    MessageBoxes &m_messages;
    RangeController &m_range;
    const VideoPreview &m_preview;
    StatusLine &m_status;
    TimingRunner m_runner;
    QLabel *m_pointsLabel = nullptr;
    QAction *m_mark = nullptr;
    QAction *m_apply = nullptr;
    QAction *m_clear = nullptr;
    std::vector<StartPoint> m_points;
    QPointer<PointsDialog> m_dialog;
};

} // namespace vorka
