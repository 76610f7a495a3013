#pragma once

#include <QObject>
#include <QPointer>

#include "ui/frameratedialog.h"
#include "ui/timingrunner.h"

class QMenu;
class QUndoStack;
class QWidget;

namespace vorka {

class MessageBoxes;
class RangeController;
class StatusLine;
class SubtitleModel;

// "Change frame rate..." in the Sync menu: every time of the selected range becomes
// t * from / to, so that subtitles timed for a video of one frame rate fit one of another. One
// undo step ("Frame rate 23.976 to 25"); a rate that cannot be read or a time pushed out of
// limits is said in a message and changes nothing.
class FrameRateCommand : public QObject {
    Q_OBJECT

public:
    FrameRateCommand(QMenu &menu, QWidget &window, SubtitleModel &model, QUndoStack &undoStack, MessageBoxes &messages,
                     RangeController &range, StatusLine &status);

    void openDialog();
    // Changes the range from the dialog's rates; closes the dialog unless the change was refused.
    void ChangeFrameRate();

    // The dialog while it is open, else nullptr.
    FrameRateDialog *dialog() const { return m_dialog; }

private:
    QWidget &m_window;
    SubtitleModel &m_model;
    MessageBoxes &m_messages;
    RangeController &m_range;
    StatusLine &m_status;
    TimingRunner m_runner;
    QPointer<FrameRateDialog> m_dialog;
};

} // namespace vorka
