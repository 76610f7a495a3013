/*
 * Drives the timeline's shot changes through two background ShotWorker runs: a keyframe read,
 * started once a film is set and the strip is wanted, and a cut search, started and stopped by the
 * one "Find shot changes" action. Each run's finished signal lands in readDone or searchDone,
 * which hand the times or the error to the TimelineView, clear the run's pointer and emit
 * shotsRead. m_shotsFilm records whose shots the view holds, so the same film is not read twice.
 * Changing the film deletes both runs and empties the view, and starting a search deletes a
 * running read, so one run at most works at a time.
 */
#include "ui/timelineshots.h"

#include <QAction>

#include "ui/shotworker.h"
#include "ui/timelineview.h"

namespace vorka {

TimelineShots::TimelineShots(TimelineView &view, QObject *parent) : QObject(parent), m_view(view)
{
    m_find = new QAction(QStringLiteral("Find &shot changes"), this);
    m_find->setObjectName(QStringLiteral("actionFindShotChanges"));
    connect(m_find, &QAction::triggered, this, &TimelineShots::toggleSearch);
    updateAction();
}

TimelineShots::~TimelineShots()
{
    delete m_read;
    delete m_search;
}

void TimelineShots::setFilm(const QString &film)
{
    if (film == m_film)
        return;
    m_film = film;
    // Whatever was under way was for the film before.
    delete m_read;
    m_read = nullptr;
    delete m_search;
    m_search = nullptr;
    m_shotsFilm.clear();
    m_view.setShotChanges({});
    m_view.setShotStatus(QString());
    updateAction();
    readIfWanted();
}

void TimelineShots::setWanted(bool wanted)
{
    m_wanted = wanted;
    readIfWanted();
}

void TimelineShots::readIfWanted()
{
    // A read is skipped while the strip is not wanted, with no film, while either run is under
    // way, or when this film's result is already held. That includes a failed read, since readDone
    // sets m_shotsFilm on error too.
    if (!m_wanted || m_film.isEmpty() || m_read || m_search || m_shotsFilm == m_film)
        return;
    m_read = new ShotWorker(m_film.toStdString(), ShotWorker::Task::Keyframes, this);
    connect(m_read, &ShotWorker::finished, this, &TimelineShots::readDone);
    m_read->start();
}

void TimelineShots::readDone()
{
    ShotWorker *worker = m_read;
    // m_read is null when setFilm or a search deleted the run first; then there is nothing to
    // take.
    if (!worker)
        return;
    m_read = nullptr;
    m_shotsFilm = m_film;
    if (!worker->error().isEmpty())
        m_view.setShotStatus(QStringLiteral("No shot changes: %1").arg(worker->error()));
    else
        m_view.setShotChanges(worker->times(), worker->areCuts());
    worker->deleteLater();
    emit shotsRead();
}

void TimelineShots::toggleSearch()
{
    if (m_search) {
        delete m_search; // cancels it and waits for its thread
        m_search = nullptr;
        m_view.setShotStatus(QStringLiteral("The search for shot changes was stopped"));
        updateAction();
        return;
    }
    if (m_film.isEmpty())
        return;
    // The cut search hands its result to the view as well, so a keyframe read still running would
    // only be overwritten.
    delete m_read; // the search answers for both
    m_read = nullptr;
    m_search = new ShotWorker(m_film.toStdString(), ShotWorker::Task::Cuts, this);
    connect(m_search, &ShotWorker::progressed, this, [this](int percent) {
        m_view.setShotStatus(QStringLiteral("Finding shot changes… %1%").arg(percent), percent);
    });
    connect(m_search, &ShotWorker::finished, this, &TimelineShots::searchDone);
    m_view.setShotStatus(QStringLiteral("Finding shot changes…"), 0);
    m_search->start();
    updateAction();
}

void TimelineShots::searchDone()
{
    ShotWorker *worker = m_search;
    if (!worker)
        return;
    m_search = nullptr;
    // On failure m_shotsFilm keeps its value, so shots the view already holds stay marked as this
    // film's.
    if (worker->error().isEmpty()) {
        m_shotsFilm = m_film;
        m_view.setShotChanges(worker->times(), true);
        m_view.setShotStatus(QString());
    } else {
        m_view.setShotStatus(QStringLiteral("No shot changes: %1").arg(worker->error()));
    }
    worker->deleteLater();
    updateAction();
    emit shotsRead();
}

void TimelineShots::updateAction()
{
    // Without a film the item can neither start nor stop anything.
    m_find->setEnabled(!m_film.isEmpty());
    m_find->setText(m_search ? QStringLiteral("Stop finding &shot changes") : QStringLiteral("Find &shot changes"));
}

} // namespace vorka
