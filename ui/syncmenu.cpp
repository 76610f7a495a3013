/*
 * Builds the Sync menu in the window's menus and fills it in order: point sync commands, a
 * separator, the frame rate command, then automatic sync, each built from the shared window parts.
 * Only the automatic sync object is kept, for autoSync().
 */
#include "ui/syncmenu.h"

#include <QMainWindow>
#include <QMenu>

#include "ui/autosynccommands.h"
#include "ui/frameratecommand.h"
#include "ui/menus.h"
#include "ui/pointsynccommands.h"
#include "ui/statusline.h"
#include "ui/windowparts.h"

namespace vorka {

SyncMenu::SyncMenu(const WindowParts &parts) : QObject(&parts.window)
{
    m_menu = parts.menus.addMenu(QStringLiteral("&Sync"));
    m_menu->setObjectName(QStringLiteral("menuSync"));
    new PointSyncCommands(*m_menu, parts.window, parts.model, parts.undoStack, parts.messages, parts.range, parts.preview,
                          parts.status);
    m_menu->addSeparator();
    new FrameRateCommand(*m_menu, parts.window, parts.model, parts.undoStack, parts.messages, parts.range, parts.status);
    m_autoSync = new AutoSyncCommands(*m_menu, parts.model, parts.undoStack, parts.range, parts.preview, parts.fileDialog,
                                      parts.messages, parts.window);
    // Automatic sync's messages reach the status line here; the other two groups get the status
    // line directly.
    connect(m_autoSync, &AutoSyncCommands::said, &parts.status, &StatusLine::say);
}

} // namespace vorka
