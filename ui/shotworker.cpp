#include "ui/shotworker.h"

#include <QThread>

#include "platform/audio/cachefolder.h"
#include "platform/video/shotloader.h"

namespace vorka {

ShotWorker::ShotWorker(std::string film, Task task, QObject *parent) : QObject(parent), m_film(std::move(film)), m_task(task) {}

ShotWorker::~ShotWorker()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void ShotWorker::start()
{
    if (m_thread)
        return;
    m_thread = QThread::create([this] { work(); });
    // QThread::finished comes from the ending thread; queued, it lands here on ours.
    connect(m_thread, &QThread::finished, this, &ShotWorker::threadDone, Qt::QueuedConnection);
    m_thread->start(QThread::LowPriority);
}

void ShotWorker::work()
{
    const auto finder = video::shotFinder();
    if (!finder) {
        m_error = QString::fromStdString(finder.error());
        return;
    }
    const std::filesystem::path cache = audio::defaultCacheFolder();
    if (m_task == Task::Keyframes) {
        if (auto cuts = (*finder)->cachedCuts(m_film, cache)) {
            m_times = std::move(*cuts);
            m_cuts = true;
            return;
        }
        auto keyframes = (*finder)->keyframes(m_film, cache);
        if (keyframes)
            m_times = std::move(keyframes->ms);
        else
            m_error = QString::fromStdString(keyframes.error().message);
        return;
    }
    video::CutRequest request;
    request.cacheFolder = cache;
    request.progress = [this](double share) { reportProgress(share); };
    request.cancel = &m_cancel;
    auto cuts = (*finder)->sceneCuts(m_film, request);
    if (cuts) {
        m_times = std::move(cuts->ms);
        m_cuts = true;
    } else {
        m_cancelled = cuts.error().kind == video::VideoErrorKind::Cancelled;
        m_error = QString::fromStdString(cuts.error().message);
    }
}

void ShotWorker::reportProgress(double share)
{
    const int percent = static_cast<int>(share * 100.0);
    if (m_percent.exchange(percent) == percent)
        return;
    QMetaObject::invokeMethod(this, [this, percent] { emit progressed(percent); }, Qt::QueuedConnection);
}

void ShotWorker::threadDone()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    emit finished();
}

} // namespace vorka
