#pragma once

#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "core/document.h"

namespace vorka {

// The table's model: one row per subtitle over the document (document row k is model row
// k - 1; the document's header row 0 is the view's horizontal header). The document is the
// only store; every change goes through the functions below so that views hear about it.
class SubtitleModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit SubtitleModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const SubtitleDocument &document() const { return m_document; }
    // Document row (1..N) of a model index and back.
    static int documentRow(const QModelIndex &index) { return index.row() + 1; }
    QModelIndex indexOf(int documentRow, Column column = Column::Number) const;

    // Replaces the whole document (a load).
    void setDocument(SubtitleDocument document);
    // Takes the document out, leaving the header alone.
    SubtitleDocument takeDocument();
    // One cell of a subtitle row.
    void setCell(int documentRow, Column column, std::string text);
    // Appends rows at the end.
    void append(const std::vector<Subtitle> &subtitles);
    // Drops rows from the end down to rows (header included).
    void truncate(int rows);

    // For changes made straight on the document by the operations of timing/: edit, then report
    // the changed rows (one dataChanged) or a changed row count (one reset).
    SubtitleDocument &documentForEdit() { return m_document; }
    void rowsEdited(int firstDocumentRow, int lastDocumentRow);
    void rowCountEdited();

    // Runs edit on the document and announces the rows it appended at the end.
    template <typename Edit>
    auto appendWith(Edit edit)
    {
        auto result = edit(m_document);
        announceAppended();
        return result;
    }

private:
    void announceAppended();

    SubtitleDocument m_document;
    // The row count the views know; differs from the document only inside appendWith.
    int m_rows = 0;
};

} // namespace vorka
