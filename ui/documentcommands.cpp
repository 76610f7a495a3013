/*
 * Holds the undo steps for the subtitle document, each storing only the cells or rows it changed.
 * CellStore packs the cells of chosen columns row by row into one vector of 32-bit entries. An
 * entry is either a time code held as milliseconds with the top bit set, or the end offset of a
 * text in one shared string, and Reader decodes them in order. CellsCommand swaps its store with
 * the document on every undo and redo. RowSpanCommand trades a held span of rows for the
 * document's and renumbers, with TailNumbers keeping any older numbering for undo. Commands built
 * for changes already made skip their first redo.
 */
#include "ui/documentcommands.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "ui/subtitlemodel.h"

namespace vorka {

namespace {

// Number, Start and End map to their own fields; every other value, Count included, falls to the
// text.
std::string &cellOf(Subtitle &subtitle, Column column)
{
    switch (column) {
    case Column::Number:
        return subtitle.number;
    case Column::Start:
        return subtitle.start;
    case Column::End:
        return subtitle.end;
    default:
        return subtitle.text;
    }
}

const std::string &cellOf(const Subtitle &subtitle, Column column)
{
    // Reuses the mutable overload; nothing is written through the result.
    return cellOf(const_cast<Subtitle &>(subtitle), column);
}

// The decimal text of a row number, without allocating.
std::string_view rowText(int row, char (&buffer)[16])
{
    // result.ptr ends the digits, so 42 gives a view of length 2 over buffer. The view lives only
    // as long as the buffer, and the next call overwrites it.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, row);
    return {buffer, static_cast<std::size_t>(result.ptr - buffer)};
}

// Number cells of rows from..N read 1..N by row afterwards.
void numberByRow(SubtitleDocument &document, int from)
{
    char buffer[16];
    // Only cells that differ are assigned, so rows already right keep their strings. From 3 with
    // numbers "3", "5", "6" the rows end up "3", "4", "5".
    for (int row = std::max(from, 1); row <= document.subtitleCount(); ++row) {
        std::string &number = document.subtitle(row).number;
        const std::string_view text = rowText(row, buffer);
        if (number != text)
            number.assign(text);
    }
}

} // namespace

// --- CellStore -------------------------------------------------------------------------------

namespace {

// The top bit marks an entry as a packed time, so a packed value itself must stay below 2^31.
constexpr std::uint32_t kPackedTime = 0x8000'0000u;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int twoDigits(std::string_view text, std::size_t at)
{
    // The caller has already checked that both characters are digits.
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The milliseconds of a time code that unpackTime writes back character for character: hours
// of two digits or more without a leading zero beyond two, minutes and seconds of two digits
// below 60, three digits of milliseconds, below 2^31 ms. Nothing else packs.
std::optional<std::uint32_t> packTime(std::string_view text)
{
    const std::size_t hourDigits = text.size() - 10;
    // The size test comes first, so hourDigits is only used once the size is 12 to 14. A leading
    // zero is refused past two digits because unpackTime would write "050" back as "50".
    if (text.size() < 12 || text.size() > 14 || (hourDigits > 2 && text[0] == '0'))
        return std::nullopt;
    std::uint64_t hours = 0;
    for (std::size_t at = 0; at < hourDigits; ++at) {
        if (!isDigit(text[at]))
            return std::nullopt;
        hours = hours * 10 + static_cast<std::uint64_t>(text[at] - '0');
    }
    const std::string_view rest = text.substr(hourDigits);
    // rest is always ten characters long: separators at 0, 3 and 6, and digits everywhere else.
    if (rest[0] != ':' || rest[3] != ':' || rest[6] != ',')
        return std::nullopt;
    for (std::size_t at : {1, 2, 4, 5, 7, 8, 9})
        if (!isDigit(rest[at]))
            return std::nullopt;
    const int minutes = twoDigits(rest, 1);
    const int seconds = twoDigits(rest, 4);
    if (minutes > 59 || seconds > 59)
        return std::nullopt;
    // "01:02:03,456" gives ((1 * 60 + 2) * 60 + 3) * 1000 + 456 = 3723456.
    const std::uint64_t time =
        ((hours * 60 + static_cast<std::uint64_t>(minutes)) * 60 + static_cast<std::uint64_t>(seconds)) * 1000
        + static_cast<std::uint64_t>((rest[7] - '0') * 100 + twoDigits(rest, 8));
    // Values from 2^31 up would collide with the flag bit, so they stay text.
    if (time >= kPackedTime)
        return std::nullopt;
    return static_cast<std::uint32_t>(time);
}

// Writes the time code of a packed time into out; returns its length (12 to 13 characters).
std::size_t unpackTime(std::uint32_t time, char (&out)[16])
{
    const auto put = [&out](std::size_t at, std::uint32_t value, int digits) {
        // Writes digits from right to left, zero-padded to the given width.
        for (int k = digits - 1; k >= 0; --k) {
            out[at + static_cast<std::size_t>(k)] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    const std::uint32_t hours = time / 3'600'000;
    const int hourDigits = hours >= 100 ? 3 : 2; // below 2^31 ms hours stay under 1000
    put(0, hours, hourDigits);
    const auto at = static_cast<std::size_t>(hourDigits);
    out[at] = ':';
    put(at + 1, time / 60'000 % 60, 2);
    out[at + 3] = ':';
    put(at + 4, time / 1000 % 60, 2);
    out[at + 6] = ',';
    put(at + 7, time % 1000, 3);
    // Two or three hour digits plus ten more characters: 12 or 13 in all.
    return at + 10;
}

} // namespace

// Walks a store's cells in order.
class CellStore::Reader {
public:
    // The store must outlive the reader and stay unchanged. Callers call next exactly once per
    // stored cell.
    explicit Reader(const CellStore &store) : m_store(store) {}

    std::string_view next()
    {
        const std::uint32_t entry = m_store.m_cells[m_index++];
        m_lastWasTime = (entry & kPackedTime) != 0;
        if (m_lastWasTime)
            return {m_time, unpackTime(entry & ~kPackedTime, m_time)};
        // Text entries hold end offsets, so the previous end is this cell's start. Texts "ab", ""
        // and "cde" are stored as 2, 2, 5, and time entries leave m_textBegin where it was.
        const std::string_view text = std::string_view(m_store.m_text).substr(m_textBegin, entry - m_textBegin);
        m_textBegin = entry;
        return text;
    }
    // Whether the last cell came from the reader's time buffer, which the next time overwrites.
    bool lastWasTime() const { return m_lastWasTime; }

private:
    const CellStore &m_store;
    std::size_t m_index = 0;
    std::uint32_t m_textBegin = 0;
    char m_time[16];
    bool m_lastWasTime = false;
};

// Bits are read from low to high, and that column order is also the order of a row's cells.
// kTimeColumns gives Start, End.
std::vector<Column> CellStore::columns() const
{
    std::vector<Column> result;
    for (int c = 0; c < static_cast<int>(Column::Count); ++c)
        if ((m_columns >> c) & 1u)
            result.push_back(static_cast<Column>(c));
    return result;
}

void CellStore::appendCell(std::string_view text)
{
    // Any text that unpacks to itself is stored in four bytes; all others go to m_text.
    if (const auto time = packTime(text)) {
        m_cells.push_back(*time | kPackedTime);
        return;
    }
    m_text.append(text);
    m_cells.push_back(static_cast<std::uint32_t>(m_text.size()));
}

CellStore CellStore::capture(const SubtitleDocument &document, int first, int last, ColumnSet columns)
{
    CellStore store;
    store.m_columns = columns;
    // The range is clamped to the document, so an empty or reversed range gives a store with no
    // rows.
    first = std::max(first, 1);
    last = std::min(last, document.subtitleCount());
    if (first > last)
        return store;
    const std::vector<Column> stored = store.columns();
    const auto rows = static_cast<std::size_t>(last - first + 1);
    store.m_rows.reserve(rows);
    store.m_cells.reserve(rows * stored.size());
    for (int row = first; row <= last; ++row) {
        store.m_rows.push_back(row);
        for (Column column : stored)
            store.appendCell(cellOf(document.subtitle(row), column));
    }
    return store;
}

void CellStore::appendRow(const SubtitleDocument &document, int row)
{
    // Rows outside the document, or not after the last one held, are ignored, which keeps m_rows
    // ascending.
    if (row < 1 || row > document.subtitleCount() || (!m_rows.empty() && row <= m_rows.back()))
        return;
    m_rows.push_back(row);
    for (Column column : columns())
        appendCell(cellOf(document.subtitle(row), column));
}

// The row is not checked here; editCell checks it against the document before calling this.
CellStore CellStore::single(int row, Column column, std::string text)
{
    CellStore store;
    store.m_columns = columnBit(column);
    store.m_rows.push_back(row);
    store.appendCell(text);
    return store;
}

CellStore CellStore::changedIn(const SubtitleDocument &document, int rowShift) const
{
    const std::vector<Column> stored = columns();
    const std::size_t width = stored.size();
    CellStore result;
    result.m_columns = m_columns;
    Reader reader(*this);
    std::vector<std::string_view> cells(width);
    // Every stored row is read through, even one that will be dropped, because the reader only
    // moves forward. With rowShift -1, stored row 5 is compared with document row 4 and kept under
    // 4.
    for (int storedRow : m_rows) {
        bool differs = false;
        const int row = storedRow + rowShift;
        const bool inside = row >= 1 && row <= document.subtitleCount();
        // The reader writes every time into the same buffer: this row's times are held here
        // (thirteen characters at most, no allocation) until the row is kept or passed over.
        std::string times[static_cast<int>(Column::Count)];
        for (std::size_t c = 0; c < width; ++c) {
            std::string_view cell = reader.next();
            if (reader.lastWasTime()) {
                // A copy is needed: the next time cell would overwrite the reader's buffer. Text
                // cells point into m_text, which does not change.
                times[c].assign(cell);
                cell = times[c];
            }
            cells[c] = cell;
            // Once a difference is found, comparing stops, but the cells are still read and
            // collected.
            if (inside && !differs)
                differs = cell != cellOf(document.subtitle(row), stored[c]);
        }
        if (!inside || !differs)
            continue; // a row that is gone has nothing to put back into
        result.m_rows.push_back(row);
        // The kept cells are this store's old values, filed under the row they now belong to.
        for (std::string_view cell : cells)
            result.appendCell(cell);
    }
    return result;
}

std::pair<int, int> CellStore::swapWith(SubtitleDocument &document)
{
    // The stored rows must still be inside the document; document.subtitle is called on them
    // unchecked.
    if (m_rows.empty())
        return {0, -1};
    const std::vector<Column> stored = columns();
    CellStore now;
    now.m_columns = m_columns;
    now.m_cells.reserve(m_cells.size());
    Reader reader(*this);
    for (int row : m_rows) {
        Subtitle &subtitle = document.subtitle(row);
        for (Column column : stored) {
            std::string &cell = cellOf(subtitle, column);
            // The document's cell is copied into now before it is overwritten with the stored one.
            now.appendCell(cell);
            cell.assign(reader.next());
        }
    }
    // Trims the slack left by appending; the store may sit on the undo stack for a long time.
    now.m_text.shrink_to_fit();
    now.m_rows = std::move(m_rows); // the same rows, now holding what the document held
    *this = std::move(now);
    return {m_rows.front(), m_rows.back()};
}

std::size_t CellStore::memoryBytes() const
{
    // Counts capacities, not sizes, since that is what stays allocated.
    return m_rows.capacity() * sizeof(int) + m_cells.capacity() * sizeof(std::uint32_t) + m_text.capacity();
}

// --- CellsCommand ----------------------------------------------------------------------------

CellsCommand::CellsCommand(SubtitleModel &model, const QString &label, CellStore other,
                           std::function<void()> afterChange, QUndoCommand *parent)
    : QUndoCommand(label, parent), m_model(model), m_other(std::move(other)), m_afterChange(std::move(afterChange))
{
}

CellsCommand *CellsCommand::editCell(SubtitleModel &model, int row, Column column, std::string text,
                                     const QString &label, std::function<void()> afterChange)
{
    const SubtitleDocument &document = model.document();
    // Refused when the row is outside the document or the cell already reads text; the caller then
    // pushes nothing.
    if (row < 1 || row > document.subtitleCount() || document.cell(row, column) == text)
        return nullptr;
    auto *command = new CellsCommand(model, label, CellStore::single(row, column, std::move(text)),
                                     std::move(afterChange));
    // The push's redo must run: the store holds the new text, and the swap writes it and keeps the
    // old one.
    command->m_skipRedo = false;
    return command;
}

void CellsCommand::swap()
{
    // An empty store reports 0, -1 to rowsEdited.
    const auto [first, last] = m_other.swapWith(m_model.documentForEdit());
    m_model.rowsEdited(first, last);
}

void CellsCommand::undo()
{
    // Undo and redo are the same swap; two swaps in a row leave the document as it was.
    swap();
    if (m_afterChange)
        m_afterChange();
}

void CellsCommand::redo()
{
    // Only the first redo, the push of a change already made, is skipped.
    if (m_skipRedo) {
        m_skipRedo = false;
        return;
    }
    swap();
    if (m_afterChange)
        m_afterChange();
}

// --- TailNumbers -----------------------------------------------------------------------------

TailNumbers TailNumbers::capture(const SubtitleDocument &document, int from)
{
    TailNumbers tail;
    char buffer[16];
    from = std::max(from, 1);
    // A single row whose number is not its row text switches to storing every number from from on.
    // Numbers "3", "4", "5" on rows 3 to 5 store nothing; "3", "7", "8" store all three.
    for (int row = from; row <= document.subtitleCount(); ++row) {
        if (document.subtitle(row).number != rowText(row, buffer)) {
            tail.m_byRow = false;
            break;
        }
    }
    if (!tail.m_byRow) {
        // A from past the end reserves nothing.
        tail.m_numbers.reserve(static_cast<std::size_t>(std::max(document.subtitleCount() - from + 1, 0)));
        for (int row = from; row <= document.subtitleCount(); ++row)
            tail.m_numbers.push_back(document.subtitle(row).number);
    }
    return tail;
}

void TailNumbers::restore(SubtitleDocument &document, int from) const
{
    if (m_byRow) {
        numberByRow(document, from);
        return;
    }
    int row = std::max(from, 1);
    for (const std::string &number : m_numbers) {
        // If there are now fewer rows than stored numbers, the extra numbers are dropped.
        if (row > document.subtitleCount())
            break;
        document.subtitle(row++).number = number;
    }
}

// --- RowSpanCommand --------------------------------------------------------------------------

RowSpanCommand::RowSpanCommand(SubtitleModel &model, const QString &label, int first, int oldCount,
                               std::vector<Subtitle> newRows, std::function<void()> afterChange,
                               QUndoCommand *parent)
    : QUndoCommand(label, parent),
      m_model(model),
      m_first(first),
      m_oldCount(oldCount),
      m_newCount(static_cast<int>(newRows.size())),
      m_held(std::move(newRows)),
      m_afterChange(std::move(afterChange))
{
}

RowSpanCommand *RowSpanCommand::alreadyApplied(SubtitleModel &model, const QString &label, int first,
                                               std::vector<Subtitle> oldRows, int newCount, TailNumbers tail,
                                               std::function<void()> afterChange, QUndoCommand *parent)
{
    const int oldCount = static_cast<int>(oldRows.size());
    // The constructor counts oldRows as new rows; the real newCount replaces that count right
    // after.
    auto *command = new RowSpanCommand(model, label, first, oldCount, std::move(oldRows), std::move(afterChange), parent);
    command->m_newCount = newCount;
    command->m_tail = std::move(tail);
    // The tail is given, so no redo captures it after the change is already made.
    command->m_tailKnown = true;
    command->m_skipRedo = true;
    return command;
}

void RowSpanCommand::exchange(int currentCount)
{
    SubtitleDocument &document = m_model.documentForEdit();
    const int count = document.subtitleCount();
    // first may be count + 1, which appends at the end. currentCount is cut down to the rows that
    // exist from first on.
    const int first = std::clamp(m_first, 1, count + 1);
    currentCount = std::clamp(currentCount, 0, count - first + 1);
    const int heldCount = static_cast<int>(m_held.size());

    std::vector<Subtitle> taken;
    taken.reserve(static_cast<std::size_t>(currentCount));
    for (int row = first; row < first + currentCount; ++row)
        taken.push_back(std::move(document.subtitle(row)));

    // With count 10, m_first 4, currentCount 1 and three held rows: delta is 2, rows 5..10 move to
    // 7..12, and the held rows fill 4..6.
    const int delta = heldCount - currentCount;
    const int tailFirst = first + currentCount;
    if (delta > 0) {
        document.setRows(count + delta + 1);
        // When growing, rows are moved from the end backwards, so none is overwritten before it
        // moves.
        for (int row = count; row >= tailFirst; --row)
            document.subtitle(row + delta) = std::move(document.subtitle(row));
    } else if (delta < 0) {
        // When shrinking, rows are moved forwards first and the document is shrunk afterwards, so
        // no row is cut off before it moves.
        for (int row = tailFirst; row <= count; ++row)
            document.subtitle(row + delta) = std::move(document.subtitle(row));
        document.setRows(count + delta + 1);
    }
    for (int k = 0; k < heldCount; ++k)
        document.subtitle(first + k) = std::move(m_held[static_cast<std::size_t>(k)]);
    // What was taken out becomes the held span, so the next exchange reverses this one.
    m_held = std::move(taken);

    // A change in row count is told here; an unchanged count is told by the callers as rows
    // edited.
    if (delta != 0)
        m_model.rowCountEdited();
}

void RowSpanCommand::undo()
{
    exchange(m_newCount);
    SubtitleDocument &document = m_model.documentForEdit();
    // The rows after the old span get back the numbering they had before the change.
    m_tail.restore(document, m_first + m_oldCount);
    // With the same count, no count change is signalled, yet numbers from first to the end may
    // have changed.
    if (m_newCount == m_oldCount)
        m_model.rowsEdited(m_first, document.subtitleCount());
    if (m_afterChange)
        m_afterChange();
}

void RowSpanCommand::redo()
{
    if (m_skipRedo) {
        m_skipRedo = false;
        return;
    }
    // The tail is read on the first redo, while the document still has its state from before the
    // change.
    if (!m_tailKnown) {
        m_tail = TailNumbers::capture(m_model.document(), m_first + m_oldCount);
        m_tailKnown = true;
    }
    exchange(m_oldCount);
    SubtitleDocument &document = m_model.documentForEdit();
    // Rows before first keep their numbers.
    numberByRow(document, m_first);
    if (m_newCount == m_oldCount)
        m_model.rowsEdited(m_first, document.subtitleCount());
    if (m_afterChange)
        m_afterChange();
}

// --- ChangeGroup -----------------------------------------------------------------------------

ChangeGroup::ChangeGroup(const QString &label, bool alreadyApplied, std::function<void()> afterChange)
    : QUndoCommand(label), m_afterChange(std::move(afterChange)), m_skipRedo(alreadyApplied)
{
}

void ChangeGroup::undo()
{
    // The base class undoes the children in reverse; the callback then runs once for the whole
    // group.
    QUndoCommand::undo();
    if (m_afterChange)
        m_afterChange();
}

void ChangeGroup::redo()
{
    // Children are redone even on the group's first push; each child's own skip flag decides
    // whether it touches the document. The group skips only its callback.
    QUndoCommand::redo();
    if (m_skipRedo) {
        m_skipRedo = false;
        return;
    }
    if (m_afterChange)
        m_afterChange();
}

} // namespace vorka
