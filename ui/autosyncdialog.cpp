#include "ui/autosyncdialog.h"

#include <cmath>
#include <cstdlib>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/timecode.h"

namespace vorka {

namespace {

enum SegmentColumn { UseColumn, SubtitlesColumn, OffsetColumn, RateColumn, ConfidenceColumn, ColumnCount };

struct FrameRate {
    std::int64_t numerator;
    std::int64_t denominator;
    const char *text;
};

// The rates a film is usually made or broadcast at; 23.976 is exactly 24000/1001.
constexpr FrameRate kFrameRates[] = {
    {24000, 1001, "23.976"}, {24, 1, "24"}, {25, 1, "25"}, {30000, 1001, "29.97"}, {30, 1, "30"},
};

int percent(double share)
{
    return static_cast<int>(std::lround(share * 100.0));
}

QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

QString AutoSyncDialog::offsetText(Milliseconds offset)
{
    const std::int64_t count = offset.count();
    const auto magnitude = Milliseconds::clamped(count < 0 ? -count : count);
    return (count < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::fromStdString(formatTimeCode(magnitude));
}

QString AutoSyncDialog::rateText(const sync::Ratio &rate)
{
    if (rate.numerator == rate.denominator)
        return QStringLiteral("1");
    // new = old x to/from: the file was timed for a copy at "from" frames per second, the film runs at "to".
    for (const FrameRate &to : kFrameRates) {
        for (const FrameRate &from : kFrameRates) {
            if (to.numerator * from.denominator * rate.denominator == to.denominator * from.numerator * rate.numerator)
                return QStringLiteral("%1/%2").arg(QLatin1String(to.text), QLatin1String(from.text));
        }
    }
    return QString::number(rate.value(), 'f', 6);
}

AutoSyncDialog::AutoSyncDialog(const sync::SyncResult &result, const QString &title, QWidget *parent)
    : QDialog(parent), m_result(result)
{
    setObjectName(QStringLiteral("autoSyncDialog"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);

    if (!m_result.trustworthy) {
        QString text = QStringLiteral("No reliable match found: the subtitles do not follow this speech "
                                      "closely enough to be moved safely.");
        if (!m_result.refusal.empty())
            text += QStringLiteral(" (%1)").arg(QString::fromStdString(m_result.refusal));
        auto *warning = new QLabel(text, this);
        warning->setObjectName(QStringLiteral("noMatchLabel"));
        warning->setWordWrap(true);
        layout->addWidget(warning);
    }

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("segmentTable"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Use"), QStringLiteral("Subtitles"), QStringLiteral("Offset"), QStringLiteral("Rate"), QStringLiteral("Confidence")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    fillTable();
    m_table->resizeColumnsToContents();
    layout->addWidget(m_table);

    auto *score = new QLabel(QStringLiteral("Subtitle time over speech: %1% before, %2% after")
                                 .arg(percent(m_result.scoreBefore))
                                 .arg(percent(m_result.scoreAfter)),
                             this);
    score->setObjectName(QStringLiteral("scoreLabel"));
    layout->addWidget(score);

    auto *buttons = new QDialogButtonBox(this);
    m_apply = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(m_table, &QTableWidget::itemChanged, this, &AutoSyncDialog::updateApply);
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < static_cast<int>(m_result.segments.size()))
            emit segmentChosen(m_result.segments[static_cast<std::size_t>(row)].first + 1);
    });
    updateApply();
    resize(520, 320);
}

void AutoSyncDialog::fillTable()
{
    m_table->setRowCount(static_cast<int>(m_result.segments.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const sync::SyncSegment &segment = m_result.segments[static_cast<std::size_t>(row)];
        auto *use = new QTableWidgetItem;
        use->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        use->setCheckState(m_result.trustworthy ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, UseColumn, use);
        m_table->setItem(row, SubtitlesColumn,
                         readOnlyItem(QStringLiteral("%1\u2013%2").arg(segment.first + 1).arg(segment.last + 1)));
        m_table->setItem(row, OffsetColumn, readOnlyItem(offsetText(segment.offset)));
        m_table->setItem(row, RateColumn, readOnlyItem(rateText(segment.rate)));
        m_table->setItem(row, ConfidenceColumn, readOnlyItem(QStringLiteral("%1%").arg(percent(segment.confidence))));
    }
}

std::vector<sync::SyncSegment> AutoSyncDialog::chosenSegments() const
{
    std::vector<sync::SyncSegment> chosen;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (m_table->item(row, UseColumn)->checkState() == Qt::Checked)
            chosen.push_back(m_result.segments[static_cast<std::size_t>(row)]);
    }
    return chosen;
}

void AutoSyncDialog::updateApply()
{
    m_apply->setEnabled(m_result.trustworthy && !chosenSegments().empty());
}

} // namespace vorka
