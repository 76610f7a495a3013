#include "platform/mpvplayer.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>

#include <mpv/client.h>

#include "platform/mpvvideowidget.h"

namespace vorka {

namespace {

void setOption(mpv_handle *mpv, const char *name, const char *value)
{
    if (mpv_set_option_string(mpv, name, value) < 0)
        qWarning("mpv: option %s=%s refused", name, value);
}

} // namespace

MpvPlayer::MpvPlayer(Output output, QObject *parent) : MediaPlayer(parent), m_output(output)
{
    m_seekGuard.setSingleShot(true);
    connect(&m_seekGuard, &QTimer::timeout, this, [this] {
        if (m_seekTarget)
            finishSeek();
    });

    // libmpv gives up in a process whose C library writes numbers another way.
    const char *numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (numeric && qstrcmp(numeric, "C") != 0) {
        m_failureReason = QStringLiteral("the video player (libmpv) cannot start while numbers are written the %1 way")
                              .arg(QString::fromLatin1(numeric));
        return;
    }
    m_mpv = mpv_create();
    if (!m_mpv) {
        m_failureReason = QStringLiteral("the video player (libmpv) could not be created");
        return;
    }
    const bool headless = output == Output::Headless;
    setOption(m_mpv, "vo", headless ? "null" : "libmpv");
    if (headless)
        setOption(m_mpv, "ao", "null");
    // Many desktops and every CI machine here have no sound card: play without sound then.
    setOption(m_mpv, "audio-fallback-to-null", "yes");
    // Exact seeks: after a seek the picture is the frame at the target, and time-pos says so.
    setOption(m_mpv, "hr-seek", "yes");
    // Loading never starts playback; the window asks for it.
    setOption(m_mpv, "pause", "yes");
    // At the end of a video keep the last frame instead of closing the file.
    setOption(m_mpv, "keep-open", "yes");
    // Decoding in software: small videos, and no probing of GPU decoders (CUDA and the like)
    // when the render context is made.
    setOption(m_mpv, "hwdec", "no");
    setOption(m_mpv, "gpu-hwdec-interop", "no");
    // Rendering happens on the GUI thread: never let mpv_render_context_render() wait there.
    setOption(m_mpv, "video-timing-offset", "0");
    // The window draws its own preview; mpv must not pick up the .srt beside the video, nor
    // draw anything of its own over the picture, nor react to keys and mouse.
    setOption(m_mpv, "sub-auto", "no");
    setOption(m_mpv, "sid", "no");
    setOption(m_mpv, "osd-level", "0");
    setOption(m_mpv, "input-default-bindings", "no");
    setOption(m_mpv, "input-vo-keyboard", "no");
    setOption(m_mpv, "load-scripts", "no");
    setOption(m_mpv, "ytdl", "no");
    setOption(m_mpv, "idle", "yes");
    // Slower or faster playback keeps the voices' pitch.
    setOption(m_mpv, "audio-pitch-correction", "yes");

    if (const int error = mpv_initialize(m_mpv); error < 0) {
        m_failureReason = QStringLiteral("the video player (libmpv) could not be started: %1")
                              .arg(QString::fromUtf8(mpv_error_string(error)));
        mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
        return;
    }
    mpv_request_log_messages(m_mpv, "error");
    mpv_observe_property(m_mpv, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    // The picture's size as shown, its aspect corrected: the window shapes the picture by it.
    mpv_observe_property(m_mpv, kDisplayWidth, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(m_mpv, kDisplayHeight, "dheight", MPV_FORMAT_INT64);
    if (!headless)
        mpv_observe_property(m_mpv, kCurrentAudioOutput, "current-ao", MPV_FORMAT_STRING);
    mpv_set_wakeup_callback(m_mpv, &MpvPlayer::onWakeup, this);
    // The program's window, and with it the picture widget, outlives the event loop; mpv ends
    // before it.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &MpvPlayer::shutdown);
}

MpvPlayer::~MpvPlayer()
{
    shutdown();
}

void MpvPlayer::shutdown()
{
    if (!m_mpv)
        return;
    unload();
    // The render context must go before the core, and the core before the widget's GL context.
    if (m_widget)
        m_widget->detach();
    mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
    mpv_terminate_destroy(m_mpv);
    m_mpv = nullptr;
}

QWidget *MpvPlayer::videoWidget(QWidget *parent)
{
    if (m_output == Output::Headless || !m_mpv)
        return nullptr;
    if (!m_widget) {
        m_widget = new MpvVideoWidget(m_mpv, parent);
        connect(m_widget, &MpvVideoWidget::renderingStarted, this, &MpvPlayer::onRenderingStarted);
        // Without its widget the player still plays the sound.
        connect(m_widget, &QObject::destroyed, this, [this] {
            if (m_loadDeferred)
                startLoad();
        });
    }
    return m_widget;
}

bool MpvPlayer::open(const QString &path)
{
    if (!m_mpv || path.isEmpty() || !QFileInfo(path).isFile()) {
        unload();
        return false;
    }
    setPaused(true);
    if (m_widget)
        m_widget->setBlank(true);
    m_fileName = path;
    m_fileLoaded = false;
    m_seekTarget.reset();
    m_playAfterSeek = false;
    m_seekQueued = false;
    m_seekSent = false;
    m_firstRestartSeen = false;
    m_lastPosition = 0.0;
    m_cutShortTold = false;
    m_lastSeekTarget.reset();
    setState(PlayState::Stopped);
    // Loaded before the widget could draw, mpv would find no render context and give up on the
    // file; wait until the widget is shown.
    m_loadDeferred = m_widget && !m_widget->isRendering();
    if (!m_loadDeferred && !startLoad()) {
        m_fileName.clear();
        return false;
    }
    return true;
}

bool MpvPlayer::startLoad()
{
    m_loadDeferred = false;
    if (m_silentOutput && !m_silentOutputSet) {
        // No sound device opened for an earlier file, and mpv fell back to silence. It would try
        // every device again for this one, and the sound libraries would print their complaints
        // again; stay silent instead. (Changed while a file plays, the output would be reopened
        // under it.)
        m_silentOutputSet = mpv_set_property_string(m_mpv, "options/ao", "null") >= 0;
    }
    const QByteArray file = QFileInfo(m_fileName).absoluteFilePath().toUtf8();
    const char *args[] = {"loadfile", file.constData(), "replace", nullptr};
    mpv_node result;
    if (mpv_command_ret(m_mpv, args, &result) < 0)
        return false;
    m_entryId = -1;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        for (int i = 0; i < result.u.list->num; ++i) {
            if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0
                && result.u.list->values[i].format == MPV_FORMAT_INT64)
                m_entryId = result.u.list->values[i].u.int64;
        }
    }
    mpv_free_node_contents(&result);
    return true;
}

void MpvPlayer::unload()
{
    if (m_mpv && !m_fileName.isEmpty()) {
        const char *args[] = {"stop", nullptr};
        mpv_command(m_mpv, args);
    }
    m_fileName.clear();
    m_fileLoaded = false;
    m_loadDeferred = false;
    m_entryId = -1;
    m_seekTarget.reset();
    m_seekQueued = false;
    m_seekSent = false;
    m_seekGuard.stop();
    m_playAfterSeek = false;
    m_lastPosition = 0.0;
    if (m_widget)
        m_widget->setBlank(true);
    setState(PlayState::Stopped);
}

} // namespace vorka
