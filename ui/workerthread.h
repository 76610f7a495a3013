#pragma once

#include <atomic>
#include <functional>

#include <QThread>

class QObject;

namespace vorka {

// The thread of a worker object: runs one piece of work off the GUI thread and hands its end
// and its progress back to the thread that owns the worker. Kept as the worker's last member,
// it goes first when the worker is deleted: the work is told to cancel and waited for before
// anything it writes goes.
class WorkerThread {
public:
    explicit WorkerThread(QObject &owner) : m_owner(owner) {}
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Runs work on a thread of its own unless one was started; done() is called on the owner's
    // thread once the work has ended.
    void start(std::function<void()> work, std::function<void()> done,
               QThread::Priority priority = QThread::InheritPriority);
    bool isRunning() const { return m_thread != nullptr; }
    // The flag the work checks; set by cancel() and when the worker is deleted.
    std::atomic<bool> &cancelFlag() { return m_cancel; }
    void cancel() { m_cancel = true; }

    // From the work: the share done (0 to 1). Only whole percents cross to the owner's thread,
    // each once: report(percent) is called there.
    void reportShare(double share, const std::function<void(int)> &report);
    // Percents counted afresh, for a further stage of the work.
    void restartProgress() { m_percent = -1; }

private:
    void ended();

    QObject &m_owner;
    std::function<void()> m_done;
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_percent{-1};
    QThread *m_thread = nullptr;
};

} // namespace vorka
