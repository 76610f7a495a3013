/*
 * Builds the Video menu and carries out its items against the video preview, the subtitle model
 * and the highlighted row. The constructor adds each item through one lambda: it sets the item's
 * object name and window-wide shortcuts, runs the command only while a video is loaded, and passes
 * the item to greyWhileOpen with the same test. The speed items form an exclusive, checkable
 * group. Commands read the highlighted row from the range controller and check that the document
 * holds it before they seek, play or write a time. setTime writes a time through the model's
 * setData. Frame steps and speed changes report text through the said signal.
 */
#include "ui/videocommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "core/timecode.h"
#include "platform/messageboxes.h"
#include "ui/menus.h"
#include "ui/rangecontroller.h"
#include "ui/subtitlemodel.h"
#include "ui/videopreview.h"

namespace vorka {

namespace {

// Used by stepBack and stepForward, and matching the "500 ms" in their menu texts. A paused video
// with a known frame rate rounds this step to whole frames.
constexpr std::int64_t kStepMs = 500;

} // namespace

VideoCommands::VideoCommands(QMenu &menu, SubtitleModel &model, RangeController &range, VideoPreview &preview,
                             MessageBoxes &messages, QObject *parent)
    : QObject(parent), m_model(model), m_range(range), m_preview(preview), m_messages(messages)
{
    menu.setObjectName(QStringLiteral("menuVideo"));
    // The lambda captures menu by reference, so it can only be used inside the constructor. Each
    // command is a member-function pointer, called on this.
    const auto item = [this, &menu](const char *name, const QString &text, void (VideoCommands::*command)(),
                                    const QList<QKeySequence> &keys) {
        QAction *action = menu.addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut can fire without the menu being opened, so the video is checked again when
        // the item is triggered.
        connect(action, &QAction::triggered, this, [this, command] {
            if (videoReady())
                (this->*command)();
        });
        greyWhileOpen(menu, action, [this] { return videoReady(); });
    };
    // Added without item(), so it has no video check and no greying. VideoMenus connects its
    // triggered signal to the file commands.
    m_openVideo = menu.addAction(QStringLiteral("Open &video..."));
    m_openVideo->setObjectName(QStringLiteral("actionOpenVideo"));
    menu.addSeparator();
    item("actionPlayPause", QStringLiteral("&Play/Pause"), &VideoCommands::playPause, {QKeySequence(Qt::Key_Space)});
    menu.addSeparator();
    item("actionGoToStart", QStringLiteral("Go to subtitle &start"), &VideoCommands::goToStart,
         {QKeySequence(Qt::CTRL | Qt::Key_3)});
    item("actionGoToEnd", QStringLiteral("Go to subtitle &end"), &VideoCommands::goToEnd,
         {QKeySequence(Qt::CTRL | Qt::Key_4)});
    item("actionStepBack", QStringLiteral("&Back 500 ms"), &VideoCommands::stepBack,
         {QKeySequence(Qt::SHIFT | Qt::Key_Left)});
    item("actionStepForward", QStringLiteral("&Forward 500 ms"), &VideoCommands::stepForward,
         {QKeySequence(Qt::SHIFT | Qt::Key_Right)});
    item("actionFrameBack", QStringLiteral("One frame bac&k"), &VideoCommands::frameBack,
         {QKeySequence(Qt::ALT | Qt::Key_Left)});
    item("actionFrameForward", QStringLiteral("One frame f&orward"), &VideoCommands::frameForward,
         {QKeySequence(Qt::ALT | Qt::Key_Right)});
    item("actionPlaySubtitle", QStringLiteral("Pla&y the subtitle"), &VideoCommands::playSubtitle,
         {QKeySequence(Qt::CTRL | Qt::Key_P)});
    menu.addSeparator();
    item("actionSetStart", QStringLiteral("Set start to video position"), &VideoCommands::setStart,
         {QKeySequence(Qt::CTRL | Qt::Key_1)});
    item("actionSetEnd", QStringLiteral("Set end to video position"), &VideoCommands::setEnd,
         {QKeySequence(Qt::CTRL | Qt::Key_2)});
    // Return and the keypad's Enter are separate keys in Qt, so both are bound.
    item("actionSetStartNext", QStringLiteral("Set start and go to &next"), &VideoCommands::setStartAndGoToNext,
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    menu.addSeparator();
    addSpeedItems(menu);
    // The key travels up from the focus to the window before a shortcut takes it.
    if (QWidget *bar = menu.parentWidget())
        bar->window()->installEventFilter(this);
}

bool VideoCommands::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride comes before any shortcut is matched. Accepting it for a bare Space while a
    // button has the focus sends the key to that button, instead of letting it trigger Play/Pause.
    // Returning true ends the event's handling here.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier
            && qobject_cast<QAbstractButton *>(QApplication::focusWidget())) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void VideoCommands::addSpeedItems(QMenu &menu)
{
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    const struct {
        const char *name;
        const char *text;
        double factor;
    } speeds[] = {{"actionSpeedHalf", "Speed 0.5\u00d7", 0.5},
                  {"actionSpeedNormal", "Speed 1\u00d7", 1.0},
                  {"actionSpeedOneAndHalf", "Speed 1.5\u00d7", 1.5}};
    for (const auto &speed : speeds) {
        QAction *action = menu.addAction(QString::fromUtf8(speed.text));
        action->setObjectName(QString::fromLatin1(speed.name));
        action->setCheckable(true);
        // Normal speed starts checked. The exclusive group then keeps exactly one item checked
        // after each click.
        action->setChecked(speed.factor == 1.0);
        group->addAction(action);
        const double factor = speed.factor;
        // factor is copied out of the loop entry so the lambda does not depend on the local array
        // after the constructor returns.
        connect(action, &QAction::triggered, this, [this, factor] {
            if (videoReady())
                setSpeed(factor);
        });
        greyWhileOpen(menu, action, [this] { return videoReady(); });
        // The player keeps its speed from one video to the next; the marks show it.
        connect(&menu, &QMenu::aboutToShow, action, [this, action, factor] { action->setChecked(m_preview.speed() == factor); });
    }
}

bool VideoCommands::videoReady() const
{
    return m_preview.hasVideo();
}

void VideoCommands::playPause()
{
    m_preview.PictureClick();
}

void VideoCommands::goToStart()
{
    // seekToRow ignores a row the document does not hold, so no check is needed here.
    m_preview.seekToRow(m_range.highlightedRow());
}

void VideoCommands::goToEnd()
{
    // Unlike goToStart, this seeks through seekTo, which makes the subtitle's end the remembered
    // seek time.
    const int row = m_range.highlightedRow();
    if (m_model.document().contains(row))
        m_preview.seekTo(m_model.document().subtitle(row).end);
}

void VideoCommands::stepBack()
{
    m_preview.step(-kStepMs);
}

void VideoCommands::stepForward()
{
    m_preview.step(kStepMs);
}

void VideoCommands::frameBack()
{
    stepFrames(-1);
}

void VideoCommands::frameForward()
{
    stepFrames(1);
}

void VideoCommands::stepFrames(int frames)
{
    const std::optional<FrameStep> step = m_preview.stepFrames(frames);
    if (!step) {
        // The preview's stepFrames returns nothing when frameRate() is 0 or less, which it reports
        // both without a video and when the rate is unknown.
        emit said(QStringLiteral("The video does not tell its frame rate: no frame steps"));
        return;
    }
    // The frame number and its start come from the FrameStep the preview computed, not from a
    // later reading of the player's position.
    emit said(QStringLiteral("Frame %1 at %2")
                  .arg(step->frame)
                  .arg(QString::fromStdString(formatTimeCode(step->start))));
}

void VideoCommands::playSubtitle()
{
    const int row = m_range.highlightedRow();
    if (!m_model.document().contains(row))
        return;
    const Subtitle &subtitle = m_model.document().subtitle(row);
    // playSpan does nothing when there is no video, or when the end is not after the start.
    m_preview.playSpan(subtitle.start, subtitle.end);
}

void VideoCommands::setSpeed(double factor)
{
    // Nothing is said when the player refuses the speed. The check marks are then set again from
    // the player's actual speed the next time the menu opens.
    if (m_preview.setSpeed(factor))
        emit said(QStringLiteral("Playing at %1\u00d7 speed").arg(factor));
}

void VideoCommands::setStart()
{
    setTime(true);
}

void VideoCommands::setEnd()
{
    setTime(false);
}

void VideoCommands::setStartAndGoToNext()
{
    const int row = m_range.highlightedRow();
    // The row is read before setTime runs, and the highlight moves only when the start was written
    // and a next row exists. A refused time therefore leaves the highlight where it was.
    if (setTime(true) && m_model.document().contains(row + 1))
        m_range.highlightRow(row + 1);
}

bool VideoCommands::setTime(bool start)
{
    const int row = m_range.highlightedRow();
    if (!m_model.document().contains(row))
        return false;
    const Milliseconds position = m_preview.videoPosition();
    const Subtitle &subtitle = m_model.document().subtitle(row);
    // A subtitle left with no length flashes past unread: its end must come after its start.
    if (start ? position >= subtitle.end : position <= subtitle.start) {
        m_messages.information(QStringLiteral("The end of a subtitle must come after its start."));
        return false;
    }
    // The time goes in as formatted time-code text, the same path a typed value takes. setData's
    // result becomes setTime's, so a value the model rejects also stops setStartAndGoToNext from
    // moving on.
    return m_model.setData(m_model.indexOf(row, start ? Column::Start : Column::End),
                           QString::fromStdString(formatTimeCode(position)));
}

} // namespace vorka
