#pragma once

#include <string>

#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QUndoCommand;

namespace vorka {

class MainWindow;
class SubtitleTableView;
struct Subtitle;

// The table's popup menu mnuMenu: "Delete title", "Add before" and "Add after ". It opens on a
// right press over a subtitle number and acts on MenuRow, the first selected row at the last
// mouse release over the table (0 for none, and after each command). Each command is one undo
// step; afterwards the subtitles are numbered 1..N again, the whole list is the selected range
// and the table is scrolled back to the place of the change.
//
// A right press selects nothing, so the menu acts on the subtitle the user last clicked. A new
// subtitle fills the gap between its neighbours; one before the first starts at 00:00:00,000.
// Deleting the only subtitle leaves the header alone. A MenuRow past the last subtitle, left
// from a longer list, does nothing.
class RowMenu : public QObject {
    Q_OBJECT

public:
    explicit RowMenu(MainWindow &window);

    int menuRow() const { return m_menuRow; }
    QMenu *menu() const { return m_menu; }

    // The handlers, as the table and the menu run them (button: Qt's mouse button).
    void tableMouseDown(int button, const QPoint &position);
    void tableMouseUp(int button);
    void headerClick() { m_menuRow = 0; }
    void deleteTitle();
    void addBefore();
    void addAfter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Inserts subtitle at row (1..N+1) as the step label names it.
    void insert(int row, Subtitle subtitle, const QString &label);
    void push(QUndoCommand *command);
    // Runs change as one undo step, then the range, the scroll position and MenuRow follow.
    template <typename Change>
    void runCommand(const QString &failure, Change change);
    // True when MenuRow names a subtitle of the list as it is now.
    bool menuRowValid() const;
    void rowsChanged();

    MainWindow &m_window;
    SubtitleTableView *m_table = nullptr;
    QMenu *m_menu = nullptr;
    int m_menuRow = 0;
};

} // namespace vorka
