// The player's events: mpv wakes the Qt thread, which drains mpv's queue and turns property
// changes into the player's signals.
#include "platform/mpvplayer.h"

#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <mpv/client.h>

namespace vorka {
void MpvPlayer::onWakeup(void *self)
{
    auto *player = static_cast<MpvPlayer *>(self);
    if (!player->m_wakeupQueued.exchange(true))
        QMetaObject::invokeMethod(player, "processEvents", Qt::QueuedConnection);
}

void MpvPlayer::processEvents()
{
    m_wakeupQueued = false;
    while (m_mpv) {
        mpv_event *event = mpv_wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

void MpvPlayer::handleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        m_startedEntryId = static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        // Events of a file replaced meanwhile by open() are not about the current one.
        if (isCurrentEntry())
            onFileLoaded();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (isCurrentEntry())
            onPlaybackRestart();
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        if (end->reason != MPV_END_FILE_REASON_ERROR || end->playlist_entry_id != m_entryId)
            break;
        const QString message = QStringLiteral("The video %1 cannot be played: %2.")
                                    .arg(m_fileName, QString::fromUtf8(mpv_error_string(end->error)));
        unload();
        emit errorOccurred(message);
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        if (event.reply_userdata == kEofReached && property->format == MPV_FORMAT_FLAG
            && *static_cast<int *>(property->data)) {
            checkCutShort();
            if (m_state == PlayState::Playing && !m_seekTarget)
                setState(PlayState::Stopped);
        }
        if (event.reply_userdata == kDisplayWidth || event.reply_userdata == kDisplayHeight) {
            // Unknown (no film, or none decoded yet) comes without a value.
            const int value = property->format == MPV_FORMAT_INT64
                                  ? int(std::clamp<std::int64_t>(*static_cast<std::int64_t *>(property->data), 0, 1 << 16))
                                  : 0;
            QSize size = m_videoSize;
            (event.reply_userdata == kDisplayWidth ? size.rwidth() : size.rheight()) = value;
            if (size != m_videoSize) {
                m_videoSize = size;
                emit videoSizeChanged();
            }
        }
        if (event.reply_userdata == kCurrentAudioOutput && property->format == MPV_FORMAT_STRING
            && qstrcmp(*static_cast<char **>(property->data), "null") == 0)
            m_silentOutput = true;
        // Read through position(), which holds a running seek's target instead of the frame it
        // left; without a file the property stops changing.
        if (event.reply_userdata == kTimePos && property->format == MPV_FORMAT_DOUBLE && m_fileLoaded
            && isCurrentEntry()) {
            emit positionChanged(position());
            // mpv says a seek past a file's cut landed near its target, and shows the last frame
            // there is a moment later.
            if (m_lastSeekTarget && !m_seekTarget)
                checkCutShort(m_lastSeekTarget);
        }
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *log = static_cast<const mpv_event_log_message *>(event.data);
        // Decoders complain about the partial packet an exact seek starts in (MPEG audio does at
        // every seek) and hide the damage themselves; the rest is worth a line in the log.
        const QByteArray prefix(log->prefix);
        if (prefix.startsWith("ffmpeg/audio") || prefix.startsWith("ffmpeg/video") || prefix == "ad" || prefix == "vd")
            break;
        qWarning("mpv: %s: %s", log->prefix, QByteArray(log->text).trimmed().constData());
        break;
    }
    default:
        break;
    }
}

void MpvPlayer::checkCutShort(std::optional<double> target)
{
    if (m_cutShortTold || !m_fileLoaded || !m_mpv)
        return;
    int eof = 0;
    double duration = 0.0;
    double at = 0.0;
    if (mpv_get_property(m_mpv, "duration", MPV_FORMAT_DOUBLE, &duration) < 0
        || mpv_get_property(m_mpv, "time-pos", MPV_FORMAT_DOUBLE, &at) < 0)
        return;
    mpv_get_property(m_mpv, "eof-reached", MPV_FORMAT_FLAG, &eof);
    // A second's grace: the last frame's time and the stated length differ by a frame or two, and
    // a seek lands within a frame of its target.
    const bool stopped = eof || (target && std::min(*target, duration) - at > 1.0);
    if (!stopped || duration - at <= 1.0)
        return;
    m_cutShortTold = true;
    const auto time = [](double seconds) { return QString::fromStdString(formatTimeCode(secondsToMilliseconds(seconds))); };
    emit noticed(QStringLiteral("The video %1 ends at %2, although its file says it runs to %3: it may be cut "
                                "short. Nothing after %2 can be shown.")
                     .arg(QFileInfo(m_fileName).fileName(), time(at), time(duration)));
}

bool MpvPlayer::isCurrentEntry() const
{
    // An mpv that does not say which entry loadfile made leaves nothing to compare.
    return m_entryId < 0 || m_startedEntryId == m_entryId;
}

void MpvPlayer::onFileLoaded()
{
    if (m_fileName.isEmpty())
        return;
    m_fileLoaded = true;
    // The MPEG program stream demuxer lands on the first key frame after the time it is given, not
    // the one before; handing it a time somewhat earlier than the target lets the exact seek
    // decode up to the target. Half a second covers the usual DVD-style group of pictures;
    // onPlaybackRestart() widens it for files with longer ones.
    char *format = mpv_get_property_string(m_mpv, "file-format");
    m_programStream = format && qstrcmp(format, "mpeg") == 0;
    mpv_free(format);
    double fps = 0.0;
    m_frameSeconds = mpv_get_property(m_mpv, "container-fps", MPV_FORMAT_DOUBLE, &fps) >= 0 && fps > 0 ? 1.0 / fps : 0.0;
    setDemuxerOffset(m_programStream ? kProgramStreamOffset : 0.0);
    emit loaded(m_fileName);
    if (m_autoStart)
        play();
}

void MpvPlayer::setState(PlayState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit playStateChanged(state);
}

bool MpvPlayer::setPaused(bool paused)
{
    if (!m_mpv)
        return false;
    int flag = paused ? 1 : 0;
    return mpv_set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &flag) >= 0;
}

void MpvPlayer::onRenderingStarted()
{
    if (m_loadDeferred) {
        if (!startLoad()) {
            const QString message = QStringLiteral("The video %1 cannot be opened.").arg(m_fileName);
            unload();
            emit errorOccurred(message);
        }
        return;
    }
    // The widget lost its GL context (a new top-level window) and mpv dropped the video track
    // with the render context; pick it again now that frames can be drawn.
    if (!m_mpv || !m_fileLoaded)
        return;
    char *vid = mpv_get_property_string(m_mpv, "vid");
    const bool videoOff = vid && qstrcmp(vid, "no") == 0;
    mpv_free(vid);
    if (videoOff)
        mpv_set_property_string(m_mpv, "vid", "auto");
}

} // namespace vorka
