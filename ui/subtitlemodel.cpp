/*
 * Serves the subtitle document as a table and turns cell edits into undo steps. Reads map model
 * row r to subtitle r + 1 through documentRow. Writes go through changeCell or pushEdit, which
 * wrap an Edit in an EditCommand pushed on the undo stack; apply and revert record the Edit's
 * effect and emit either a model reset or a dataChanged over the touched rows. The loading
 * functions change the document directly, bracketing each change with the matching begin/end
 * notifications, so m_rows always equals what the views were last told.
 */
#include "ui/subtitlemodel.h"

#include <QUndoStack>

#include "ui/showntext.h"

namespace vorka {

namespace {

// Indexed by Column's value, so this order must follow the enum from Number to Cps.
const char *const kHeaders[] = {"Position", "Start", "End", "Title text", "Duration", "CPS"};

QString editLabel(int number, Column column)
{
    switch (column) {
    case Column::Start:
        return QStringLiteral("Edit start of subtitle %1").arg(number);
    case Column::End:
        return QStringLiteral("Edit end of subtitle %1").arg(number);
    default:
        return QStringLiteral("Edit text of subtitle %1").arg(number);
    }
}

} // namespace

int rowHeightTwips(const std::string &text)
{
    // A CR anywhere means the stored text holds a line break, which gives a two-line row;
    // otherwise the row is one line high.
    return text.find('\r') != std::string::npos ? 440 : 260;
}

SubtitleModel::SubtitleModel(QObject *parent) : QAbstractTableModel(parent) {}

int SubtitleModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SubtitleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Column::Count);
}

const char *SubtitleModel::headerText(Column column)
{
    // Anything outside Number..Cps, Count included, gets an empty header instead of a read past
    // the array.
    return column >= Column::Number && column < Column::Count ? kHeaders[static_cast<int>(column)] : "";
}

QVariant SubtitleModel::data(const QModelIndex &index, int role) const
{
    // Rows at or past m_rows are refused: inside appendWith the document can already hold more
    // subtitles than the views know.
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    // Alignment is answered for every column before the dispatch below, the worked-out ones
    // included.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    const auto column = static_cast<Column>(index.column());
    // Duration and CPS go to readingData with every role, since they also answer the background
    // and tooltip roles for their marks.
    if (column == Column::Duration || column == Column::Cps)
        return readingData(documentRow(index), column, role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int number = documentRow(index);
    const Subtitle &subtitle = m_document.subtitle(number);
    switch (column) {
    case Column::Number:
        return QString::number(number);
    case Column::Start:
        return QString::fromStdString(formatTimeCode(subtitle.start));
    case Column::End:
        return QString::fromStdString(formatTimeCode(subtitle.end));
    default:
        break;
    }
    // Editing starts from the raw stored text; only the display goes through shownText and LF
    // breaks.
    if (role == Qt::EditRole)
        return QString::fromStdString(subtitle.text);
    QString text = shownText(subtitle.text);
    // The document keeps CR LF between lines; the view breaks lines at LF alone.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QVariant SubtitleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(headerText(static_cast<Column>(section)));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }
    // Vertical headers count from 1, so they match the subtitle numbers.
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags SubtitleModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const auto column = static_cast<Column>(index.column());
    // Only start, end and text are editable; the number, duration and CPS cells are worked out.
    if (index.isValid() && (column == Column::Start || column == Column::End || column == Column::Text))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool SubtitleModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return role == Qt::EditRole && changeCell(index, value, EditCommand::kNoGesture);
}

bool SubtitleModel::changeCell(const QModelIndex &index, const QVariant &value, EditCommand::Gesture gesture)
{
    // Without a stack there is nowhere to record the step, so the document is left unchanged.
    if (!m_undoStack || !index.isValid() || index.row() >= m_rows)
        return false;
    const int number = documentRow(index);
    const auto column = static_cast<Column>(index.column());
    const Subtitle &subtitle = m_document.subtitle(number);
    std::unique_ptr<Edit> edit;
    if (column == Column::Start || column == Column::End) {
        // An unreadable time code rejects the edit and leaves the cell as it was.
        const auto time = parseTimeCode(value.toString().toStdString());
        if (!time)
            return false;
        TimeSpan span{subtitle.start, subtitle.end};
        (column == Column::Start ? span.start : span.end) = *time;
        // A value equal to the current one pushes no empty undo step.
        if (span == TimeSpan{subtitle.start, subtitle.end})
            return false;
        edit = std::make_unique<TimesEdit>(number, std::vector<TimeSpan>{span});
    } else if (column == Column::Text) {
        std::string text = value.toString().toStdString();
        // An unchanged text is refused for the same reason.
        if (text == subtitle.text)
            return false;
        edit = std::make_unique<TextsEdit>(std::vector<int>{number}, std::vector<std::string>{std::move(text)});
    } else {
        return false;
    }
    // QUndoStack::push runs the command's redo at once, so the document changes during this call,
    // not later.
    m_undoStack->push(new EditCommand(*this, editLabel(number, column), std::move(edit), {}, gesture));
    return true;
}

bool SubtitleModel::pushEdit(const QString &label, std::unique_ptr<Edit> edit, EditCommand::Gesture gesture,
                             std::function<void()> afterChange)
{
    if (!m_undoStack)
        return false;
    m_undoStack->push(new EditCommand(*this, label, std::move(edit), std::move(afterChange), gesture));
    return true;
}

QModelIndex SubtitleModel::indexOf(int documentRow, Column column) const
{
    // Example: subtitle 1 is model row 0; an out-of-range number gives an invalid index.
    return index(documentRow - 1, static_cast<int>(column));
}

void SubtitleModel::apply(Edit &edit)
{
    announce(edit.apply(m_document));
}

void SubtitleModel::revert(Edit &edit)
{
    announce(edit.revert(m_document));
}

void SubtitleModel::replayed()
{
    // An empty effect, such as that of a step that changed nothing, reports nothing.
    if (!m_lastEffect.isEmpty())
        emit changeReplayed(m_lastEffect.first, m_lastEffect.last);
}

void SubtitleModel::announce(const EditEffect &effect)
{
    m_lastEffect = effect;
    // Any edit can shift subtitle numbers or change texts, so every cached long-text count is
    // dropped.
    m_longTexts.clear();
    if (effect.isEmpty())
        return;
    if (effect.countChanged) {
        // Rows came or went: one reset instead of a signal per row, whatever their number.
        beginResetModel();
        m_rows = m_document.subtitleCount();
        endResetModel();
        return;
    }
    // With no rows, indexOf would give invalid indexes, so nothing is emitted. Example: an effect
    // over 5..7 refreshes the rows of subtitles 4..7, the lower end clamped to 1 and the upper to
    // m_rows.
    if (m_rows == 0)
        return;
    // A start that moved can make the subtitle before it overlap or stop overlapping.
    emit dataChanged(indexOf(std::max(effect.first - 1, 1), Column::Number),
                     indexOf(std::min(effect.last, m_rows), Column::Cps));
}

void SubtitleModel::setTimingRules(const TimingRules &rules)
{
    m_rules = rules;
    // Only the Duration and CPS cells depend on the rules, so only those columns are refreshed.
    if (m_rows > 0)
        emit dataChanged(indexOf(1, Column::Duration), indexOf(m_rows, Column::Cps));
}

void SubtitleModel::setDocument(SubtitleDocument document)
{
    beginResetModel();
    // The swap leaves the old document in the parameter, which releases it when the function
    // returns.
    m_document.swap(document);
    m_longTexts.clear();
    m_rows = m_document.subtitleCount();
    endResetModel();
}

SubtitleDocument SubtitleModel::takeDocument()
{
    SubtitleDocument taken;
    beginResetModel();
    m_document.swap(taken);
    m_longTexts.clear();
    m_rows = 0;
    endResetModel();
    return taken;
}

void SubtitleModel::append(const std::vector<Subtitle> &subtitles)
{
    if (subtitles.empty())
        return;
    // New rows go after the last known row; for example, 10 rows plus 3 subtitles announces rows
    // 10..12.
    beginInsertRows({}, m_rows, m_rows + static_cast<int>(subtitles.size()) - 1);
    m_document.reserve(m_document.subtitles().size() + subtitles.size());
    for (const Subtitle &subtitle : subtitles)
        m_document.append(subtitle);
    m_rows = m_document.subtitleCount();
    endInsertRows();
}

void SubtitleModel::truncate(int count)
{
    // A negative count empties the table; a count at or above the row count changes nothing.
    count = std::max(count, 0);
    if (count >= m_rows)
        return;
    // Model rows count..m_rows-1 are subtitles count+1..m_rows, the span given to replaceSpan with
    // an empty replacement.
    beginRemoveRows({}, count, m_rows - 1);
    std::vector<Subtitle> removed;
    m_document.replaceSpan(count + 1, m_rows - count, removed);
    m_longTexts.clear();
    m_rows = m_document.subtitleCount();
    endRemoveRows();
}

void SubtitleModel::announceAppended()
{
    const int rows = m_document.subtitleCount();
    // Fewer rows than the views know cannot be reported as an insertion, so the model is reset.
    if (rows < m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    if (rows == m_rows)
        return;
    // The subtitles are already in the document; the views learn of them only now, and no view
    // asks for data between these two calls.
    beginInsertRows({}, m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

} // namespace vorka
