/*
 * Builds the Edit menu's document-wide tools from the window's shared parts: RowCommands for whole
 * rows, a FindBar docked at the bottom and SpellingCommands, and wires their signals to the range
 * controller, the window placement and the status line. The row and spelling commands have this
 * object as their Qt parent, and the find bar has the window.
 */
#include "ui/edittools.h"

#include <QMainWindow>
#include <QMenu>

#include "ui/editbox.h"
#include "ui/filecommands.h"
#include "ui/findbar.h"
#include "ui/formpanel.h"
#include "ui/longlineedit.h"
#include "ui/menus.h"
#include "ui/rangecontroller.h"
#include "ui/rowcommands.h"
#include "ui/spellingcommands.h"
#include "ui/statusline.h"
#include "ui/subtitlemodel.h"
#include "ui/tablepanel.h"
#include "ui/windowparts.h"
#include "ui/windowplacement.h"

namespace vorka {

EditTools::EditTools(const WindowParts &parts, RowMenu &rowMenu) : QObject(&parts.window)
{
    SubtitleTableView &table = *parts.form.tablePanel().table();
    QMenu &edit = *parts.menus.editMenu();
    auto *rows = new RowCommands(table, parts.model, parts.undoStack, parts.cellEditors, parts.range, this);
    rows->addItems(edit);
    rows->addRowMenuItems(rowMenu);
    connect(rows, &RowCommands::rowsChanged, &parts.range, &RangeController::resetAfterRowChange);
    connect(rows, &RowCommands::said, &parts.status, &StatusLine::say);

    RangeController &range = parts.range;
    // The lambda captures the RangeController itself rather than the parts struct, so it can still
    // be called after this constructor returns, as long as the controller lives.
    auto *find = new FindBar(parts.model.document(), [&range] { return range.highlightedRow(); }, &parts.window);
    parts.window.addToolBar(Qt::BottomToolBarArea, find);
    edit.addSeparator();
    find->addActions(edit);
    connect(find, &FindBar::found, &parts.range, &RangeController::highlightRow);
    // The form keeps its size above the bar: the window grows for it.
    connect(find, &QToolBar::visibilityChanged, &parts.placement, &WindowPlacement::refit);

    auto *spelling = new SpellingCommands(edit, parts.model, parts.range, table, parts.cellEditors, this);
    connect(&parts.files, &FileCommands::fileUsed, spelling, &SpellingCommands::fileUsed);
    connect(spelling, &SpellingCommands::said, &parts.status, &StatusLine::say);
    // The spelling commands get the edit box's text field as well as the table, so text typed
    // under the table is checked too.
    spelling->checkBox(*parts.form.tablePanel().editBox()->textField());
}

} // namespace vorka
