/*
 * Keeps a table of quality findings, one row per finding, ordered by subtitle number, in step with
 * a SubtitleModel. A reset or a row removal rebuilds the whole table. Inserted rows and changed
 * data recheck only the affected subtitles through recompute, which replaces their findings in
 * place with row-removal and row-insertion signals. Once shot changes are set, each subtitle is
 * also checked against them.
 */
#include "ui/qualitymodel.h"

#include <algorithm>

#include "messages/qualitytext.h"
#include "ui/subtitlemodel.h"

namespace vorka {

QualityModel::QualityModel(SubtitleModel &subtitles, QObject *parent) : QAbstractTableModel(parent), m_subtitles(subtitles)
{
    connect(&subtitles, &QAbstractItemModel::modelReset, this, &QualityModel::recomputeAll);
    connect(&subtitles, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { recompute(first, last + 1); });
    connect(&subtitles, &QAbstractItemModel::rowsRemoved, this, &QualityModel::recomputeAll);
    connect(&subtitles, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // Rows 4..6 recheck subtitles 5..7.
                recompute(topLeft.row() + 1, bottomRight.row() + 1);
            });
    recomputeAll();
}

void QualityModel::recomputeAll()
{
    beginResetModel();
    // Without shot changes, the document-wide checkQuality is used; with them, each subtitle gets
    // checkSubtitle plus the shot-change check.
    if (m_shots.empty()) {
        m_findings = checkQuality(m_subtitles.document(), m_subtitles.timingRules());
    } else {
        m_findings.clear();
        const SubtitleDocument &document = m_subtitles.document();
        for (int number = 1; number <= document.subtitleCount(); ++number) {
            checkSubtitle(document, number, m_subtitles.timingRules(), m_findings);
            checkShotChanges(document, number, shotRule(), m_findings);
        }
    }
    endResetModel();
}

void QualityModel::setShotChanges(std::vector<std::int64_t> ms, std::int64_t toleranceMs)
{
    // The shot times are stored in ascending order, whatever order they arrive in.
    std::sort(ms.begin(), ms.end());
    m_shots = std::move(ms);
    m_shotTolerance = toleranceMs;
    recomputeAll();
}

void QualityModel::recompute(int first, int last)
{
    const SubtitleDocument &document = m_subtitles.document();
    // Clamps the range to existing subtitles; when that leaves first past last, both lower_bounds
    // meet and nothing is removed or added.
    first = std::max(first, 1);
    last = std::min(last, document.subtitleCount());
    // m_findings is sorted by subtitle, so the two lower_bounds bound the block for first..last:
    // findings for 2, 3, 3, 5 with the range 3..4 give the two findings for 3.
    const auto from = std::lower_bound(m_findings.begin(), m_findings.end(), first,
                                       [](const QualityFinding &finding, int number) { return finding.subtitle < number; });
    const auto to = std::lower_bound(from, m_findings.end(), last + 1,
                                     [](const QualityFinding &finding, int number) { return finding.subtitle < number; });
    const int at = static_cast<int>(from - m_findings.begin());
    // Removing the old block and inserting the fresh one at the same index, as separate steps,
    // lets views update only the rows concerned.
    if (from != to) {
        beginRemoveRows({}, at, at + static_cast<int>(to - from) - 1);
        m_findings.erase(from, to);
        endRemoveRows();
    }
    std::vector<QualityFinding> fresh;
    for (int number = first; number <= last; ++number) {
        checkSubtitle(document, number, m_subtitles.timingRules(), fresh);
        checkShotChanges(document, number, shotRule(), fresh);
    }
    if (fresh.empty())
        return;
    beginInsertRows({}, at, at + static_cast<int>(fresh.size()) - 1);
    m_findings.insert(m_findings.begin() + at, fresh.begin(), fresh.end());
    endInsertRows();
}

int QualityModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_findings.size());
}

int QualityModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QualityModel::data(const QModelIndex &index, int role) const
{
    // UserRole gives the finding's subtitle number in every column; any other role yields nothing.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::UserRole))
        return {};
    const QualityFinding &finding = m_findings[static_cast<std::size_t>(index.row())];
    if (role == Qt::UserRole)
        return finding.subtitle;
    switch (index.column()) {
    case SubtitleColumn:
        return finding.subtitle;
    case RuleColumn:
        return QString::fromUtf8(qualityRuleTitle(finding.rule));
    case FindingColumn:
        return QString::fromStdString(qualityFindingText(finding));
    default:
        return {};
    }
}

QVariant QualityModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case SubtitleColumn:
        return QStringLiteral("Subtitle");
    case RuleColumn:
        return QStringLiteral("Rule");
    case FindingColumn:
        return QStringLiteral("Finding");
    default:
        return {};
    }
}

} // namespace vorka
