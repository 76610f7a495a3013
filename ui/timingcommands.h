#pragma once

#include <functional>
#include <string>

#include <QObject>
#include <QPointer>

#include "core/timecode.h"
#include "timing/outcome.h"
#include "timing/titlerange.h"
#include "ui/replacedialog.h"

class QMenu;

namespace vorka {

class MainWindow;
class OffsetField;
class SubtitleDocument;

// The offset panel and the timing buttons of the main window: the four offset fields, "Subtitle
// Earlier (-)" and "Subtitle  Later (+)", "   Shrink", "  Stretch", "Cut Range", "Fix Overlaps",
// "Video pos =   End " and " Replace text" with its dialog. Each command runs the operation of
// timing/, shows what it reports and, when the list changed, puts one step on the window's undo
// stack. An operation that fails leaves the list as it was and says why. It attaches to the
// controls by their object names and lives as long as the window.
//
// The Edit menu (a right click on the window outside the table) holds Undo and Redo with the
// step's name, "Undo Shift later 00:00:01,500".
class TimingCommands : public QObject {
    Q_OBJECT

public:
    explicit TimingCommands(MainWindow &window);

    // The offset of the four fields in milliseconds.
    Milliseconds offset();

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

    QMenu *editMenu() const { return m_editMenu; }
    // The replace dialog while it is open, else nullptr.
    ReplaceDialog *replaceDialog() const { return m_replaceDialog; }

private:
    TitleRange range() const;
    // Shows an outcome's messages in order; a failure is said with its reason.
    void show(const Outcome &outcome);
    // The undo step's name of a command, with what it took filled in.
    static QString undoLabel(TimingCommand command, const QString &first = {}, const QString &second = {});
    // Runs an operation and shows its outcome; a change it computed becomes one undo step named
    // label, whose push applies it, and afterChange runs after it and after every undo and redo.
    // True when the operation applied.
    bool run(const QString &label, const std::function<TimingResult()> &operation, std::function<void()> afterChange);

    MainWindow &m_window;
    OffsetField *m_hours = nullptr;
    OffsetField *m_minutes = nullptr;
    OffsetField *m_seconds = nullptr;
    OffsetField *m_milliseconds = nullptr;
    QMenu *m_editMenu = nullptr;
    QPointer<ReplaceDialog> m_replaceDialog;
};

} // namespace vorka
