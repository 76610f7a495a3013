#include "ui/documentcommands.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "ui/subtitlemodel.h"

namespace vorka {

namespace {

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
    return cellOf(const_cast<Subtitle &>(subtitle), column);
}

// The decimal text of a row number, without allocating.
std::string_view rowText(int row, char (&buffer)[16])
{
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, row);
    return {buffer, static_cast<std::size_t>(result.ptr - buffer)};
}

// Number cells of rows from..N read 1..N by row afterwards.
void numberByRow(SubtitleDocument &document, int from)
{
    char buffer[16];
    for (int row = std::max(from, 1); row <= document.subtitleCount(); ++row) {
        std::string &number = document.subtitle(row).number;
        const std::string_view text = rowText(row, buffer);
        if (number != text)
            number.assign(text);
    }
}

} // namespace

// --- CellStore -------------------------------------------------------------------------------

int CellStore::columnCount() const
{
    int count = 0;
    for (int c = 0; c < static_cast<int>(Column::Count); ++c)
        count += (m_columns >> c) & 1u;
    return count;
}

std::vector<Column> CellStore::columns() const
{
    std::vector<Column> result;
    for (int c = 0; c < static_cast<int>(Column::Count); ++c)
        if ((m_columns >> c) & 1u)
            result.push_back(static_cast<Column>(c));
    return result;
}

CellStore CellStore::capture(const SubtitleDocument &document, int first, int last, ColumnSet columns)
{
    CellStore store;
    store.m_columns = columns;
    first = std::max(first, 1);
    last = std::min(last, document.subtitleCount());
    if (first > last)
        return store;
    const std::vector<Column> stored = store.columns();
    const auto rows = static_cast<std::size_t>(last - first + 1);
    store.m_rows.reserve(rows);
    store.m_ends.reserve(rows * stored.size());
    std::size_t bytes = 0;
    for (int row = first; row <= last; ++row)
        for (Column column : stored)
            bytes += cellOf(document.subtitle(row), column).size();
    store.m_text.reserve(bytes);
    for (int row = first; row <= last; ++row) {
        store.m_rows.push_back(row);
        for (Column column : stored) {
            store.m_text += cellOf(document.subtitle(row), column);
            store.m_ends.push_back(static_cast<std::uint32_t>(store.m_text.size()));
        }
    }
    return store;
}

void CellStore::appendRow(const SubtitleDocument &document, int row)
{
    if (row < 1 || row > document.subtitleCount() || (!m_rows.empty() && row <= m_rows.back()))
        return;
    m_rows.push_back(row);
    for (Column column : columns()) {
        m_text += cellOf(document.subtitle(row), column);
        m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
    }
}

CellStore CellStore::single(int row, Column column, std::string text)
{
    CellStore store;
    store.m_columns = columnBit(column);
    store.m_rows.push_back(row);
    store.m_text = std::move(text);
    store.m_ends.push_back(static_cast<std::uint32_t>(store.m_text.size()));
    return store;
}

CellStore CellStore::changedIn(const SubtitleDocument &document, int rowShift) const
{
    const std::vector<Column> stored = columns();
    const std::size_t width = stored.size();
    CellStore result;
    result.m_columns = m_columns;
    // Two passes: find the rows first, so that the kept text is allocated once.
    std::vector<std::size_t> kept;
    std::size_t bytes = 0;
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        const int row = m_rows[k] + rowShift;
        if (row < 1 || row > document.subtitleCount())
            continue; // a row that is gone has nothing to put back into
        bool differs = false;
        std::uint32_t begin = k == 0 ? 0 : m_ends[k * width - 1];
        for (std::size_t c = 0; c < width && !differs; ++c) {
            const std::uint32_t end = m_ends[k * width + c];
            differs = std::string_view(m_text).substr(begin, end - begin) != cellOf(document.subtitle(row), stored[c]);
            begin = end;
        }
        if (differs) {
            kept.push_back(k);
            const std::uint32_t from = k == 0 ? 0 : m_ends[k * width - 1];
            bytes += m_ends[k * width + width - 1] - from;
        }
    }
    result.m_rows.reserve(kept.size());
    result.m_ends.reserve(kept.size() * width);
    result.m_text.reserve(bytes);
    for (std::size_t k : kept) {
        result.m_rows.push_back(m_rows[k] + rowShift);
        std::uint32_t begin = k == 0 ? 0 : m_ends[k * width - 1];
        for (std::size_t c = 0; c < width; ++c) {
            const std::uint32_t end = m_ends[k * width + c];
            result.m_text.append(m_text, begin, end - begin);
            result.m_ends.push_back(static_cast<std::uint32_t>(result.m_text.size()));
            begin = end;
        }
    }
    return result;
}

std::pair<int, int> CellStore::swapWith(SubtitleDocument &document)
{
    if (m_rows.empty())
        return {0, -1};
    const std::vector<Column> stored = columns();
    const std::size_t width = stored.size();
    std::string text;
    std::vector<std::uint32_t> ends;
    ends.reserve(m_ends.size());
    std::size_t bytes = 0;
    for (int row : m_rows)
        for (Column column : stored)
            bytes += cellOf(document.subtitle(row), column).size();
    text.reserve(bytes);
    std::uint32_t begin = 0;
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        Subtitle &subtitle = document.subtitle(m_rows[k]);
        for (std::size_t c = 0; c < width; ++c) {
            std::string &cell = cellOf(subtitle, stored[c]);
            text += cell;
            ends.push_back(static_cast<std::uint32_t>(text.size()));
            const std::uint32_t end = m_ends[k * width + c];
            cell.assign(m_text, begin, end - begin);
            begin = end;
        }
    }
    m_text = std::move(text);
    m_ends = std::move(ends);
    return {m_rows.front(), m_rows.back()};
}

std::size_t CellStore::memoryBytes() const
{
    return m_rows.capacity() * sizeof(int) + m_ends.capacity() * sizeof(std::uint32_t) + m_text.capacity();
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
    if (row < 1 || row > document.subtitleCount() || document.cell(row, column) == text)
        return nullptr;
    auto *command = new CellsCommand(model, label, CellStore::single(row, column, std::move(text)),
                                     std::move(afterChange));
    command->m_skipRedo = false;
    return command;
}

void CellsCommand::swap()
{
    const auto [first, last] = m_other.swapWith(m_model.documentForEdit());
    m_model.rowsEdited(first, last);
}

void CellsCommand::undo()
{
    swap();
    if (m_afterChange)
        m_afterChange();
}

void CellsCommand::redo()
{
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
    for (int row = from; row <= document.subtitleCount(); ++row) {
        if (document.subtitle(row).number != rowText(row, buffer)) {
            tail.m_byRow = false;
            break;
        }
    }
    if (!tail.m_byRow) {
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
    auto *command = new RowSpanCommand(model, label, first, oldCount, std::move(oldRows), std::move(afterChange), parent);
    command->m_newCount = newCount;
    command->m_tail = std::move(tail);
    command->m_tailKnown = true;
    command->m_skipRedo = true;
    return command;
}

void RowSpanCommand::exchange(int currentCount)
{
    SubtitleDocument &document = m_model.documentForEdit();
    const int count = document.subtitleCount();
    const int first = std::clamp(m_first, 1, count + 1);
    currentCount = std::clamp(currentCount, 0, count - first + 1);
    const int heldCount = static_cast<int>(m_held.size());

    std::vector<Subtitle> taken;
    taken.reserve(static_cast<std::size_t>(currentCount));
    for (int row = first; row < first + currentCount; ++row)
        taken.push_back(std::move(document.subtitle(row)));

    const int delta = heldCount - currentCount;
    const int tailFirst = first + currentCount;
    if (delta > 0) {
        document.setRows(count + delta + 1);
        for (int row = count; row >= tailFirst; --row)
            document.subtitle(row + delta) = std::move(document.subtitle(row));
    } else if (delta < 0) {
        for (int row = tailFirst; row <= count; ++row)
            document.subtitle(row + delta) = std::move(document.subtitle(row));
        document.setRows(count + delta + 1);
    }
    for (int k = 0; k < heldCount; ++k)
        document.subtitle(first + k) = std::move(m_held[static_cast<std::size_t>(k)]);
    m_held = std::move(taken);

    if (delta != 0)
        m_model.rowCountEdited();
}

void RowSpanCommand::undo()
{
    exchange(m_newCount);
    SubtitleDocument &document = m_model.documentForEdit();
    m_tail.restore(document, m_first + m_oldCount);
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
    if (!m_tailKnown) {
        m_tail = TailNumbers::capture(m_model.document(), m_first + m_oldCount);
        m_tailKnown = true;
    }
    exchange(m_oldCount);
    SubtitleDocument &document = m_model.documentForEdit();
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
    QUndoCommand::undo();
    if (m_afterChange)
        m_afterChange();
}

void ChangeGroup::redo()
{
    QUndoCommand::redo();
    if (m_skipRedo) {
        m_skipRedo = false;
        return;
    }
    if (m_afterChange)
        m_afterChange();
}

} // namespace vorka
