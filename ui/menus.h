#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QUndoStack;
class QWidget;

namespace vorka {

class EncodingMenu;
class FileBar;
class FileCommands;
class JoinCommand;
class OffsetPanel;
class TimingButtons;
class RecentFiles;
class RangeController;
class TimingCommands;

// Greys the item while its menu is open and the command could not run, and lights it again when
// the menu closes: a state set on opening would otherwise outlive the menu and silence the item's
// keys after the command became possible. Each command checks for itself when triggered.
void greyWhileOpen(QMenu &menu, QAction *action, std::function<bool()> ready);

// The window's menu bar: File and Edit. Each item runs the command its button (or the right-click
// Edit menu) already runs; the menus only add names and keyboard shortcuts, and the File menu the
// files opened lately and a second reading of the open file in another encoding. Shortcuts that an
// editor also knows (Ctrl+A) go to the editor while it has the focus, as Qt's widgets ask for them
// first; Undo and Redo go to the document outside the cell editors (DocumentUndo).
class WindowMenus : public QObject {
    Q_OBJECT

public:
    WindowMenus(QWidget &window, FileBar &fileBar, FileCommands &files, JoinCommand &join, QUndoStack &undoStack,
                TimingCommands &timing, RangeController &range);

    QMenuBar *menuBar() const { return m_menuBar; }
    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *editMenu() const { return m_editMenu; }
    QAction *selectAllAction() const { return m_selectAll; }
    // Help → About, which shows the window's AboutBox.
    QAction *aboutAction() const { return m_about; }
    RecentFiles &recentFiles() const { return *m_recent; }
    EncodingMenu &encodingMenu() const { return *m_encodings; }
    // The offset from the keyboard, in the Edit menu: into the offset fields, and the shift
    // buttons' commands with keys of their own.
    void addOffsetItems(OffsetPanel &offset, TimingButtons &buttons);
    // Help, last on the bar: the keyboard shortcuts of every menu, and About.
    void addHelpMenu(QWidget &window);
    // Edit → Settings (the keys of the commands), then the keys kept from earlier runs put in
    // force: the last step, once every menu of the window holds its items.
    void addSettingsItem(QWidget &window);
    // Undo and Redo on a right click where no control of the window takes it.
    void addEditPopup(QWidget &window, QUndoStack &undoStack);
    // A menu the window adds after File and Edit, in that order.
    QMenu *addMenu(const QString &title);

private:
    void buildFileMenu(QWidget &window, FileBar &fileBar, FileCommands &files, JoinCommand &join);
    void buildEditMenu(QUndoStack &undoStack, TimingCommands &timing, RangeController &range);

    QMenuBar *m_menuBar = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QAction *m_selectAll = nullptr;
    QAction *m_about = nullptr;
    RecentFiles *m_recent = nullptr;
    EncodingMenu *m_encodings = nullptr;
};

} // namespace vorka
