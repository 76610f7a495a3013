/*
 * Runs one job per start on a thread of its own; the end comes back as a queued call on the
 * owner's thread, where ended() joins and deletes the thread, then calls done.
 */
#include "ui/workerthread.h"

#include <QObject>

namespace vorka {

WorkerThread::~WorkerThread()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void WorkerThread::start(std::function<void()> work, std::function<void()> done, QThread::Priority priority)
{
    // A start while a job runs is ignored, along with its done.
    if (m_thread)
        return;
    m_done = std::move(done);
    m_thread = QThread::create(std::move(work));
    // QThread::finished comes from the ending thread; queued, it lands on the owner's.
    QObject::connect(m_thread, &QThread::finished, &m_owner, [this] { ended(); }, Qt::QueuedConnection);
    m_thread->start(priority);
}

void WorkerThread::reportShare(double share, const std::function<void(int)> &report)
{
    const int percent = static_cast<int>(share * 100.0);
    // 0.421 then 0.429 both give 42, so only the first is sent.
    if (m_percent.exchange(percent) == percent)
        return;
    QMetaObject::invokeMethod(&m_owner, [report, percent] { report(percent); }, Qt::QueuedConnection);
}

void WorkerThread::ended()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    if (m_done)
        m_done();
}

} // namespace vorka
