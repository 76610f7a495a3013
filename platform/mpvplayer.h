#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <optional>

#include "platform/mediaplayer.h"

struct mpv_handle;
struct mpv_event;

namespace vorka {

class MpvVideoWidget;

// The media player on libmpv. The picture is drawn by MpvVideoWidget through mpv's render API;
// in headless mode (tests that need no picture) mpv decodes with vo=null and ao=null and
// videoWidget() returns nullptr.
//
// Synchronous, as MediaPlayer promises: fileName(), playState() and the state that open(),
// unload(), play(), pause(), stop() and setPosition() leave behind. position() reads mpv's
// time-pos on the calling thread, except while a seek is under way: then it is the target of the
// latest setPosition(), clamped to the start of the video.
// Completing later, announced by signals: loading (loaded() or errorOccurred()), seeking
// (seekFinished() with the time of the frame that is shown), the end of the video (the state
// goes to Stopped, playStateChanged()).
//
// In picture mode a file opened before the widget was first shown is loaded once the widget can
// draw (mpv gives up on a file that finds no render context); a player in picture mode needs
// its videoWidget() shown to play video at all.
//
// Seeks are exact (hr-seek): the frame shown after a seek is the one on show at the target time,
// and position() reports that frame's time. Requests made while a seek runs are collapsed into
// the latest one, so dragging the slider does not pile up seeks.
//
// mpv reports on its own threads; its wakeup callback only queues processEvents() on the GUI
// thread, which is the only place that reads mpv's events.
class MpvPlayer : public MediaPlayer {
    Q_OBJECT

public:
    enum class Output { Picture, Headless };

    explicit MpvPlayer(Output output = Output::Picture, QObject *parent = nullptr);
    // Frees the widget's render context first, then the mpv core.
    ~MpvPlayer() override;
    // The same, earlier: ends mpv for good while the widget still exists. Runs when the
    // application quits; afterwards every operation fails as without a file.
    void shutdown();

    // False when mpv could not be started; every operation then fails, and failureReason() says
    // why in words.
    bool isValid() const { return m_mpv != nullptr; }
    QString failureReason() const { return m_failureReason; }
    bool isSeeking() const { return m_seekTarget.has_value(); }

    QWidget *videoWidget(QWidget *parent) override;

    bool open(const QString &path) override;
    void unload() override;
    QString fileName() const override { return m_fileName; }

    bool play() override;
    bool pause() override;
    void stop() override;
    PlayState playState() const override { return m_state; }
    QSize videoSize() const override { return m_videoSize; }

    Milliseconds position() const override;
    bool setPosition(Milliseconds position) override;

    // mpv starts nothing after loading, shows no controls of its own and has no zoom setting to
    // clear; the automatic start is honoured, the other two are accepted and have no effect.
    void setAutoStart(bool on) override { m_autoStart = on; }

    double frameRate() const override { return m_fileLoaded && m_frameSeconds > 0 ? 1.0 / m_frameSeconds : 0.0; }
    // mpv's speed property; its audio pitch correction (on by default, and set so) keeps the pitch.
    bool setSpeed(double factor) override;
    double speed() const override { return m_speed; }

signals:
    // A seek has completed; position is the time of the frame now on show.
    void seekFinished(vorka::Milliseconds position);

private slots:
    void processEvents();

private:
    // Observed properties, told apart by their reply id.
    static constexpr quint64 kEofReached = 1;
    static constexpr quint64 kCurrentAudioOutput = 2;
    static constexpr quint64 kTimePos = 3;
    static constexpr quint64 kDisplayWidth = 4;
    static constexpr quint64 kDisplayHeight = 5;
    // How far ahead of the target the demuxer is sent for MPEG program streams at first (the
    // seeks widen it for files with longer groups of pictures).
    static constexpr double kProgramStreamOffset = 0.5;

    static void onWakeup(void *self);
    void handleEvent(const mpv_event &event);
    bool isCurrentEntry() const;
    void onFileLoaded();
    void onPlaybackRestart();
    void startSeek(double seconds);
    void finishSeek();
    void setState(PlayState state);
    bool setPaused(bool paused);
    void onRenderingStarted();
    bool startLoad();
    bool landedLate() const;
    void setDemuxerOffset(double seconds);
    // At the end of what could be read, or after a seek to target that landed well before it:
    // tells once when that is well before the length the file states (a file cut short), where
    // the picture stops.
    void checkCutShort(std::optional<double> target = std::nullopt);

    mpv_handle *m_mpv = nullptr;
    QString m_failureReason;
    Output m_output;
    QPointer<MpvVideoWidget> m_widget;
    std::atomic<bool> m_wakeupQueued{false};

    QString m_fileName;
    bool m_fileLoaded = false;
    bool m_loadDeferred = false;
    bool m_programStream = false;
    double m_demuxerOffset = 0.0;
    // The display time of one frame, when the file tells its frame rate; 0 when not.
    double m_frameSeconds = 0.0;
    double m_speed = 1.0;
    bool m_autoStart = false;
    bool m_cutShortTold = false;
    // The target of the last seek that finished, to tell a landing far before it.
    std::optional<double> m_lastSeekTarget;
    // mpv found no sound device and plays without sound; from the next file on it is told so.
    QSize m_videoSize;
    bool m_silentOutput = false;
    bool m_silentOutputSet = false;
    PlayState m_state = PlayState::Stopped;
    // The target of the seek under way (or waiting for the file's first frame); m_seekQueued
    // when it changed after the running seek was sent.
    std::optional<double> m_seekTarget;
    bool m_seekQueued = false;
    bool m_seekSent = false;
    bool m_firstRestartSeen = false;
    // play() at the end of the file: unpause once the seek back to the start has landed.
    bool m_playAfterSeek = false;
    // mpv's playlist entry of the current file, and of the file whose events arrive now.
    qint64 m_entryId = -1;
    qint64 m_startedEntryId = -1;
    QTimer m_seekGuard;
    double m_lastPosition = 0.0;
};

} // namespace vorka
