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
// subtitle and asks for the slider and the video to follow (rowPicked).
//
// What was typed is written into the cell when the table's current cell moves on while the
// editor is still open, or when Escape is pressed in it; each write is one undo step. Scrolling
// the table, or the focus going to any other control, closes the editor without writing. The
// toolkit moves the focus before the table's current cell, so a click on another cell of the
// table drops the edit; the preview moving the slider during playback writes it back.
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
