/*
 * Wraps one runAutoSync call in m_thread. start() runs it off the GUI thread with the request, the
 * thread's cancel flag and a progress callback, stores the outcome, then emits finished() with it.
 * cancel() hands on to the thread's cancel.
 */
#include "ui/syncworker.h"

namespace vorka {

SyncWorker::SyncWorker(AutoSyncRequest request, SpeechReader readSpeech, TrackLister listTracks, QObject *parent)
    : QObject(parent), m_request(std::move(request)), m_readSpeech(std::move(readSpeech)), m_listTracks(std::move(listTracks))
{
}

SyncWorker::~SyncWorker() = default;

void SyncWorker::start()
{
    m_thread.start(
        [this] {
            const auto progress = [this](double share) {
                m_thread.reportShare(share, [this](int percent) { emit progressed(percent); });
            };
            m_outcome = runAutoSync(m_request, m_readSpeech, progress, m_thread.cancelFlag(), m_listTracks);
        },
        [this] { emit finished(m_outcome); });
}

void SyncWorker::cancel()
{
    m_thread.cancel();
}

} // namespace vorka
