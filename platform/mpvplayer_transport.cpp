// The player's transport: play, pause, stop and speed, and its position and seeks (exact seeks
// onto the frame on show at the target, one at a time, the latest request winning).
#include "platform/mpvplayer.h"

#include <utility>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <mpv/client.h>

#include "platform/mpvvideowidget.h"

namespace vorka {

namespace {

// A seek whose end mpv never reports (a file closed under it) must not keep position() frozen.
constexpr int kSeekGuardMs = 3000;

// How far ahead of the target the demuxer is sent for MPEG program streams at most, and how far
// past the target a seek counts as landed too late.
constexpr double kMaxProgramStreamOffset = 8.0;
constexpr double kLateSeek = 0.1;

// How far past the earliest start of the target's frame a seek aims. mpv's exact seek keeps frames
// up to 5 ms before the time it is given; half a millisecond more keeps the frame before out.
constexpr double kSeekMargin = 0.0055;

double toSeconds(Milliseconds time)
{
    return static_cast<double>(time.count()) / 1000.0;
}

} // namespace

Milliseconds MpvPlayer::position() const
{
    if (m_fileName.isEmpty())
        return Milliseconds{0};
    if (m_seekTarget)
        return secondsToMilliseconds(*m_seekTarget);
    if (!m_fileLoaded)
        return secondsToMilliseconds(m_lastPosition);
    double seconds = 0.0;
    if (mpv_get_property(m_mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return secondsToMilliseconds(m_lastPosition);
    return secondsToMilliseconds(seconds);
}

bool MpvPlayer::setPosition(Milliseconds position)
{
    if (m_fileName.isEmpty() || !m_mpv)
        return false;
    // mpv counts a negative absolute seek from the end of the file; before the start means the
    // start here.
    m_seekTarget = std::max(0.0, toSeconds(position));
    if (!m_fileLoaded || !m_firstRestartSeen)
        return true; // sent once the first frame of the file is on show
    if (m_seekSent) {
        m_seekQueued = true; // sent when the running seek is done
        return true;
    }
    startSeek(*m_seekTarget);
    return true;
}

void MpvPlayer::onPlaybackRestart()
{
    if (!m_fileLoaded)
        return;
    if (!m_firstRestartSeen) {
        // The first frame of a new file: it can be shown, and seeks asked for during loading
        // can go out.
        m_firstRestartSeen = true;
        if (m_widget)
            m_widget->setBlank(false);
        if (m_seekTarget)
            startSeek(*m_seekTarget);
        return;
    }
    if (!m_seekSent)
        return;
    if (m_seekQueued) {
        m_seekQueued = false;
        startSeek(*m_seekTarget);
        return;
    }
    // The demuxer went past the target's group of pictures: hand it an earlier time. Judged only
    // while the picture stands still; during playback time-pos may have moved on already.
    if (m_programStream && m_state != PlayState::Playing && landedLate() && m_demuxerOffset < kMaxProgramStreamOffset) {
        setDemuxerOffset(m_demuxerOffset * 2);
        startSeek(*m_seekTarget);
        return;
    }
    finishSeek();
}

bool MpvPlayer::landedLate() const
{
    double seconds = 0.0;
    return mpv_get_property(m_mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds) >= 0
           && seconds > *m_seekTarget + kLateSeek;
}

void MpvPlayer::setDemuxerOffset(double seconds)
{
    m_demuxerOffset = seconds;
    mpv_set_property(m_mpv, "hr-seek-demuxer-offset", MPV_FORMAT_DOUBLE, &seconds);
}

void MpvPlayer::startSeek(double seconds)
{
    // An exact seek lands on the first frame at or after its target, which is the next frame when
    // the target falls inside one. Asked for just after the start of the frame duration before,
    // it lands on the frame whose display interval holds the target.
    const double frameStart = m_frameSeconds > 0 ? std::max(0.0, seconds - m_frameSeconds + kSeekMargin) : seconds;
    const QByteArray target = QByteArray::number(frameStart, 'f', 6);
    const char *args[] = {"seek", target.constData(), "absolute+exact", nullptr};
    m_seekSent = true;
    m_seekGuard.start(kSeekGuardMs);
    const int error = mpv_command(m_mpv, args);
    if (error < 0) {
        finishSeek();
        emit errorOccurred(QStringLiteral("The video could not be moved to %1 s: %2.")
                               .arg(seconds)
                               .arg(QString::fromUtf8(mpv_error_string(error))));
    }
}

void MpvPlayer::finishSeek()
{
    const std::optional<double> target = std::exchange(m_seekTarget, std::nullopt);
    m_lastSeekTarget = target;
    m_seekQueued = false;
    m_seekSent = false;
    m_seekGuard.stop();
    double seconds = m_lastPosition;
    if (mpv_get_property(m_mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds) >= 0)
        m_lastPosition = seconds;
    if (m_playAfterSeek) {
        m_playAfterSeek = false;
        if (m_state == PlayState::Playing)
            setPaused(false);
    }
    emit seekFinished(secondsToMilliseconds(m_lastPosition));
    // A seek past the end of what a cut-short file holds lands at that end.
    checkCutShort(target);
}

bool MpvPlayer::play()
{
    if (m_fileName.isEmpty() || !m_mpv)
        return false;
    int eof = 0;
    if (m_fileLoaded && mpv_get_property(m_mpv, "eof-reached", MPV_FORMAT_FLAG, &eof) >= 0 && eof) {
        // Played to the end: mpv keeps the file open paused on its last frame, and unpaused there
        // it pauses again at once. Go back to the start first; playback resumes once the seek has
        // landed.
        m_playAfterSeek = true;
        setPosition(Milliseconds{0});
    } else if (!setPaused(false)) {
        return false;
    }
    setState(PlayState::Playing);
    return true;
}

bool MpvPlayer::pause()
{
    m_playAfterSeek = false;
    if (m_fileName.isEmpty() || !setPaused(true))
        return false;
    setState(PlayState::Paused);
    return true;
}

void MpvPlayer::stop()
{
    m_playAfterSeek = false;
    if (!m_fileName.isEmpty())
        setPaused(true);
    setState(PlayState::Stopped);
}

bool MpvPlayer::setSpeed(double factor)
{
    if (!m_mpv || factor <= 0)
        return false;
    if (mpv_set_property(m_mpv, "speed", MPV_FORMAT_DOUBLE, &factor) < 0)
        return false;
    m_speed = factor;
    return true;
}

} // namespace vorka
