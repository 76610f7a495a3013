#pragma once

#include <QObject>
#include <QPersistentModelIndex>

class QModelIndex;
class QUndoStack;

namespace vorka {

class MessageBoxes;
class SubtitleModel;
class SubtitleTableView;
class TextEditor;
class TimeEditor;

// Editing in place: a click on a "Start" or "End" cell opens the time editor over it, a click
// on a "Title text" cell the text editor, and a click on a subtitle number selects that
// subtitle and asks for the slider and the video to follow (rowPicked). From the keyboard, F2 or
// Enter opens the same editors over the current cell, with the caret in the first field.
//
// What was typed is written into the cell the editor was opened over whenever the editor
// closes: the focus leaving it (another cell, Tab, a button), Escape, or the table's current
// cell moving on. Each write is one undo step; an unchanged cell makes none. Only scrolling the
// table closes the editor without writing, as the cell it covered has moved away.
class CellEditors : public QObject {
    Q_OBJECT

public:
    CellEditors(SubtitleTableView &table, TimeEditor &timeEditor, TextEditor &textEditor, SubtitleModel &model,
                QUndoStack &undoStack, MessageBoxes &messages, QObject *parent);

    TimeEditor &timeEditor() const { return *m_time; }
    TextEditor &textEditor() const { return *m_text; }

    // The handlers, as the table and the editors run them.
    void tableClick(const QModelIndex &clicked);
    void leaveCell(const QModelIndex &left);
    void tableScroll();
    void ShowTimeEditor();
    void ShowTextEditor();
    // F2 or Enter in the table: the editor of the current cell, ready for typing.
    void editCurrentCell();
    // Writes what an open editor holds into its cell and closes it; before a save, for one.
    void commitEdit();

signals:
    // A click on a subtitle number chose row.
    void rowPicked(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bringIntoView(const QModelIndex &cell);
    // The current cell's rectangle in the coordinates of the panel that holds the editors.
    QRect currentCellRect() const;
    void timeEscape();
    void textEscape();
    void timeFocusLost(QObject *lost, QWidget *now);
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
