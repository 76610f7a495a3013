// The video played and paused from its picture, moved in frames or by a jump, played over a
// span, and played faster or slower.
#include "ui/videopreview.h"

#include <cmath>

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>

#include "platform/mediaplayer.h"
#include "ui/picturebutton.h"
#include "ui/playerpanel.h"

namespace vorka {

bool VideoPreview::openVideo(const QString &path)
{
    m_player.stop();
    m_player.clearSettings();
    if (!m_player.open(path)) {
        m_videoEnabled = false;
        return false;
    }
    m_videoEnabled = true;
    m_panel.backButton()->show();
    m_panel.forwardButton()->show();
    m_player.clearSettings();
    return true;
}

double VideoPreview::frameRate() const
{
    return hasVideo() ? m_player.frameRate() : 0.0;
}

std::optional<FrameStep> VideoPreview::stepFrames(int frames)
{
    const double fps = frameRate();
    if (fps <= 0)
        return std::nullopt;
    // A frame is judged standing still; the one on show while playing is gone by the next.
    pausePlayback();
    const FrameStep step = vorka::stepFrames(m_player.position(), fps, frames);
    seekTo(step.seekTarget);
    return step;
}

void VideoPreview::step(std::int64_t offsetMs)
{
    const double fps = frameRate();
    if (fps <= 0 || m_player.playState() == MediaPlayer::PlayState::Playing) {
        jump(offsetMs);
        return;
    }
    // The player shows the frame that holds the time asked for: a step of a fraction of frames
    // would lose that fraction each time, the same way in both directions.
    const auto frames = static_cast<int>(std::lround(static_cast<double>(offsetMs) * fps / 1000.0));
    m_player.setPosition(vorka::stepFrames(m_player.position(), fps, frames).seekTarget);
}

void VideoPreview::playSpan(Milliseconds from, Milliseconds to)
{
    if (!hasVideo() || to <= from)
        return;
    connect(&m_player, &MediaPlayer::positionChanged, this, &VideoPreview::followSpan, Qt::UniqueConnection);
    connect(&m_player, &MediaPlayer::playStateChanged, this, &VideoPreview::endSpanUnlessPlaying,
            Qt::UniqueConnection);
    m_spanEndMs.reset();
    seekTo(from);
    m_spanEndMs = to.count();
    m_spanEntered = false;
    if (m_player.playState() != MediaPlayer::PlayState::Playing && !m_player.play())
        m_spanEndMs.reset();
}

void VideoPreview::followSpan(Milliseconds position)
{
    if (!m_spanEndMs)
        return;
    if (position.count() < *m_spanEndMs) {
        m_spanEntered = true;
        return;
    }
    if (!m_spanEntered)
        return;
    m_spanEndMs.reset();
    m_player.pause();
}

void VideoPreview::endSpanUnlessPlaying()
{
    if (m_player.playState() != MediaPlayer::PlayState::Playing)
        m_spanEndMs.reset();
}

bool VideoPreview::setSpeed(double factor)
{
    return m_player.setSpeed(factor);
}

double VideoPreview::speed() const
{
    return m_player.speed();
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
    // Exactly offsetMs from where the video is, like every retiming; a target before the start
    // is handed over as it is.
    m_player.setPosition(Milliseconds::clamped(m_player.position().count() + offsetMs));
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
