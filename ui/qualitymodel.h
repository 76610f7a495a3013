#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "timing/quality.h"
#include "timing/shotquality.h"

namespace vorka {

class SubtitleModel;

// The quality findings of the open document as a table (subtitle, rule, what is wrong), kept up
// to date as the document changes: an edit recomputes only the rows the table's model reports
// changed; a load, or rows that came or went, recompute all of them. The rules are the table
// model's, so the panel and the table's marks always agree.
class QualityModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum ColumnIndex { SubtitleColumn, RuleColumn, FindingColumn, ColumnCount };

    explicit QualityModel(SubtitleModel &subtitles, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const std::vector<QualityFinding> &findings() const { return m_findings; }
    // Every finding again, from the whole document.
    void recomputeAll();
    // The film's shot changes (any order) and how near an edge may come to one; none leaves the
    // rule "Near a shot change" unchecked. Every finding is computed again.
    void setShotChanges(std::vector<std::int64_t> ms, std::int64_t toleranceMs);
    ShotChangeRule shotRule() const { return {m_shots, m_shotTolerance}; }
    bool knowsShotChanges() const { return !m_shots.empty(); }

private:
    // Subtitles first..last changed: their findings are replaced by fresh ones.
    void recompute(int first, int last);

    SubtitleModel &m_subtitles;
    std::vector<QualityFinding> m_findings; // by subtitle, then rule
    std::vector<std::int64_t> m_shots;      // sorted
    std::int64_t m_shotTolerance = 0;
};

} // namespace vorka
