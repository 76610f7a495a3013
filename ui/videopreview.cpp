#include "ui/videopreview.h"

#include <cmath>

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "core/timecode.h"
#include "platform/mediaplayer.h"
#include "platform/messageboxes.h"
#include "ui/mainwindow.h"
#include "ui/rangeslider.h"
#include "ui/subtitlemodel.h"
#include "ui/windowcontrol.h"

namespace vorka {

namespace {

// Only a text that changes is set: each setting repaints the label, and the window then composes
// the picture under it anew, five times a second for a preview that stands still.
void setLabelText(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

} // namespace

VideoPreview::VideoPreview(MainWindow &window)
    : QObject(&window), m_window(window), m_player(window.player()), m_slider(window.slider())
{
    setObjectName(QStringLiteral("VideoPreview"));
    m_picture = windowControl<QLabel>(window, "Label2");
    m_positionLabel = windowControl<QLabel>(window, "Label9");
    m_preview = windowControl<QLabel>(window, "Label10");
    m_videoTimeLabel = windowControl<QLabel>(window, "Label15");
    m_timer1 = windowControl<QTimer>(window, "Timer1");
    m_timer2 = windowControl<QTimer>(window, "Timer2");

    if (m_timer1)
        connect(m_timer1, &QTimer::timeout, this, &VideoPreview::Timer1Tick);
    if (m_timer2)
        connect(m_timer2, &QTimer::timeout, this, &VideoPreview::Timer2Tick);
    if (m_picture)
        m_picture->installEventFilter(this);
    if (auto *back = windowControl<QAbstractButton>(window, "Command16"))
        connect(back, &QAbstractButton::clicked, this, &VideoPreview::JumpBack);
    if (auto *forward = windowControl<QAbstractButton>(window, "Command18"))
        connect(forward, &QAbstractButton::clicked, this, &VideoPreview::JumpForward);

    // The labels and the preview follow a finished load and a change of the play state at once;
    // Timer1 keeps following the position.
    auto refresh = [this] {
        if (m_timer1 && m_timer1->isActive())
            Timer1Tick();
    };
    connect(&m_player, &MediaPlayer::loaded, this, [this, refresh] {
        m_lastError.clear();
        refresh();
    });
    connect(&m_player, &MediaPlayer::playStateChanged, this, refresh);
    connect(&m_player, &MediaPlayer::errorOccurred, this, &VideoPreview::showPlayerError);

    // Any change of the document may move spans; the index is rebuilt at the next look-up.
    const SubtitleModel *model = &window.model();
    auto stale = [this] { m_indexStale = true; };
    connect(model, &QAbstractItemModel::dataChanged, this, stale);
    connect(model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model, &QAbstractItemModel::modelReset, this, stale);
    connect(model, &QAbstractItemModel::layoutChanged, this, stale);
}

void VideoPreview::Timer1Tick()
{
    const std::int64_t positionMs = m_player.position().count();
    const QString time = QString::fromStdString(ConvertMillisecondsToTime(m_player.position(), true));
    if (m_positionLabel)
        setLabelText(m_videoTimeLabel, time);
    const bool noVideo = m_player.fileName().isEmpty();
    setLabelText(m_positionLabel, noVideo ? QString() : time);
    if (noVideo)
        return;
    m_playPositionMs = positionMs;
    if (m_window.model().document().isEmpty())
        return;
    if (m_player.playState() == MediaPlayer::PlayState::Playing)
        showPlaying(m_playPositionMs);
    else
        showPaused();
}

void VideoPreview::Timer2Tick()
{
    // Only playback puts subtitles on show that need clearing; paused, Timer1 shows the row
    // under the slider instead.
    if (m_player.playState() != MediaPlayer::PlayState::Playing) {
        m_shownRow = 0;
        if (m_timer2)
            m_timer2->stop();
        return;
    }
    if (m_shownRow != 0 && m_playPositionMs >= m_shownStartMs && m_playPositionMs < m_shownEndMs)
        return;
    clearShown();
}

void VideoPreview::showPlaying(std::int64_t positionMs)
{
    if (m_indexStale) {
        m_index.rebuild(m_window.model().document());
        m_indexStale = false;
        m_shownRow = 0; // rows may have moved: show afresh
    }
    const int row = m_index.rowAt(Milliseconds::clamped(positionMs));
    if (row == 0 && m_shownRow == 0 && m_preview) {
        // Playback started in a gap under the text the paused preview left.
        setLabelText(m_preview, QString());
        return;
    }
    if (row == 0 || row == m_shownRow)
        return; // Timer2 clears a shown subtitle once the position has left it
    const Subtitle &subtitle = m_window.model().document().subtitle(row);
    m_shownRow = row;
    m_shownStartMs = subtitle.start.count();
    m_shownEndMs = subtitle.end.count();
    setLabelText(m_preview, previewText(row));
    // The table follows the slider; the video stays where it plays.
    if (m_slider)
        m_slider->setValue(row);
    if (m_timer2)
        m_timer2->start();
}

void VideoPreview::showPaused()
{
    m_shownRow = 0;
    // The row under the slider is the slider's value (the row the table highlights).
    const int row = m_slider ? m_slider->value() : 0;
    if (!m_window.model().document().contains(row) || !m_preview)
        return;
    if (m_window.isVideoEnabled() && m_player.playState() != MediaPlayer::PlayState::Stopped)
        setLabelText(m_preview, previewText(row));
    else
        setLabelText(m_preview, QString());
}

void VideoPreview::clearShown()
{
    setLabelText(m_preview, QString());
    m_shownRow = 0;
    if (m_timer2)
        m_timer2->stop();
}

void VideoPreview::PictureClick()
{
    if (m_player.fileName().isEmpty())
        return;
    const MediaPlayer::PlayState state = m_player.playState();
    if (state == MediaPlayer::PlayState::Stopped || state == MediaPlayer::PlayState::Paused)
        m_player.play();
    else
        m_player.pause();
}

void VideoPreview::jump(std::int64_t offsetMs)
{
    const std::int64_t targetMs = m_player.position().count() + offsetMs;
    if (targetMs < 0) {
        // The time-code round trip reads a negative time as "-1:59:58,000", an hour later;
        // before the start is handed over as it is, at hundredths like every jump.
        m_player.setPosition(Milliseconds{static_cast<int>(roundHalfEven(static_cast<double>(targetMs) / 10.0) * 10)});
        return;
    }
    // Jumps land at hundredths, like the times the buttons write.
    const auto target = roundToHundredths(Milliseconds::clamped(targetMs));
    m_player.setPosition(target ? *target : Milliseconds::max());
}

void VideoPreview::showPlayerError(const QString &message)
{
    // A failure the player keeps meeting (the same file, the same seek) is told once.
    if (message == m_lastError)
        return;
    m_lastError = message;
    m_window.messages().information(message);
}

QString VideoPreview::previewText(int row) const
{
    QString text = QString::fromStdString(m_window.model().document().subtitle(row).text);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

bool VideoPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_picture->rect().contains(mouse->position().toPoint()))
            PictureClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vorka
