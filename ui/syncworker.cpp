#include "ui/syncworker.h"

#include <QThread>

namespace vorka {

SyncWorker::SyncWorker(AutoSyncRequest request, SpeechReader readSpeech, TrackLister listTracks, QObject *parent)
    : QObject(parent), m_request(std::move(request)), m_readSpeech(std::move(readSpeech)), m_listTracks(std::move(listTracks))
{
}

SyncWorker::~SyncWorker()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void SyncWorker::start()
{
    if (m_thread)
        return;
    m_thread = QThread::create([this] {
        m_outcome = runAutoSync(m_request, m_readSpeech, [this](double share) { reportProgress(share); }, m_cancel, m_listTracks);
    });
    // QThread::finished comes from the ending thread; queued, it lands here on ours.
    connect(m_thread, &QThread::finished, this, &SyncWorker::threadDone, Qt::QueuedConnection);
    m_thread->start();
}

void SyncWorker::cancel()
{
    m_cancel = true;
}

void SyncWorker::reportProgress(double share)
{
    // Only whole percents cross to the GUI thread, and each only once.
    const int percent = static_cast<int>(share * 100.0);
    if (m_percent.exchange(percent) == percent)
        return;
    QMetaObject::invokeMethod(this, [this, percent] { emit progressed(percent); }, Qt::QueuedConnection);
}

void SyncWorker::threadDone()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    emit finished(m_outcome);
}

} // namespace vorka
