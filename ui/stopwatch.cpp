/*
 * Builds the stopwatch's caption, reading label, start button, copy button and refresh timer on
 * the window, and wires each control to its handler. The start button toggles between start() and
 * stop(). start takes the clock's time as the origin, clears the reading, disables the copy button
 * and starts the timer. stop halts the timer, takes one last reading and enables the copy button
 * again. While the stopwatch runs, each timer tick works the reading out afresh from the clock,
 * and the copy button emits the last reading taken.
 */
#include "ui/stopwatch.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "ui/placement.h"
#include "ui/twips.h"
#include "ui/windowfont.h"

namespace vorka {

namespace {

// Milliseconds since a fixed but unspecified point of the steady clock; only the difference
// between two calls means anything, so changing the system time cannot move the reading.
std::chrono::milliseconds steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

Stopwatch::Stopwatch(QWidget &window) : QObject(&window), m_clock(steadyNow)
{
    setObjectName(QStringLiteral("Stopwatch"));
    placeLabel(&window, "Label12", QStringLiteral("STOPWATCH"), twipsRect(5040, 3600, 1095, 255), Qt::AlignCenter)
        ->setFont(windowFont(8.25, false, QStringLiteral("Tahoma")));
    m_readingLabel = placeLabel(&window, "Label11", QStringLiteral("00:00:00,000"), twipsRect(5040, 3840, 1095, 255),
                                Qt::AlignCenter);
    m_startButton = place(new QPushButton(QStringLiteral("Start"), &window), "cmdStart", twipsRect(5040, 4080, 1095, 375));
    m_copyButton = placePictureButton(&window, "Command13", QString(), "copy-reading", twipsRect(5040, 4440, 1095, 255));
    m_copyButton->setToolTip(QStringLiteral("Use the reading as the offset"));
    m_timer = namedTimer(&window, "Timer3", 100);

    connect(m_startButton, &QAbstractButton::clicked, this, &Stopwatch::cmdStartClick);
    connect(m_copyButton, &QAbstractButton::clicked, this, &Stopwatch::Command13Click);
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
    // The origin is taken first, so the reading counts from the click rather than from after the
    // label and timer updates.
    m_startedAt = m_clock();
    m_running = true;
    m_reading = Milliseconds(0);
    m_readingLabel->setText(QStringLiteral("00:00:00,000"));
    // The copy button stays off while the stopwatch runs, so only a stopped reading can be handed
    // to the offset panel.
    m_copyButton->setEnabled(false);
    m_timer->start();
    emit startedTiming();
    m_startButton->setText(QStringLiteral("Stop"));
}

void Stopwatch::stop()
{
    m_timer->stop();
    // The reading is the moment of the click, not the last refresh before it.
    showReading();
    m_running = false;
    m_copyButton->setEnabled(true);
    emit stoppedTiming();
    m_startButton->setText(QStringLiteral("Start"));
}

void Stopwatch::Timer3Tick()
{
    if (m_running)
        showReading();
}

void Stopwatch::showReading()
{
    // The steady clock never goes back, but a clock set through setClock can; a negative
    // difference then reads as 0 instead of a negative time. Example: started at 1000 ms and read
    // at 3500 ms gives 2500 ms, shown as 00:00:02,500.
    m_reading = Milliseconds::clamped(std::max(m_clock() - m_startedAt, std::chrono::milliseconds(0)).count());
    m_readingLabel->setText(QString::fromStdString(formatTimeCode(m_reading)));
}

void Stopwatch::Command13Click()
{
    emit readingTaken(m_reading);
}

} // namespace vorka
