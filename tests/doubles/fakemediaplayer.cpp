/*
 * Stands in for the media player in tests: every call is appended to a call log, and the file
 * name, position, speed and play state it keeps are what the getters hand back. Loading finishes
 * inside open(), which emits loaded before it returns. With no file loaded, play, pause and
 * setPosition still log but return false and change nothing. Every state change goes through
 * setState, so playStateChanged fires only when the state really differs.
 */
#include "tests/doubles/fakemediaplayer.h"

#include <QWidget>

namespace vorka {

QWidget *FakeMediaPlayer::videoWidget(QWidget *parent)
{
    // Built on the first call only; later calls return the same widget and ignore their parent
    // argument.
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
    // A refused or empty path leaves no file loaded and emits no loaded signal, so play and seeks
    // fail afterwards.
    if (m_refused.contains(path) || path.isEmpty()) {
        m_fileName.clear();
        setState(PlayState::Stopped);
        return false;
    }
    m_fileName = path;
    m_position = Milliseconds{0};
    setState(PlayState::Stopped);
    emit loaded(path);
    return true;
}

void FakeMediaPlayer::failLater(const QString &message)
{
    // Unloading first means that whoever handles errorOccurred already reads an empty file name
    // and the Stopped state.
    unload();
    emit errorOccurred(message);
}

void FakeMediaPlayer::unload()
{
    log(QStringLiteral("unload"));
    m_fileName.clear();
    m_position = Milliseconds{0};
    setState(PlayState::Stopped);
}

bool FakeMediaPlayer::play()
{
    log(QStringLiteral("play"));
    if (m_fileName.isEmpty())
        return false;
    setState(PlayState::Playing);
    return true;
}

bool FakeMediaPlayer::pause()
{
    log(QStringLiteral("pause"));
    if (m_fileName.isEmpty())
        return false;
    setState(PlayState::Paused);
    return true;
}

void FakeMediaPlayer::stop()
{
    log(QStringLiteral("stop"));
    setState(PlayState::Stopped);
}

bool FakeMediaPlayer::setPosition(Milliseconds position)
{
    log(QStringLiteral("position %1").arg(qint64(position.count())));
    if (m_fileName.isEmpty())
        return false;
    m_position = position;
    // Only accepted seeks land here, while the call log also holds the refused ones.
    m_positionsSet.append(position.count());
    emit positionChanged(m_position);
    return true;
}

void FakeMediaPlayer::advance(Milliseconds by)
{
    // Unlike setPosition, this moves on even when no file is loaded.
    m_position = Milliseconds::clamped(m_position.count() + by.count());
    emit positionChanged(m_position);
}

bool FakeMediaPlayer::setSpeed(double factor)
{
    log(QStringLiteral("speed %1").arg(factor));
    m_speed = factor;
    return true;
}

void FakeMediaPlayer::setState(PlayState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit playStateChanged(state);
}

} // namespace vorka
