#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QUndoStack;

namespace vorka {

class FileBar;
class MainWindow;
class RangeController;
class TimingCommands;

// The window's menu bar: File and Edit. Each item runs the command its button (or the right-click
// Edit menu) already runs; the menus only add names and keyboard shortcuts. Shortcuts that an
// editor also knows (Ctrl+A, Ctrl+Z) go to the editor while it has the focus, as Qt's widgets ask
// for them first.
class WindowMenus : public QObject {
    Q_OBJECT

public:
    WindowMenus(MainWindow &window, FileBar &fileBar, QUndoStack &undoStack, TimingCommands &timing, RangeController &range);

    QMenuBar *menuBar() const { return m_menuBar; }
    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *editMenu() const { return m_editMenu; }
    QAction *selectAllAction() const { return m_selectAll; }
    // Help, last on the bar: the keyboard shortcuts of every menu, and About.
    void addHelpMenu(MainWindow &window);
    // A menu the window adds after File and Edit, in that order.
    QMenu *addMenu(const QString &title);

private:
    void buildFileMenu(MainWindow &window, FileBar &fileBar);
    void buildEditMenu(MainWindow &window, QUndoStack &undoStack, TimingCommands &timing, RangeController &range);

    QMenuBar *m_menuBar = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QAction *m_selectAll = nullptr;
};

} // namespace vorka
