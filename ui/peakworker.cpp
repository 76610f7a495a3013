#include "ui/peakworker.h"

#include <QThread>

#include "platform/audio/analysisloader.h"
#include "platform/audio/cachefolder.h"
#include "sync/speechspans.h"

namespace vorka {

namespace {

// Pauses shorter than this within a sentence are drawn as part of it.
constexpr std::int64_t kSpeechBridgeMs = 60;

} // namespace

PeakWorker::PeakWorker(std::string film, bool withSpectrum, QObject *parent)
    : QObject(parent), m_film(std::move(film)), m_withSpectrum(withSpectrum)
{
}

PeakWorker::~PeakWorker()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void PeakWorker::start()
{
    if (m_thread)
        return;
    m_thread = QThread::create([this] {
        audio::AnalysisRequest request;
        request.findings = audio::kPeaks | audio::kSpeech | (m_withSpectrum ? audio::kSpectrum : 0u);
        request.cacheFolder = audio::defaultCacheFolder();
        request.progress = [this](double share) { reportProgress(share); };
        request.cancel = &m_cancel;
        auto analysis = audio::analyseFilmSound(m_film, request);
        if (!analysis)
            m_error = QString::fromStdString(analysis.error().message);
        else if (analysis->peaks.empty())
            m_error = QStringLiteral("the film's sound is empty");
        else
            m_peaks = std::make_shared<const audio::PeakPyramid>(std::move(analysis->peaks));
        if (m_peaks && m_withSpectrum)
            m_spectrogram = std::make_shared<const audio::Spectrogram>(std::move(analysis->spectrum));
        if (m_peaks)
            m_speech = sync::speechSpans(sync::SpeechActivity{std::move(analysis->speech)}, kSpeechBridgeMs);
    });
    // QThread::finished comes from the ending thread; queued, it lands here on ours.
    connect(m_thread, &QThread::finished, this, &PeakWorker::threadDone, Qt::QueuedConnection);
    m_thread->start(QThread::LowPriority);
}

void PeakWorker::reportProgress(double share)
{
    const int percent = static_cast<int>(share * 100.0);
    if (m_percent.exchange(percent) == percent)
        return;
    QMetaObject::invokeMethod(this, [this, percent] { emit progressed(percent); }, Qt::QueuedConnection);
}

void PeakWorker::threadDone()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    emit finished();
}

} // namespace vorka
