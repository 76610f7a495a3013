#pragma once

#include <functional>
#include <string>

#include <QObject>
#include <QPointer>

#include "core/timecode.h"
#include "timing/outcome.h"
#include "timing/subtitlerange.h"
#include "ui/replacedialog.h"
#include "ui/timingrunner.h"

class QAbstractButton;
class QUndoStack;
class QWidget;

namespace vorka {

class MessageBoxes;
class OffsetPanel;
class TimingButtons;
class RangeController;
class SubtitleDocument;
class SubtitleModel;
class VideoPreview;

// The timing commands: "Subtitle  Earlier (-)" and "Subtitle  Later (+)", "   Shrink",
// "  Stretch", "Cut Range", "Fix Overlaps", "Video pos =   End " and " Replace text" with its
// dialog. Each command takes the offset from the offset panel and the range from the range
// controller, runs the operation of timing/, shows what it reports and, when the list changed,
// puts one step on the undo stack, named for the Edit menu ("Undo Shift later 00:00:01,500").
// An operation that fails leaves the list as it was and says why. Afterwards the range labels
// are to be refreshed (timesChanged) or the whole list made the range (rowsChanged); so again
// after the step is undone.
class TimingCommands : public QObject {
    Q_OBJECT

public:
    // window is the replace dialog's parent.
    TimingCommands(QWidget &window, SubtitleModel &model, QUndoStack &undoStack, MessageBoxes &messages,
                   OffsetPanel &offset, const RangeController &range, const VideoPreview &preview);

    // The offset of the four fields in milliseconds.
    Milliseconds offset();

    // Runs each command when its button is clicked ("Cut Range" is on the top bar).
    void bindButtons(const TimingButtons &buttons, QAbstractButton &cut);

    // The buttons' Click handlers.
    void earlierClicked();
    void laterClicked();
    void shrinkClicked();
    void stretchClicked();
    void cutClicked();
    void fixOverlapsClicked();
    void fitEndClicked();
    void replaceClicked();

    // The procedures the handlers call.
    void ShiftEarlier();
    void ShiftLater();
    void StretchRange(Milliseconds offset);
    void ShrinkRange(Milliseconds offset);
    void CutTitles();
    void FixOverlaps();
    void FitEndToVideo();
    void ZamjeniString(const std::string &find, const std::string &replacement);

    // The video position in milliseconds as the fit reads it; 0 without a video.
    Milliseconds videoPosition() const;

    // The replace dialog while it is open, else nullptr.
    ReplaceDialog *replaceDialog() const { return m_replaceDialog; }

signals:
    void timesChanged();
    void rowsChanged();
    // What a command did, or why it changed nothing when no message says so, for the status bar.
    void said(const QString &text);

private:
    SubtitleRange range() const;
    // Shows an outcome's messages in order; a failure is said with its reason.
    void show(const Outcome &outcome);
    // The undo step's name of a command, with what it took filled in.
    static QString undoLabel(TimingCommand command, const QString &first = {}, const QString &second = {});
    // Runs an operation and shows its outcome; a change it computed becomes one undo step named
    // label, whose push applies it, and afterChange runs after it and after every undo and redo.
    // What came of it is said in words, counting the subtitles it worked on and naming amount (the
    // offset, the video position). True when the operation applied.
    bool run(const QString &label, const std::function<TimingResult()> &operation, std::function<void()> afterChange,
             long long subtitles, Milliseconds amount = Milliseconds{0});
    // The number of subtitles in the selected range; 0 without one.
    long long rangeCount() const;

    QWidget &m_window;
    SubtitleModel &m_model;
    QUndoStack &m_undoStack;
    MessageBoxes &m_messages;
    OffsetPanel &m_offset;
    const RangeController &m_range;
    const VideoPreview &m_preview;
    QPointer<ReplaceDialog> m_replaceDialog;
    TimingRunner m_runner;
};

} // namespace vorka
