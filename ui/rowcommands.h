#pragma once

#include <memory>

#include <QObject>

#include "ui/editcommand.h"

class QAction;
class QMenu;
class QUndoStack;

namespace vorka {

class CellEditors;
class Edit;
class RangeController;
class RowMenu;
class SubtitleModel;
class SubtitleTableView;

// The commands on whole subtitles, in the Edit menu and in the table's row menu: split one in
// two, merge one with the next, and cut, copy and paste rows through the clipboard as .srt text,
// so that they paste into other editors and back. Each change is one undo step; afterwards the
// whole list is the range (rowsChanged) and the table's current row is the subtitle made (the
// first part of a split, the merged one, the first one pasted, the one after a cut).
//
// The menu bar's items act on the table's current row (the highlighted subtitle when the table
// has none), the row menu's on the row it was opened on. Copy and Cut take the rows selected in
// the table when that row is among them, else that row alone.
//
// Split cuts the text where the caret stands when the text editor is open over that subtitle or
// the edit box's text has the focus and shows it (what was typed in either goes into the two
// parts, in the same one undo step), else at its most even line break or, in a text of one line,
// at its most even space; the time goes to each part in proportion to its characters. Merge makes
// one subtitle from the first one's start to the next one's end, the texts on lines of their own.
// Paste puts the subtitles read from the clipboard's .srt text after the current row, with their
// own times; a text that holds none is not pasted, and the status line says so. An open time
// editor is written before any of them.
// What a command cannot do is said on the status line (said), never in a message box.
class RowCommands : public QObject {
    Q_OBJECT

public:
    RowCommands(SubtitleTableView &table, SubtitleModel &model, QUndoStack &undoStack, CellEditors &editors,
                RangeController &range, QObject *parent);

    // The items, with their keys, before the first separator of menu (after Undo and Redo).
    void addItems(QMenu &menu);
    // The same commands in the row menu, for the row it was opened on; Paste on an empty list too.
    void addRowMenuItems(RowMenu &rowMenu);

    // The commands on subtitle row (1..N; for paste 0..N, the row the subtitles go after).
    void split(int row);
    void mergeWithNext(int row);
    void copy(int row);
    void cut(int row);
    void paste(int after);
    // The row the menu bar's items act on; 0 when there is none.
    int currentRow() const;

signals:
    void said(const QString &message);
    // Subtitles came or went, by a command or by undoing one.
    void rowsChanged();

private:
    // first..last: the selected rows around row, or row alone.
    std::pair<int, int> rowsAround(int row) const;
    // Pushes edit as one undo step; false (and said) when it could not be made.
    // joined: the gesture whose steps it joins, if any.
    bool push(const QString &label, std::unique_ptr<Edit> edit, EditCommand::Gesture joined = EditCommand::kNoGesture);
    // The table's current row becomes row, first..last selected.
    void showRows(int first, int last);
    bool valid(int row) const;

    SubtitleTableView &m_table;
    SubtitleModel &m_model;
    QUndoStack &m_undoStack;
    CellEditors &m_editors;
    RangeController &m_range;
};

} // namespace vorka
