#pragma once

#include <QObject>
#include <QPersistentModelIndex>

class QKeyEvent;
class QModelIndex;
class QUndoStack;

namespace vorka {

class MessageBoxes;
class SubtitleModel;
class SubtitleTableView;
class TextEditor;
class TimeEditor;

// Editing in place, as spreadsheets and subtitle editors do it. A click selects; a click on a
// subtitle number also asks for the slider and the video to follow (rowPicked). F2, Enter, a
// double click or a typed character opens the time editor over a "Start" or "End" cell and the
// text editor over a "Title text" cell; a typed character replaces what the cell held.
//
// In an editor, Enter writes the edit and moves down a row, Tab (Shift+Tab) writes it and moves
// to the next (previous) cell of the row, Shift+Enter starts a new line of text, and Escape
// throws the edit away. Each of them gives the table the focus back. The focus leaving the
// editor for another control, or the table's current cell moving on, writes the edit too. Each
// write is one undo step; an unchanged cell makes none. Scrolling the table closes the editor
// without writing, as the cell it covered has moved away.
class CellEditors : public QObject {
    Q_OBJECT

public:
    CellEditors(SubtitleTableView &table, TimeEditor &timeEditor, TextEditor &textEditor, SubtitleModel &model,
                QUndoStack &undoStack, MessageBoxes &messages, QObject *parent);

    TimeEditor &timeEditor() const { return *m_time; }
    TextEditor &textEditor() const { return *m_text; }

    // The handlers, as the table and the editors run them.
    void tableClick(const QModelIndex &clicked);
    // True when a double click on index opens an editor (a time or a text).
    static bool opensEditor(const QModelIndex &index);
    void tableDoubleClick(const QModelIndex &clicked);
    // A character typed on the current cell: its editor, holding that character alone.
    void typeIntoCurrentCell(const QString &text);
    void leaveCell(const QModelIndex &left);
    void tableScroll();
    void ShowTimeEditor();
    void ShowTextEditor();
    // F2 or Enter in the table: the editor of the current cell, ready for typing.
    void editCurrentCell();
    // Writes what an open editor holds into its cell and closes it; before a save, for one.
    void commitEdit();
    // Escape: the edit is dropped and the table has the focus.
    void cancelEdit();

signals:
    // A click on a subtitle number chose row.
    void rowPicked(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bringIntoView(const QModelIndex &cell);
    // The current cell's rectangle in the coordinates of the panel that holds the editors.
    QRect currentCellRect() const;
    // Enter and Tab: the edit is written and the table's current cell moves by rows and columns.
    void commitAndMove(int rows, int columns);
    // The editor's own keys; true when the key was one of them.
    bool editorKey(const QKeyEvent &key);
    void timeFocusLost(QWidget *now);
    // Writes text into a cell as one undo step (none when the cell already reads it).
    void writeCell(int row, int column, const std::string &text);
    void closeBoth();
    // The cell an open editor was opened over.
    QPersistentModelIndex m_editCell;

    SubtitleModel &m_model;
    QUndoStack &m_undoStack;
    MessageBoxes &m_messages;
    SubtitleTableView *m_table;
    TimeEditor *m_time;
    TextEditor *m_text;
    // Up while the program itself closes an editor: the focus leaving it then is not the user's.
    bool m_closing = false;
};

} // namespace vorka
