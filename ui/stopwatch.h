#pragma once

#include <chrono>
#include <functional>

#include <QObject>

#include "core/timecode.h"

class QAbstractButton;
class QLabel;
class QTimer;
class QWidget;

namespace vorka {

// The stopwatch beside the offset panel: cmdStart starts and stops it (its caption is the
// running state), Label11 shows the reading, Command13 hands the last stopped reading to the
// offset panel (readingTaken). Starting asks for a loaded video that is not playing to start
// (startedTiming); stopping, for a playing one to pause (stoppedTiming). It builds its controls
// on the window, with Timer3.
//
// The reading is the time elapsed since "Start" on a monotonic clock, refreshed by Timer3 every
// 100 ms and taken once more at "Stop". A busy window delays the refresh, never the reading.
class Stopwatch : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::milliseconds()>;

    explicit Stopwatch(QWidget &window);

    // The tests put a clock of their own in place of the steady clock.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    bool isRunning() const { return m_running; }

    // The handlers, as the controls and the timer run them.
    void cmdStartClick();
    void Timer3Tick();
    void Command13Click();

signals:
    void startedTiming();
    void stoppedTiming();
    void readingTaken(Milliseconds reading);

private:
    void start();
    void stop();
    void showReading();

    QAbstractButton *m_startButton = nullptr;
    QLabel *m_readingLabel = nullptr;
    QAbstractButton *m_copyButton = nullptr;
    QTimer *m_timer = nullptr;

    Clock m_clock;
    std::chrono::milliseconds m_startedAt{0};
    // What Label11 shows.
    Milliseconds m_reading{0};
    bool m_running = false;
};

} // namespace vorka
