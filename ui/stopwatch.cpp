#include "ui/stopwatch.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "core/timecode.h"
#include "platform/mediaplayer.h"
#include "ui/mainwindow.h"
#include "ui/windowcontrol.h"

namespace vorka {

namespace {

std::chrono::milliseconds steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

Stopwatch::Stopwatch(MainWindow &window) : QObject(&window), m_player(window.player()), m_clock(steadyNow)
{
    setObjectName(QStringLiteral("Stopwatch"));
    m_startButton = windowControl<QAbstractButton>(window, "cmdStart");
    m_reading = windowControl<QLabel>(window, "Label11");
    m_copyButton = windowControl<QAbstractButton>(window, "Command13");
    m_timer = windowControl<QTimer>(window, "Timer3");
    m_hours = windowControl<QLineEdit>(window, "Text15");
    m_minutes = windowControl<QLineEdit>(window, "Text14");
    m_seconds = windowControl<QLineEdit>(window, "Text13");
    m_milliseconds = windowControl<QLineEdit>(window, "Text16");

    if (m_startButton)
        connect(m_startButton, &QAbstractButton::clicked, this, &Stopwatch::cmdStartClick);
    if (m_copyButton)
        connect(m_copyButton, &QAbstractButton::clicked, this, &Stopwatch::Command13Click);
    if (m_timer)
        connect(m_timer, &QTimer::timeout, this, &Stopwatch::Timer3Tick);
}

void Stopwatch::cmdStartClick()
{
    if (m_running)
        stop();
    else
        start();
}

void Stopwatch::start()
{
    m_startedAt = m_clock();
    m_running = true;
    if (m_reading)
        m_reading->setText(QStringLiteral("00:00:00,000"));
    if (m_copyButton)
        m_copyButton->setEnabled(false);
    if (m_timer)
        m_timer->start();
    if (!m_player.fileName().isEmpty() && m_player.playState() != MediaPlayer::PlayState::Playing)
        m_player.play();
    if (m_startButton)
        m_startButton->setText(QStringLiteral("Stop"));
}

void Stopwatch::stop()
{
    if (m_timer)
        m_timer->stop();
    // The reading is the moment of the click, not the last refresh before it.
    showReading();
    m_running = false;
    if (m_copyButton)
        m_copyButton->setEnabled(true);
    if (m_player.playState() == MediaPlayer::PlayState::Playing)
        m_player.pause();
    if (m_startButton)
        m_startButton->setText(QStringLiteral("Start"));
}

void Stopwatch::Timer3Tick()
{
    if (m_running)
        showReading();
}

void Stopwatch::showReading()
{
    const auto elapsed = std::max(m_clock() - m_startedAt, std::chrono::milliseconds(0));
    if (m_reading)
        m_reading->setText(QString::fromStdString(formatTimeCode(Milliseconds::clamped(elapsed.count()))));
}

void Stopwatch::Command13Click()
{
    if (!m_reading)
        return;
    // Taken from the end, so a reading of 100 hours and more still gives its own hours.
    const QString reading = m_reading->text();
    if (reading.size() < 12)
        return;
    if (m_milliseconds)
        m_milliseconds->setText(reading.right(3));
    if (m_seconds)
        m_seconds->setText(reading.mid(reading.size() - 6, 2));
    if (m_minutes)
        m_minutes->setText(reading.mid(reading.size() - 9, 2));
    if (m_hours)
        m_hours->setText(reading.left(reading.size() - 10));
}

} // namespace vorka
