#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

#include "platform/audio/peakpyramid.h"
#include "platform/audio/sonogram.h"
#include "ui/workerthread.h"

namespace vorka {

// Reads a film's waveform (the peak pyramid of its sound) and, when asked, its spectrogram, then
// where its speech is, through the analysis library and its cache, on a thread of its own, so
// that the window stays live while the film is decoded. What it reports arrives on the thread
// that owns it (the GUI thread): progressed() now and then, waveformRead() once the waveform
// is there, speechProgressed() while the speech is looked for, finished() once at the end.
// Deleting it cancels the run and waits for the thread.
class PeakWorker : public QObject {
    Q_OBJECT

public:
    // withSpectrum: read the spectrogram too.
    PeakWorker(std::string film, bool withSpectrum, QObject *parent);
    ~PeakWorker() override;

    void start();
    const std::string &film() const { return m_film; }
    // Once waveformRead(), or finished() without it: the peaks, or null with error() saying
    // why there are none.
    std::shared_ptr<const audio::PeakPyramid> peaks() const { return m_peaks; }
    const QString &error() const { return m_error; }
    // Once waveformRead(), when asked for: the spectrogram.
    std::shared_ptr<const audio::Sonogram> spectrogram() const { return m_spectrogram; }
    // Once finished with peaks: the speech, [start, end) in ms, or none with speechError()
    // saying why.
    const std::vector<std::pair<std::int64_t, std::int64_t>> &speech() const { return m_speech; }
    const QString &speechError() const { return m_speechError; }

signals:
    void progressed(int percent);
    void waveformRead();
    void speechProgressed(int percent);
    void finished();

private:
    void reportProgress(double share);

    std::string m_film;
    bool m_withSpectrum = false;
    std::atomic<int> m_stage{0}; // 0 reading the waveform, 1 the speech
    // Written by the thread, read once it has finished.
    std::shared_ptr<const audio::PeakPyramid> m_peaks;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_speech;
    std::shared_ptr<const audio::Sonogram> m_spectrogram;
    QString m_error;
    QString m_speechError;
    WorkerThread m_thread{*this};
};

} // namespace vorka
