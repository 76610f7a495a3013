#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "ui/workerthread.h"

namespace vorka {

// Finds a film's shot changes on a thread of its own, through the analysis library and its
// cache: either at once, its keyframes (and the cuts a search before kept in the cache), or on
// request the cuts, by decoding its pictures, which takes minutes for a long film. What it
// reports arrives on the thread that owns it: progressed() now and then, finished() once.
// Deleting it cancels the run and waits for the thread.
class ShotWorker : public QObject {
    Q_OBJECT

public:
    enum class Task {
        Keyframes, // the keyframes, and the cached cuts if there are any
        Cuts,      // the cuts, searched for unless cached
    };

    ShotWorker(std::string film, Task task, QObject *parent);
    ~ShotWorker() override;

    void start();
    Task task() const { return m_task; }
    const std::string &film() const { return m_film; }
    // Once finished(): the times found (empty with error() when nothing could be read), and
    // whether they are cuts rather than keyframes.
    const std::vector<std::int64_t> &times() const { return m_times; }
    bool areCuts() const { return m_cuts; }
    const QString &error() const { return m_error; }
    bool wasCancelled() const { return m_cancelled; }

signals:
    void progressed(int percent);
    void finished();

private:
    void work();

    std::string m_film;
    Task m_task;
    // Written by the thread, read once it has finished.
    std::vector<std::int64_t> m_times;
    bool m_cuts = false;
    bool m_cancelled = false;
    QString m_error;
    WorkerThread m_thread{*this};
};

} // namespace vorka
