#pragma once

#include <QObject>

class QMenu;

namespace vorka {

class QualityPanel;
class TimelineStrip;
struct WindowParts;

// The View menu and what it shows: the table's reading columns, the subtitle on the picture, the
// Quality dock beside the form and the timeline in the row under it.
class ViewMenu : public QObject {
    Q_OBJECT

public:
    explicit ViewMenu(const WindowParts &parts);

    TimelineStrip &timeline() const { return *m_timeline; }

private:
    void addQualityDock(const WindowParts &parts);
    void addTimeline(const WindowParts &parts);

    QMenu *m_menu = nullptr;
    TimelineStrip *m_timeline = nullptr;
    QualityPanel *m_quality = nullptr;
};

} // namespace vorka
