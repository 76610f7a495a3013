/*
 * Adds the Video and Timing menus to the window's menu bar and wires their signals. Both command
 * objects are children of this object, which is itself a child of the window, so Qt deletes them
 * along with the window. Their said texts go to the status line, and Open video goes to the file
 * commands.
 */
#include "ui/videomenus.h"

#include <QAction>
#include <QMainWindow>

#include "ui/filecommands.h"
#include "ui/menus.h"
#include "ui/statusline.h"
#include "ui/timelinecommands.h"
#include "ui/videocommands.h"
#include "ui/windowparts.h"

namespace vorka {

VideoMenus::VideoMenus(const WindowParts &parts, TimelineView &timeline) : QObject(&parts.window)
{
    auto *video = new VideoCommands(*parts.menus.addMenu(QStringLiteral("&Video")), parts.model, parts.range,
                                    parts.preview, parts.messages, this);
    connect(video->openVideoAction(), &QAction::triggered, &parts.files, &FileCommands::openVideoCommand);
    connect(video, &VideoCommands::said, &parts.status, &StatusLine::say);
    auto *timing = new TimelineCommands(*parts.menus.addMenu(QStringLiteral("&Timing")), parts.model, parts.range,
                                        parts.preview, timeline, parts.window, this);
    connect(timing, &TimelineCommands::said, &parts.status, &StatusLine::say);
}

} // namespace vorka
