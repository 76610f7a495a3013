#include "ui/diskwatch.h"

#include <QEvent>
#include <QFileInfo>
#include <QWidget>

namespace vorka {

namespace {

// Long enough for a program's save to be over, short enough to feel at once.
constexpr int kSettleMs = 150;

} // namespace

DiskWatch::DiskWatch(QWidget &window, QObject *parent) : QObject(parent), m_window(window)
{
    setObjectName(QStringLiteral("DiskWatch"));
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &DiskWatch::mayHaveChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        rewatch();
        m_settle.start();
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        rewatch();
        m_settle.start();
    });
    m_window.installEventFilter(this);
}

void DiskWatch::watch(const QString &path)
{
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_path = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    rewatch();
}

void DiskWatch::rewatch()
{
    if (m_path.isEmpty())
        return;
    // A file replaced by a rename is no longer the one watched: the new one is watched again. A
    // file that is gone is waited for in its folder.
    const QString folder = QFileInfo(m_path).absolutePath();
    if (QFileInfo::exists(m_path)) {
        if (!m_watcher.files().contains(m_path))
            m_watcher.addPath(m_path);
        if (m_watcher.directories().contains(folder))
            m_watcher.removePath(folder);
    } else if (!m_watcher.directories().contains(folder)) {
        m_watcher.addPath(folder);
    }
}

bool DiskWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::WindowActivate && !m_path.isEmpty())
        m_settle.start();
    return QObject::eventFilter(watched, event);
}

} // namespace vorka
