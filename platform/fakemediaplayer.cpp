/*
 * A media player for tests that does no decoding. Each call is logged, open() refuses empty paths
 * and any path listed in m_refused, and every accepted seek is appended to m_positionsSet. Like
 * the real player, play, pause and seek fail without a file.
 */
#include "platform/fakemediaplayer.h"

#include <QWidget>

namespace vorka {

QWidget *FakeMediaPlayer::videoWidget(QWidget *parent)
{
    // The widget is created once with its first parent; later calls return it unchanged and ignore
    // their parent.
    if (!m_widget) {
        m_widget = new QWidget(parent);
        m_widget->setObjectName(QStringLiteral("FakeVideo"));
        m_widget->setAutoFillBackground(true);
        QPalette palette = m_widget->palette();
        palette.setColor(QPalette::Window, Qt::black);
        m_widget->setPalette(palette);
    }
    return m_widget;
}

bool FakeMediaPlayer::open(const QString &path)
{
    log(QStringLiteral("open ") + path);
    // A refusal clears the file, emits errorOccurred at once and returns false.
    if (m_refused.contains(path) || path.isEmpty()) {
        m_fileName.clear();
        setState(Stopped);
        emit errorOccurred(QStringLiteral("cannot open ") + path);
        return false;
    }
    m_fileName = path;
    m_position = 0.0;
    setState(Stopped);
    emit loaded(path);
    return true;
}

void FakeMediaPlayer::unload()
{
    log(QStringLiteral("unload"));
    m_fileName.clear();
    m_position = 0.0;
    setState(Stopped);
}

bool FakeMediaPlayer::play()
{
    log(QStringLiteral("play"));
    if (m_fileName.isEmpty())
        return false;
    setState(Playing);
    return true;
}

bool FakeMediaPlayer::pause()
{
    log(QStringLiteral("pause"));
    if (m_fileName.isEmpty())
        return false;
    setState(Paused);
    return true;
}

void FakeMediaPlayer::stop()
{
    log(QStringLiteral("stop"));
    // Works without a file, as stop() must.
    setState(Stopped);
}

bool FakeMediaPlayer::setPosition(double seconds)
{
    log(QStringLiteral("position %1").arg(seconds));
    if (m_fileName.isEmpty())
        return false;
    m_position = seconds;
    m_positionsSet.append(seconds);
    return true;
}

void FakeMediaPlayer::setState(int state)
{
    // Signals only a real change, so opening while already stopped emits no playStateChanged.
    if (m_state == state)
        return;
    m_state = state;
    emit playStateChanged(state);
}

} // namespace vorka
