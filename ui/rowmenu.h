#pragma once

#include <string>

#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QUndoCommand;
class QUndoStack;
class QWidget;

namespace vorka {

class MessageBoxes;
class SubtitleModel;
class SubtitleTableView;
struct Subtitle;

// The text a subtitle added by hand starts with.
inline const std::string kNewSubtitleText = "--- new title ---";

// The table's popup menu mnuMenu: "Delete title", "Add before" and "Add after ". A right press
// over a subtitle number opens it at once and makes that subtitle MenuRow, the row it acts on;
// a mouse release over the table also sets MenuRow to the first selected row (0 for none, and
// after each command). Each command is one undo step; afterwards the subtitles are numbered
// 1..N again, the whole list is to be the selected range (rowsChanged) and the table is
// scrolled back to the place of the change.
//
// A right press leaves the current cell alone. A new subtitle fills the gap between its
// neighbours; one before the first starts at 00:00:00,000. Deleting the only subtitle leaves
// the header alone. A MenuRow past the last subtitle, left from a longer list, is reported and
// changes nothing. A right press anywhere on an empty list offers "Add subtitle" (and what else
// was made to show there, showOnEmptyList).
class RowMenu : public QObject {
    Q_OBJECT

public:
    // Builds mnuMenu with window as its parent.
    RowMenu(QWidget &window, SubtitleTableView &table, SubtitleModel &model, QUndoStack &undoStack,
            MessageBoxes &messages);

    int menuRow() const { return m_menuRow; }
    QMenu *menu() const { return m_menu; }

    // The handlers, as the table and the menu run them (button: Qt's mouse button).
    void tableMouseDown(int button, const QPoint &position);
    void tableMouseUp(int button);
    void headerClick() { m_menuRow = 0; }
    void deleteTitle();
    void addBefore();
    void addAfter();
    // "Add subtitle", the one item of an empty list's menu besides Paste: 00:00:00,000 to 00:00:02,000.
    void addFirst();
    // Makes an item of the menu one that an empty list's menu shows; the others show only over a subtitle.
    static void showOnEmptyList(QAction &action);

signals:
    // Subtitles came or went, by a command or by undoing one.
    void rowsChanged();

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

    SubtitleModel &m_model;
    QUndoStack &m_undoStack;
    MessageBoxes &m_messages;
    SubtitleTableView *m_table;
    QMenu *m_menu = nullptr;
    QAction *m_addFirst = nullptr;
    int m_menuRow = 0;
};

} // namespace vorka
