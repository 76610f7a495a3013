#pragma once

#include <QObject>
#include <QString>

class QAction;

namespace vorka {

class ShotWorker;
class TimelineView;

// The timeline's shot changes. For each film shown it reads the keyframes at once (or the cuts
// a search before kept in the cache) in the background; "Find shot changes" searches the film's
// pictures for its cuts, with the progress in the strip, and the same item stops the search.
// Found cuts replace the keyframes and are kept in the cache for the next time.
class TimelineShots : public QObject {
    Q_OBJECT

public:
    TimelineShots(TimelineView &view, QObject *parent);
    ~TimelineShots() override;

    QAction *findAction() const { return m_find; }
    // The film whose shots are shown; empty for none. Reads its keyframes when wanted.
    void setFilm(const QString &film);
    // Whether the shots are wanted now (the strip is shown); they are read once wanted.
    void setWanted(bool wanted);
    bool isSearching() const { return m_search != nullptr; }
    bool isReading() const { return m_read != nullptr; }

signals:
    // A reading or a search ended, with or without shot changes (for the tests).
    void shotsRead();

private:
    void readIfWanted();
    void readDone();
    void toggleSearch();
    void searchDone();
    void updateAction();

    TimelineView &m_view;
    QAction *m_find = nullptr;
    QString m_film;
    QString m_shotsFilm; // the film whose shots the view holds
    bool m_wanted = false;
    ShotWorker *m_read = nullptr;
    ShotWorker *m_search = nullptr;
};

} // namespace vorka
