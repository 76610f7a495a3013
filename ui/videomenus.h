#pragma once

#include <QObject>

namespace vorka {

class TimelineView;
struct WindowParts;

// The Video and Timing menus: the film's steps, the subtitle played alone and the speed
// (VideoCommands, whose "Open video..." the file commands run), and the keys that time the
// highlighted subtitle against the film and the timeline (TimelineCommands).
class VideoMenus : public QObject {
    Q_OBJECT

public:
    VideoMenus(const WindowParts &parts, TimelineView &timeline);
};

} // namespace vorka
