/*
 * Runs one shot search on a WorkerThread and keeps the outcome in members that the owner reads
 * after finished(). A Keyframes task takes cuts already in the cache if there are any, else the
 * keyframes. A Cuts task runs the full scene search, with its progress and cancel flag wired to
 * the thread.
 */
#include "ui/shotworker.h"

#include "platform/audio/cachefolder.h"
#include "platform/video/shotloader.h"

namespace vorka {

ShotWorker::ShotWorker(std::string film, Task task, QObject *parent) : QObject(parent), m_film(std::move(film)), m_task(task) {}

ShotWorker::~ShotWorker() = default;

void ShotWorker::start()
{
    // work() runs at low priority. The second callback emits finished() once work() returns,
    // whatever it left in the members.
    m_thread.start([this] { work(); }, [this] { emit finished(); }, QThread::LowPriority);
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
        // Cached cuts win over keyframes and set m_cuts, so areCuts() tells the owner which kind
        // it got.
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
    // Each share goes through reportShare, which emits progressed() with a whole percent.
    request.progress = [this](double share) {
        m_thread.reportShare(share, [this](int percent) { emit progressed(percent); });
    };
    request.cancel = &m_thread.cancelFlag();
    auto cuts = (*finder)->sceneCuts(m_film, request);
    if (cuts) {
        m_times = std::move(cuts->ms);
        m_cuts = true;
    } else {
        // A cancelled search still leaves its message in m_error, and wasCancelled() tells it
        // apart from a failure.
        m_cancelled = cuts.error().kind == video::VideoErrorKind::Cancelled;
        m_error = QString::fromStdString(cuts.error().message);
    }
}

} // namespace vorka
