/*
 * Stands in for a player that can hold no file: its video panel is a plain black widget, and open
 * never succeeds, reporting the stored reason at most once.
 */
#include "platform/nullplayer.h"

#include <QTimer>
#include <QWidget>

namespace vorka {

NullPlayer::NullPlayer(QString reason, QObject *parent) : MediaPlayer(parent), m_reason(std::move(reason)) {}

QWidget *NullPlayer::videoWidget(QWidget *parent)
{
    // The QPointer clears when the panel is deleted with its parent, so a later call makes a new
    // one.
    if (!m_widget) {
        m_widget = new QWidget(parent);
        m_widget->setAutoFillBackground(true);
        QPalette black = m_widget->palette();
        black.setColor(QPalette::Window, Qt::black);
        m_widget->setPalette(black);
    }
    return m_widget;
}

bool NullPlayer::open(const QString &path)
{
    // An empty path reports nothing and does not use up the single report.
    if (!m_reported && !path.isEmpty()) {
        m_reported = true;
        // Like every late failure, after the call has returned.
        const QString message = QStringLiteral("The video %1 cannot be shown: %2.").arg(path, m_reason);
        QTimer::singleShot(0, this, [this, message] { emit errorOccurred(message); });
    }
    return false;
}

} // namespace vorka
