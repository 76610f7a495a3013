/*
 * Builds the dialog that shows what an automatic sync found. The constructor lays out an optional
 * track box, the warning label, the segment table, the unheard and score labels and the buttons,
 * then calls showTrack for the chosen track. showTrack copies that track's fit into m_result, sets
 * the labels and calls fillTable, which rebuilds the rows and ends in updateApply. Ticking a box
 * fires itemChanged and so updateApply again. chosenSegments reads the ticked rows back against
 * m_result, so the table's rows and m_result's segments must keep the same count and order.
 * applyAnyway sets m_overridden, refills with every box ticked and accepts.
 */
#include "ui/autosyncdialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/timecode.h"

namespace vorka {

namespace {

// Column order of the segment table; ColumnCount comes last so it equals the number of columns and
// sizes the table.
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

// Rounds to the nearest whole percent, halves away from zero: 0.875 gives 87.5, then 88.
int percent(double share)
{
    return static_cast<int>(std::lround(share * 100.0));
}

// Selectable but neither editable nor checkable, so only the Use column's boxes take input.
QTableWidgetItem *readOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// The sign is written on its own and the time code gets only the magnitude. For example, -2500 ms
// gives "-" followed by the time code of 2500 ms.
QString AutoSyncDialog::offsetText(Milliseconds offset)
{
    const std::int64_t count = offset.count();
    const auto magnitude = Milliseconds::clamped(count < 0 ? -count : count);
    return (count < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::fromStdString(formatTimeCode(magnitude));
}

QString AutoSyncDialog::rateText(const sync::Ratio &rate)
{
    // Equal numerator and denominator mean no change of rate.
    if (rate.numerator == rate.denominator)
        return QStringLiteral("1");
    // new = old x to/from: the file was timed for a copy at "from" frames per second, the film runs at "to".
    for (const FrameRate &to : kFrameRates) {
        for (const FrameRate &from : kFrameRates) {
            // Cross-multiplied so the test stays in whole numbers. For to = 25/1 and from =
            // 24000/1001 against a rate of 25025/24000, both sides are 25×1001×24000, which gives
            // "25/23.976".
            if (to.numerator * from.denominator * rate.denominator == to.denominator * from.numerator * rate.numerator)
                return QStringLiteral("%1/%2").arg(QLatin1String(to.text), QLatin1String(from.text));
        }
    }
    // No pair matches, so the ratio's value is shown with six decimals, for example "1.000500".
    return QString::number(rate.value(), 'f', 6);
}

AutoSyncDialog::AutoSyncDialog(const AutoSyncOutcome &outcome, const QString &title, QWidget *parent)
    : QDialog(parent), m_tracks(outcome.tracks), m_film(!outcome.tracks.empty())
{
    setObjectName(QStringLiteral("autoSyncDialog"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    // A reference's single result is wrapped in one TrackFit marked as speech, so that showTrack
    // treats both cases alike. No combo box is built for it, so its track is never named.
    if (!m_film) {
        TrackFit only;
        only.speech = true;
        only.result = outcome.result;
        m_tracks.push_back(only);
    }

    if (m_film) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(QStringLiteral("Audio &track:"), this);
        m_trackBox = new QComboBox(this);
        m_trackBox->setObjectName(QStringLiteral("trackBox"));
        label->setBuddy(m_trackBox);
        for (const TrackFit &fit : m_tracks) {
            const QString verdict = !fit.speech ? QStringLiteral("no speech")
                                                : fit.result.trustworthy ? QStringLiteral("trusted") : QStringLiteral("refused");
            QString name = QString::fromStdString(trackName(fit.track, outcome.filmTracks > 1 ? outcome.filmTracks : 0));
            // The track name's first letter is raised to a capital to start the label.
            name[0] = name[0].toUpper();
            m_trackBox->addItem(QStringLiteral("%1 \u2014 %2").arg(name, verdict));
        }
        // One track is named all the same; there is nothing else to choose.
        m_trackBox->setEnabled(m_tracks.size() > 1);
        row->addWidget(label);
        row->addWidget(m_trackBox, 1);
        layout->addLayout(row);
    }

    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("noMatchLabel"));
    m_warning->setWordWrap(true);
    layout->addWidget(m_warning);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("segmentTable"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Use"), QStringLiteral("Subtitles"), QStringLiteral("Offset"), QStringLiteral("Rate"), QStringLiteral("Confidence")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table);

    m_unheard = new QLabel(this);
    m_unheard->setObjectName(QStringLiteral("unheardLabel"));
    m_unheard->setWordWrap(true);
    layout->addWidget(m_unheard);
    m_score = new QLabel(this);
    m_score->setObjectName(QStringLiteral("scoreLabel"));
    layout->addWidget(m_score);

    auto *buttons = new QDialogButtonBox(this);
    m_apply = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::AcceptRole);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    m_applyAnyway = buttons->addButton(QStringLiteral("Apply an&yway"), QDialogButtonBox::ActionRole);
    m_applyAnyway->setObjectName(QStringLiteral("applyAnywayButton"));
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closeButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_applyAnyway, &QPushButton::clicked, this, &AutoSyncDialog::applyAnyway);

    connect(m_table, &QTableWidget::itemChanged, this, &AutoSyncDialog::updateApply);
    // A row's index is also its segment's index in m_result. segment.first counts from 0 and the
    // signal counts from 1, hence the +1.
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < static_cast<int>(m_result.segments.size()))
            emit segmentChosen(m_result.segments[static_cast<std::size_t>(row)].first + 1);
    });
    // A chosen index out of range is clamped to a real track. m_film guarantees at least one
    // track, so the upper bound is never below 0.
    const int chosen = m_film ? std::clamp(outcome.chosen, 0, static_cast<int>(m_tracks.size()) - 1) : 0;
    showTrack(chosen);
    if (m_trackBox) {
        // The index is set before the signal is connected, so showTrack does not run a second time
        // for the same track.
        m_trackBox->setCurrentIndex(chosen);
        connect(m_trackBox, &QComboBox::currentIndexChanged, this, &AutoSyncDialog::showTrack);
    }
    resize(560, 340);
}

void AutoSyncDialog::showTrack(int index)
{
    // An index outside the list, such as the -1 of an empty combo box, changes nothing.
    if (index < 0 || index >= static_cast<int>(m_tracks.size()))
        return;
    const TrackFit &fit = m_tracks[static_cast<std::size_t>(index)];
    m_result = fit.result;
    // Showing another track drops an earlier "Apply anyway", so that track's refused fit starts
    // out locked.
    m_overridden = false;

    QString warning;
    if (!fit.speech) {
        warning = QStringLiteral("No speech was found in this track.");
    } else if (!m_result.trustworthy) {
        warning = QStringLiteral("No reliable match found: the subtitles do not follow this speech "
                                 "closely enough to be moved safely.");
        if (!m_result.refusal.empty())
            warning += QStringLiteral(" (%1)").arg(QString::fromStdString(m_result.refusal));
    }
    m_warning->setText(warning);
    m_warning->setHidden(warning.isEmpty());
    QStringList unheard;
    // Each note gets a capital and a full stop, and all of them are joined into one paragraph.
    for (const std::string &note : fit.unheard) {
        QString text = QString::fromStdString(note);
        text[0] = text[0].toUpper();
        unheard << text + QLatin1Char('.');
    }
    m_unheard->setText(unheard.join(QLatin1Char(' ')));
    m_unheard->setHidden(unheard.isEmpty());
    m_score->setText(QStringLiteral("Subtitle time over speech: %1% before, %2% after")
                         .arg(percent(m_result.scoreBefore))
                         .arg(percent(m_result.scoreAfter)));
    // Offered only when the track has speech, its fit was refused, and there are still segments
    // that could be applied.
    m_applyAnyway->setVisible(fit.speech && !m_result.trustworthy && !m_result.segments.empty());
    fillTable();
    // Columns are sized after the rows are filled, so that the new text is measured.
    m_table->resizeColumnsToContents();
}

void AutoSyncDialog::fillTable()
{
    // Signals are blocked so that filling items does not run updateApply once per item; it runs
    // once at the end.
    const QSignalBlocker quiet(m_table);
    // A refused fit's boxes are empty and locked until the user asks to apply it anyway.
    const bool usable = m_result.trustworthy || m_overridden;
    m_table->setRowCount(static_cast<int>(m_result.segments.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const sync::SyncSegment &segment = m_result.segments[static_cast<std::size_t>(row)];
        auto *use = new QTableWidgetItem;
        // Locked boxes can only be selected: they cannot be ticked and start out unticked.
        use->setFlags(usable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable : Qt::ItemIsSelectable);
        use->setCheckState(usable ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, UseColumn, use);
        m_table->setItem(row, SubtitlesColumn,
                         readOnlyItem(QStringLiteral("%1\u2013%2").arg(segment.first + 1).arg(segment.last + 1)));
        m_table->setItem(row, OffsetColumn, readOnlyItem(offsetText(segment.offset)));
        m_table->setItem(row, RateColumn, readOnlyItem(rateText(segment.rate)));
        m_table->setItem(row, ConfidenceColumn, readOnlyItem(QStringLiteral("%1%").arg(percent(segment.confidence))));
    }
    updateApply();
}

void AutoSyncDialog::applyAnyway()
{
    // Every segment of the fit, as the batch tool's --force applies it; Undo takes it back.
    m_overridden = true;
    // The refill ticks every box, so chosenSegments returns the whole fit after accept.
    fillTable();
    accept();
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
    // Apply needs a usable fit and at least one ticked box, so unticking every row turns it off.
    m_apply->setEnabled((m_result.trustworthy || m_overridden) && !chosenSegments().empty());
}

} // namespace vorka
