#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

#include "platform/audio/peakpyramid.h"

class QThread;

namespace vorka {

// Reads a film's waveform (the peak pyramid of its sound) and where its speech is, in one pass
// through the analysis library and its cache, on a thread of its own, so that the window stays live while the film is decoded. What
// it reports arrives on the thread that owns it (the GUI thread): progressed() now and then,
// finished() once. Deleting it cancels the run and waits for the thread.
class PeakWorker : public QObject {
    Q_OBJECT

public:
    PeakWorker(std::string film, QObject *parent);
    ~PeakWorker() override;

    void start();
    const std::string &film() const { return m_film; }
    // Once finished(): the peaks, or null with error() saying why there are none.
    std::shared_ptr<const audio::PeakPyramid> peaks() const { return m_peaks; }
    const QString &error() const { return m_error; }
    // Once finished with peaks: the speech, [start, end) in ms.
    const std::vector<std::pair<std::int64_t, std::int64_t>> &speech() const { return m_speech; }

signals:
    void progressed(int percent);
    void finished();

private:
    void reportProgress(double share);
    void threadDone();

    std::string m_film;
    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_percent{-1};
    QThread *m_thread = nullptr;
    // Written by the thread, read once it has finished.
    std::shared_ptr<const audio::PeakPyramid> m_peaks;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_speech;
    QString m_error;
};

} // namespace vorka
