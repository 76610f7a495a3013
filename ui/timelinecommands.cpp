/*
 * Builds the Timing menu and carries out its commands on the highlighted subtitle. Each action is
 * wrapped so it runs only when its Needs hold: a subtitle to act on and, for playback, a loaded
 * video. Edge changes go through setEdge, which refuses an edge that would meet the other one, and
 * writes the time as text through the model's setData. Snapping collects points from the timeline
 * view and pushes both edges as one TimesEdit. Anything a command cannot do is emitted as text
 * through said.
 */
#include "ui/timelinecommands.h"

#include <QAction>
#include <QMenu>

#include "core/edit.h"
#include "timing/framestep.h"
#include "timing/snap.h"
#include "ui/gototimedialog.h"
#include "ui/menus.h"
#include "ui/rangecontroller.h"
#include "ui/subtitlemodel.h"
#include "ui/timelineview.h"
#include "ui/videopreview.h"

namespace vorka {

namespace {

QString timeText(std::int64_t ms)
{
    return QString::fromStdString(formatTimeCode(Milliseconds::clamped(ms)));
}

} // namespace

TimelineCommands::TimelineCommands(QMenu &menu, SubtitleModel &model, RangeController &range, VideoPreview &preview,
                                   TimelineView &view, QWidget &window, QObject *parent)
    : QObject(parent), m_model(model), m_range(range), m_preview(preview), m_view(view), m_window(window)
{
    setObjectName(QStringLiteral("TimelineCommands"));
    menu.setObjectName(QStringLiteral("menuTiming"));
    // Nothing runs always; Subtitle needs a highlighted subtitle; Video needs one and a loaded
    // video too.
    enum Needs { Nothing, Subtitle, Video };
    const auto item = [this, &menu](const char *name, const QString &text, QKeySequence keys, Needs needs,
                                    std::function<void()> command) {
        QAction *action = menu.addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        // WindowShortcut lets the keys work anywhere in the window, not only while the menu is
        // open.
        action->setShortcutContext(Qt::WindowShortcut);
        const auto ready = [this, needs] {
            // currentRow returns 0 when nothing usable is highlighted, so 0 means no subtitle.
            return needs == Nothing || (currentRow() > 0 && (needs == Subtitle || m_preview.hasVideo()));
        };
        // The check is made again at trigger time, since a shortcut can fire after the highlight
        // or the video has changed.
        connect(action, &QAction::triggered, this, [ready, command] {
            if (ready())
                command();
        });
        greyWhileOpen(menu, action, ready);
    };
    item("actionGoToTime", QStringLiteral("&Go to time..."), Qt::CTRL | Qt::Key_G, Nothing, [this] { goToTime(); });
    menu.addSeparator();
    item("actionPlayBeforeStart", QStringLiteral("Play 500 ms before the start"), Qt::Key_F9, Video,
         [this] { playAround(true, true); });
    item("actionPlayAfterStart", QStringLiteral("Play 500 ms after the start"), Qt::Key_F10, Video,
         [this] { playAround(true, false); });
    item("actionPlayBeforeEnd", QStringLiteral("Play 500 ms before the end"), Qt::Key_F11, Video,
         [this] { playAround(false, true); });
    item("actionPlayAfterEnd", QStringLiteral("Play 500 ms after the end"), Qt::Key_F12, Video,
         [this] { playAround(false, false); });
    menu.addSeparator();
    item("actionStartFrameEarlier", QStringLiteral("Start one frame earlier"), Qt::CTRL | Qt::Key_J, Subtitle,
         [this] { nudgeFrames(true, -1); });
    item("actionStartFrameLater", QStringLiteral("Start one frame later"), Qt::CTRL | Qt::Key_K, Subtitle,
         [this] { nudgeFrames(true, 1); });
    item("actionEndFrameEarlier", QStringLiteral("End one frame earlier"), Qt::CTRL | Qt::Key_B, Subtitle,
         [this] { nudgeFrames(false, -1); });
    item("actionEndFrameLater", QStringLiteral("End one frame later"), Qt::CTRL | Qt::Key_N, Subtitle,
         [this] { nudgeFrames(false, 1); });
    item("actionStartEarlier", QStringLiteral("Start 10 ms earlier"), Qt::CTRL | Qt::SHIFT | Qt::Key_J, Subtitle,
         [this] { nudgeMilliseconds(true, -kNudgeMs); });
    item("actionStartLater", QStringLiteral("Start 10 ms later"), Qt::CTRL | Qt::SHIFT | Qt::Key_K, Subtitle,
         [this] { nudgeMilliseconds(true, kNudgeMs); });
    item("actionEndEarlier", QStringLiteral("End 10 ms earlier"), Qt::CTRL | Qt::SHIFT | Qt::Key_B, Subtitle,
         [this] { nudgeMilliseconds(false, -kNudgeMs); });
    item("actionEndLater", QStringLiteral("End 10 ms later"), Qt::CTRL | Qt::SHIFT | Qt::Key_N, Subtitle,
         [this] { nudgeMilliseconds(false, kNudgeMs); });
    menu.addSeparator();
    item("actionSnapToFilm", QStringLiteral("&Snap to speech and shot changes"), Qt::CTRL | Qt::Key_E, Subtitle,
         [this] { snapToFilm(); });
}

int TimelineCommands::currentRow() const
{
    const int row = m_range.highlightedRow();
    // A highlighted row that the document does not hold counts as none.
    return m_model.document().contains(row) ? row : 0;
}

void TimelineCommands::goToTime()
{
    // Without a video, the timeline's playhead is the starting time, clamped to the Milliseconds
    // range.
    const Milliseconds from = m_preview.hasVideo() ? m_preview.videoPosition() : Milliseconds::clamped(m_view.playhead());
    GoToTimeDialog dialog(from, &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Milliseconds time = dialog.time();
    if (m_preview.hasVideo())
        m_preview.seekTo(time);
    else
        m_view.setPlayhead(time.count());
    // The time in the middle of the timeline.
    m_view.setViewStart(time.count() - m_view.visibleSpan() / 2);
    emit said(QStringLiteral("At %1").arg(timeText(time.count())));
}

void TimelineCommands::playAround(bool atStart, bool before)
{
    const Subtitle &subtitle = m_model.document().subtitle(currentRow());
    const std::int64_t edge = (atStart ? subtitle.start : subtitle.end).count();
    // The span is cut at zero: "before" a start at 300 plays 0..300, and before a start at 0 gives
    // an empty span, which plays nothing.
    const std::int64_t from = std::max<std::int64_t>(0, before ? edge - kAroundMs : edge);
    const std::int64_t to = before ? edge : edge + kAroundMs;
    if (to > from)
        m_preview.playSpan(Milliseconds::clamped(from), Milliseconds::clamped(to));
}

void TimelineCommands::nudgeFrames(bool start, int frames)
{
    // A frame rate of zero or less gives no frame grid, so no step is taken.
    const double fps = m_preview.frameRate();
    if (fps <= 0) {
        emit said(QStringLiteral("No video, or it does not tell its frame rate: no frame steps"));
        return;
    }
    const Subtitle &subtitle = m_model.document().subtitle(currentRow());
    const Milliseconds edge = start ? subtitle.start : subtitle.end;
    // The edge moves to the start of the frame that stepFrames lands on.
    setEdge(start, stepFrames(edge, fps, frames).start.count());
}

void TimelineCommands::nudgeMilliseconds(bool start, std::int64_t offsetMs)
{
    const Subtitle &subtitle = m_model.document().subtitle(currentRow());
    setEdge(start, (start ? subtitle.start : subtitle.end).count() + offsetMs);
}

bool TimelineCommands::setEdge(bool start, std::int64_t timeMs)
{
    const int row = currentRow();
    const Subtitle &subtitle = m_model.document().subtitle(row);
    // Times below zero are raised to zero before the check.
    timeMs = std::max<std::int64_t>(0, timeMs);
    // A subtitle left with no length flashes past unread.
    if (start ? timeMs >= subtitle.end.count() : timeMs <= subtitle.start.count()) {
        emit said(QStringLiteral("The end of subtitle %1 must come after its start").arg(row));
        return false;
    }
    // The time goes through setData on the Start or End cell, the same path as a table edit; its
    // result is returned.
    return m_model.setData(m_model.indexOf(row, start ? Column::Start : Column::End), timeText(timeMs));
}

void TimelineCommands::snapToFilm()
{
    const int row = currentRow();
    const Subtitle &subtitle = m_model.document().subtitle(row);
    // With neither list filled there is nothing to snap to.
    if (m_view.speechSpans().empty() && m_view.shotChanges().empty()) {
        emit said(QStringLiteral("No speech or shot changes known: show the timeline with the video loaded"));
        return;
    }
    // One set of points serves both edges; only the kind of speech edge changes, starts for the
    // start and ends for the end.
    SnapPoints points{m_view.shotChanges(), m_view.speechSpans(), {}};
    const Milliseconds reach(static_cast<Milliseconds::rep>(kSnapReachMs));
    points.speechEdges = SnapPoints::SpeechEdges::Starts;
    // With no point within the reach, the edge stays where it is.
    const Milliseconds start = nearestSnapPoint(subtitle.start, reach, points).value_or(subtitle.start);
    points.speechEdges = SnapPoints::SpeechEdges::Ends;
    const Milliseconds end = nearestSnapPoint(subtitle.end, reach, points).value_or(subtitle.end);
    if (start == subtitle.start && end == subtitle.end) {
        emit said(QStringLiteral("No speech or shot change within a second of subtitle %1's edges").arg(row));
        return;
    }
    // Both edges can snap to the same point, or across each other.
    if (end <= start) {
        emit said(QStringLiteral("The end of subtitle %1 must come after its start").arg(row));
        return;
    }
    // Both edges go in one TimesEdit, so the snap is a single undo step.
    m_model.pushEdit(QStringLiteral("Snap subtitle %1 to the film").arg(row),
                     std::make_unique<TimesEdit>(row, std::vector<TimeSpan>{{start, end}}));
}

} // namespace vorka
