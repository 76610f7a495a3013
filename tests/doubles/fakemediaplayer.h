#pragma once

#include <QSet>
#include <QStringList>

#include "platform/mediaplayer.h"

namespace vorka {

// A player without a picture for the tests. It keeps the state the window reads back and logs
// every call, so a test can see what was asked of it; loading completes at once.
class FakeMediaPlayer : public MediaPlayer {
    Q_OBJECT

public:
    explicit FakeMediaPlayer(QObject *parent = nullptr) : MediaPlayer(parent) {}

    QWidget *videoWidget(QWidget *parent) override;

    bool open(const QString &path) override;
    void unload() override;
    QString fileName() const override { return m_fileName; }

    bool play() override;
    bool pause() override;
    void stop() override;
    PlayState playState() const override { return m_state; }

    Milliseconds position() const override { return m_position; }
    bool setPosition(Milliseconds position) override;

    void setAutoStart(bool on) override { log(QStringLiteral("autoStart %1").arg(on)); }
    QSize videoSize() const override { return m_videoSize; }

    double frameRate() const override { return m_fileName.isEmpty() ? 0.0 : m_frameRate; }
    bool setSpeed(double factor) override;
    double speed() const override { return m_speed; }

    // Test controls.
    // Files that open() refuses at once.
    void refuse(const QString &path) { m_refused.insert(path); }
    // A load that fails after open() returned, as a file the backend cannot decode does.
    void failLater(const QString &message);
    // The loaded film's picture size becoming known (or unknown, for an empty size).
    void setVideoSize(QSize size)
    {
        m_videoSize = size;
        emit videoSizeChanged();
    }
    // Playback moving on by itself, as a running video would.
    void advance(Milliseconds by);
    // The frame rate the loaded video tells; 0 for a file that does not.
    void setFrameRate(double fps) { m_frameRate = fps; }
    // Every call so far, one line each ("open /x.mp4", "position 1500", "stop" ...).
    const QStringList &calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // Positions set by setPosition, in milliseconds, in order.
    const QList<qint64> &positionsSet() const { return m_positionsSet; }

private:
    void log(const QString &call) { m_calls.append(call); }
    void setState(PlayState state);

    QString m_fileName;
    PlayState m_state = PlayState::Stopped;
    Milliseconds m_position{0};
    double m_frameRate = 25.0;
    double m_speed = 1.0;
    QWidget *m_widget = nullptr;
    QSize m_videoSize;
    QSet<QString> m_refused;
    QStringList m_calls;
    QList<qint64> m_positionsSet;
};

} // namespace vorka
