#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QUndoCommand>

#include "core/document.h"

namespace vorka {

class SubtitleModel;

// Undo steps over the subtitle document. Every step keeps only what it changed, never a copy of
// the whole document, so that steps stay cheap on a list of a million subtitles:
//
// - CellsCommand: cells of some rows (times of a shift, texts of a replace, one edited cell).
//   Its store holds the cells the document does not hold at the moment; undo and redo swap them.
//   Build it from a CellStore captured before the change and thinned to the rows that changed:
//
//       auto before = CellStore::capture(model.document(), first, last, kTimeColumns);
//       ... change model.documentForEdit() in place, then model.rowsEdited(first, last) ...
//       stack.push(new CellsCommand(model, label, before.changedIn(model.document()), after));
//
//   For one cell that the push itself should write (a cell editor), use CellsCommand::editCell:
//
//       stack.push(CellsCommand::editCell(model, row, Column::Start, text, label, after));
//
//   Nothing is pushed when the text is already the cell's (editCell gives nullptr then).
//
// - RowSpanCommand: rows [first, first + oldCount) replaced by newRows, which changes the row
//   count (insert: oldCount 0 and one new row; delete: oldCount 1 and no new rows). Afterwards
//   the number cells from first to the end read 1..N by row; they are recomputed, not stored,
//   unless the rows after the span were numbered otherwise before, in which case undo puts
//   their old numbers back. The push applies it:
//
//       stack.push(new RowSpanCommand(model, "Add before", row, 0, {newSubtitle}, after));
//       stack.push(new RowSpanCommand(model, "Delete title", row, 1, {}, after));
//
// - ChangeGroup: several of the above as one step (a cut removes rows and moves the times after
//   them); children are applied in order and undone in reverse.
//
// afterChange, when given, runs after every undo and redo except the one that is the push of a
// change already made (the caller refreshes its range and labels itself then). Inside a
// ChangeGroup give it to the group only.

// The table's columns as a set.
using ColumnSet = unsigned;
constexpr ColumnSet columnBit(Column column) { return 1u << static_cast<unsigned>(column); }
inline constexpr ColumnSet kTimeColumns = columnBit(Column::Start) | columnBit(Column::End);
inline constexpr ColumnSet kTextColumn = columnBit(Column::Text);

// Cells of a set of columns for some rows, packed into one buffer.
class CellStore {
public:
    // The cells of rows first..last (first > last gives an empty store).
    static CellStore capture(const SubtitleDocument &document, int first, int last, ColumnSet columns);
    // Adds the cells of one more row, after the last one held.
    void appendRow(const SubtitleDocument &document, int row);
    // One cell.
    static CellStore single(int row, Column column, std::string text);

    // The rows whose cells differ from the document's row at row + rowShift (the row they
    // moved to), keyed by that row: what is left to keep after a change. Rows that would move
    // outside the document are dropped.
    CellStore changedIn(const SubtitleDocument &document, int rowShift = 0) const;

    // Exchanges the stored cells with the document's. Returns the first and last row touched
    // (0, -1 when the store is empty).
    std::pair<int, int> swapWith(SubtitleDocument &document);

    bool isEmpty() const { return m_rows.empty(); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // Bytes held, for the benchmarks.
    std::size_t memoryBytes() const;

private:
    class Reader;

    std::vector<Column> columns() const;
    void appendCell(std::string_view text);

    ColumnSet m_columns = 0;
    std::vector<int> m_rows; // ascending
    // One entry per cell, row by row: a time code HH:MM:SS,mmm held as its milliseconds with
    // the top bit set (four bytes instead of a twelve-character text), or else the end offset
    // of the cell's text in m_text.
    std::vector<std::uint32_t> m_cells;
    std::string m_text;
};

class CellsCommand : public QUndoCommand {
public:
    // A change already made in the document; other holds the cells it replaced.
    CellsCommand(SubtitleModel &model, const QString &label, CellStore other,
                 std::function<void()> afterChange = {}, QUndoCommand *parent = nullptr);

    // One cell set to text by the push itself; nullptr when the cell already reads text.
    static CellsCommand *editCell(SubtitleModel &model, int row, Column column, std::string text,
                                  const QString &label, std::function<void()> afterChange = {});

    void undo() override;
    void redo() override;

private:
    void swap();

    SubtitleModel &m_model;
    CellStore m_other;
    std::function<void()> m_afterChange;
    bool m_skipRedo = true;
};

// How the rows after a span were numbered before a change: 1..N by row, or stored as they were.
class TailNumbers {
public:
    // Number cells of rows from..N.
    static TailNumbers capture(const SubtitleDocument &document, int from);
    // Puts them back on rows from..N (the same rows again after the change is undone).
    void restore(SubtitleDocument &document, int from) const;

private:
    bool m_byRow = true;
    std::vector<std::string> m_numbers;
};

class RowSpanCommand : public QUndoCommand {
public:
    // Replaces rows [first, first + oldCount) by newRows when pushed, then numbers the rows from
    // first on 1..N by row.
    RowSpanCommand(SubtitleModel &model, const QString &label, int first, int oldCount,
                   std::vector<Subtitle> newRows, std::function<void()> afterChange = {},
                   QUndoCommand *parent = nullptr);

    // A replacement already made: oldRows stood at first and newCount rows stand there now,
    // and the rows after them were numbered by row from first on. tail: the numbering of the
    // rows after oldRows before the change.
    static RowSpanCommand *alreadyApplied(SubtitleModel &model, const QString &label, int first,
                                          std::vector<Subtitle> oldRows, int newCount, TailNumbers tail,
                                          std::function<void()> afterChange = {},
                                          QUndoCommand *parent = nullptr);

    void undo() override;
    void redo() override;

private:
    // Puts m_held at [m_first, m_first + currentCount) and keeps what was there.
    void exchange(int currentCount);

    SubtitleModel &m_model;
    int m_first;
    int m_oldCount;
    int m_newCount;
    std::vector<Subtitle> m_held; // the rows not in the document now
    TailNumbers m_tail;
    bool m_tailKnown = false; // read on the first redo, before the change
    std::function<void()> m_afterChange;
    bool m_skipRedo = false;
};

// Several changes as one step; afterChange as for the single commands.
class ChangeGroup : public QUndoCommand {
public:
    ChangeGroup(const QString &label, bool alreadyApplied, std::function<void()> afterChange = {});

    void undo() override;
    void redo() override;

private:
    std::function<void()> m_afterChange;
    bool m_skipRedo;
};

} // namespace vorka
