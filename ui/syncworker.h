#pragma once

#include <atomic>

#include <QObject>

#include "platform/audio/autosync.h"
#include "ui/workerthread.h"

namespace vorka {

// Runs one automatic sync on a thread of its own, so the window stays live while a film is
// decoded. What it reports arrives on the thread that owns it (the GUI thread): progressed()
// now and then, finished() once. Deleting it cancels the run and waits for the thread.
class SyncWorker : public QObject {
    Q_OBJECT

public:
    SyncWorker(AutoSyncRequest request, SpeechReader readSpeech, TrackLister listTracks, QObject *parent);
    ~SyncWorker() override;

    void start();
    // Asks the run to stop; finished() still comes, with Cancelled unless the run was done.
    void cancel();
    bool isRunning() const { return m_thread.isRunning(); }

signals:
    void progressed(int percent);
    void finished(const vorka::AutoSyncOutcome &outcome);

private:
    AutoSyncRequest m_request;
    SpeechReader m_readSpeech;
    TrackLister m_listTracks;
    AutoSyncOutcome m_outcome; // written by the thread, read once it has finished
    WorkerThread m_thread{*this};
};

} // namespace vorka
