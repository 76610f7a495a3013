#pragma once

#include <chrono>
#include <functional>

#include <QObject>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QTimer;

namespace vorka {

class MainWindow;
class MediaPlayer;

// The stopwatch beside the offset panel: cmdStart starts and stops it (its caption is the
// running state), Label11 shows the reading, Command13 copies the last stopped reading into the
// offset fields. Starting also starts a loaded video that is not playing; stopping pauses a
// playing one. It attaches to the window's controls by their object names.
//
// The reading is the time elapsed since "Start" on a monotonic clock, refreshed by Timer3 every
// 100 ms and taken once more at "Stop". A busy window delays the refresh, never the reading.
class Stopwatch : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::milliseconds()>;

    explicit Stopwatch(MainWindow &window);

    // The tests put a clock of their own in place of the steady clock.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    bool isRunning() const { return m_running; }

    // The handlers, as the controls and the timer run them.
    void cmdStartClick();
    void Timer3Tick();
    void Command13Click();

private:
    void start();
    void stop();
    void showReading();

    MediaPlayer &m_player;
    QAbstractButton *m_startButton = nullptr;
    QLabel *m_reading = nullptr;
    QAbstractButton *m_copyButton = nullptr;
    QTimer *m_timer = nullptr;
    QLineEdit *m_hours = nullptr;
    QLineEdit *m_minutes = nullptr;
    QLineEdit *m_seconds = nullptr;
    QLineEdit *m_milliseconds = nullptr;

    Clock m_clock;
    std::chrono::milliseconds m_startedAt{0};
    bool m_running = false;
};

} // namespace vorka
