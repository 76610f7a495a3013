#include "ui/subtitlemodel.h"

namespace vorka {

SubtitleModel::SubtitleModel(QObject *parent) : QAbstractTableModel(parent) {}

int SubtitleModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SubtitleModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Column::Count);
}

QVariant SubtitleModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const auto column = static_cast<Column>(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        QString text = QString::fromStdString(m_document.cell(documentRow(index), column));
        // The document keeps CR LF between lines; the view breaks lines at LF alone.
        if (column == Column::Text)
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return text;
    }
    case Qt::EditRole:
        return QString::fromStdString(m_document.cell(documentRow(index), column));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant SubtitleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return QString::fromLatin1(SubtitleDocument::headerText(static_cast<Column>(section)));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return {};
    }
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

QModelIndex SubtitleModel::indexOf(int documentRow, Column column) const
{
    return index(documentRow - 1, static_cast<int>(column));
}

void SubtitleModel::setDocument(SubtitleDocument document)
{
    beginResetModel();
    m_document.swap(document);
    m_rows = m_document.subtitleCount();
    endResetModel();
}

SubtitleDocument SubtitleModel::takeDocument()
{
    SubtitleDocument taken;
    beginResetModel();
    m_document.swap(taken);
    m_rows = 0;
    endResetModel();
    return taken;
}

void SubtitleModel::setCell(int documentRow, Column column, std::string text)
{
    if (documentRow < 1 || documentRow > m_rows)
        return;
    m_document.setCell(documentRow, column, std::move(text));
    const QModelIndex changed = indexOf(documentRow, column);
    emit dataChanged(changed, changed);
}

void SubtitleModel::append(const std::vector<Subtitle> &subtitles)
{
    if (subtitles.empty())
        return;
    beginInsertRows({}, m_rows, m_rows + static_cast<int>(subtitles.size()) - 1);
    m_document.reserve(m_document.subtitles().size() + subtitles.size());
    for (const Subtitle &subtitle : subtitles)
        m_document.append(subtitle);
    m_rows = m_document.subtitleCount();
    endInsertRows();
}

void SubtitleModel::truncate(int rows)
{
    rows = std::max(rows, 1);
    if (rows - 1 >= m_rows)
        return;
    beginRemoveRows({}, rows - 1, m_rows - 1);
    m_document.setRows(rows);
    m_rows = m_document.subtitleCount();
    endRemoveRows();
}

void SubtitleModel::rowsEdited(int firstDocumentRow, int lastDocumentRow)
{
    if (m_rows == 0 || lastDocumentRow < firstDocumentRow)
        return;
    emit dataChanged(indexOf(std::max(firstDocumentRow, 1), Column::Number),
                     indexOf(std::min(lastDocumentRow, m_rows), Column::Text));
}

void SubtitleModel::rowCountEdited()
{
    beginResetModel();
    m_rows = m_document.subtitleCount();
    endResetModel();
}

void SubtitleModel::announceAppended()
{
    const int rows = m_document.subtitleCount();
    if (rows < m_rows) {
        rowCountEdited();
        return;
    }
    if (rows == m_rows)
        return;
    // The rows are already in the document; the views learn of them only now, and no view asks
    // for data between these two calls.
    beginInsertRows({}, m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

} // namespace vorka
