#include "ui/peakworker.h"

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

PeakWorker::~PeakWorker() = default;

void PeakWorker::start()
{
    m_thread.start([this] {
        // The picture of the sound first: reading it alone takes half the time of reading it
        // with the speech, whose detection costs as much again as the decoding. Each comes from
        // the cache when it was read before.
        audio::AnalysisRequest request;
        request.findings = audio::kPeaks | (m_withSpectrum ? audio::kSpectrum : 0u);
        request.cacheFolder = audio::defaultCacheFolder();
        request.progress = [this](double share) { reportProgress(share); };
        request.cancel = &m_thread.cancelFlag();
        auto analysis = audio::analyseFilmSound(m_film, request);
        if (!analysis)
            m_error = QString::fromStdString(analysis.error().message);
        else if (analysis->peaks.empty())
            m_error = QStringLiteral("the film's sound is empty");
        else
            m_peaks = std::make_shared<const audio::PeakPyramid>(std::move(analysis->peaks));
        if (m_peaks && m_withSpectrum)
            m_spectrogram = std::make_shared<const audio::Sonogram>(std::move(analysis->spectrum));
        if (!m_peaks)
            return;
        // Neither is written again by this thread: read on ours from now on.
        QMetaObject::invokeMethod(this, [this] { emit waveformRead(); }, Qt::QueuedConnection);

        m_stage = 1;
        m_thread.restartProgress();
        request.findings = audio::kSpeech;
        auto speech = audio::analyseFilmSound(m_film, request);
        if (speech)
            m_speech = sync::speechSpans(sync::SpeechActivity{std::move(speech->speech)}, kSpeechBridgeMs);
        else
            m_speechError = QString::fromStdString(speech.error().message);
    }, [this] { emit finished(); }, QThread::LowPriority);
}

void PeakWorker::reportProgress(double share)
{
    if (m_stage == 0)
        m_thread.reportShare(share, [this](int percent) { emit progressed(percent); });
    else
        m_thread.reportShare(share, [this](int percent) { emit speechProgressed(percent); });
}

} // namespace vorka
