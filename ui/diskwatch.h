#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class QWidget;

namespace vorka {

// Tells when the open file may have been changed by another program: a file system watcher on
// the file (on its folder while the file is gone), and the window coming to the front again, for
// the changes no watcher sees (a network share). What counts as a change is the owner's
// business (SaveChecks compares the file with what was read); a burst of signals, as one save
// makes, is told once.
class DiskWatch : public QObject {
    Q_OBJECT

public:
    DiskWatch(QWidget &window, QObject *parent);

    // Watches path; an empty path stops watching.
    void watch(const QString &path);

signals:
    void mayHaveChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rewatch();

    QWidget &m_window;
    QFileSystemWatcher m_watcher;
    QString m_path;
    QTimer m_settle;
};

} // namespace vorka
