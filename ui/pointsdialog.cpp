/*
 * Builds the Point sync dialog: a three-column list of the marked points, a label telling the
 * offsets the sync would give the range's first and last subtitle, and Remove, Apply and Close
 * buttons. setPoints fills the list and the label from the owner's points. Remove and Apply only
 * emit signals; the owner answers with setPoints again or by closing the dialog. The document is
 * held by reference and read afresh on each setPoints.
 */
#include "ui/pointsdialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/document.h"
#include "messages/outcometext.h"

namespace vorka {

namespace {

QString timeText(Milliseconds time)
{
    return QString::fromStdString(formatTimeCode(time));
}

// "+00:00:01,200", "-00:00:00,500"; the sign always shown, so that no offset reads as a time.
QString signedTimeText(std::int64_t offsetMs)
{
    // Formats the magnitude and then prefixes the sign: -500 gives "-00:00:00,500". When checked
    // yields no value, the text is "?".
    const auto size = Milliseconds::checked(offsetMs < 0 ? -offsetMs : offsetMs);
    if (!size)
        return QStringLiteral("?");
    return (offsetMs < 0 ? QStringLiteral("-") : QStringLiteral("+")) + timeText(*size);
}

} // namespace

PointsDialog::PointsDialog(const SubtitleDocument &document, SubtitleRange range, QWidget *parent)
    : QDialog(parent), m_document(document), m_range(range)
{
    setObjectName(QStringLiteral("PointsDialog"));
    setWindowTitle(QStringLiteral("Point sync"));
    setModal(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("pointList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Subtitle"), QStringLiteral("Old start"), QStringLiteral("New start")});
    // ResizeToContents keeps each column as wide as its widest entry.
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_offsets = new QLabel(this);
    m_offsets->setObjectName(QStringLiteral("pointOffsets"));
    m_offsets->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(this);
    m_remove = buttons->addButton(QStringLiteral("&Remove"), QDialogButtonBox::ActionRole);
    m_remove->setObjectName(QStringLiteral("removePoint"));
    m_apply = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::AcceptRole);
    m_apply->setObjectName(QStringLiteral("applyPoints"));
    m_apply->setDefault(true);
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("closePoints"));

    // Apply leaves the dialog open until the owner says it is done: a refused sync keeps the
    // points on show, to be mended.
    connect(m_apply, &QPushButton::clicked, this, &PointsDialog::applyRequested);
    connect(m_remove, &QPushButton::clicked, this, &PointsDialog::removeSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Remove is enabled only while a row is selected; setPoints recomputes this after refilling
    // the list.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_offsets);
    layout->addWidget(buttons);
    resize(420, 300);
}

void PointsDialog::setPoints(const std::vector<StartPoint> &points)
{
    m_points = points;
    m_list->clear();
    for (const StartPoint &point : m_points) {
        // A point whose subtitle the document does not contain shows an empty old start.
        const QString oldStart =
            m_document.contains(point.subtitle) ? timeText(m_document.subtitle(point.subtitle).start) : QString();
        auto *item = new QTreeWidgetItem(m_list, {QString::number(point.subtitle), oldStart, timeText(point.newStart)});
        // The subtitle number is kept in UserRole, so removeSelected can emit it without parsing
        // the cell text.
        item->setData(0, Qt::UserRole, point.subtitle);
    }
    // Selecting the first row makes Remove usable at once; with no points, Apply is disabled as
    // well.
    if (!m_points.empty())
        m_list->setCurrentItem(m_list->topLevelItem(0));
    m_remove->setEnabled(!m_list->selectedItems().isEmpty());
    m_apply->setEnabled(!m_points.empty());
    m_offsets->setText(offsetsText());
}

void PointsDialog::removeSelected()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // The first selected item's subtitle is sent; the owner removes that point and calls setPoints
    // back, which rebuilds the list.
    if (!selected.isEmpty())
        emit removeRequested(selected.front()->data(0, Qt::UserRole).toInt());
}

QString PointsDialog::offsetsText() const
{
    // The checks go from the most basic outward: no points, then no range, then a point map that
    // cannot be built, whose first note is shown.
    if (m_points.empty())
        return QStringLiteral("No points are marked.");
    if (!m_range.isSelected())
        return QStringLiteral("No range is selected.");
    const auto map = pointMap(m_document, m_points);
    if (!map)
        return QString::fromStdString(noteText(TimingCommand::PointSync, map.error().notes().front()));
    // Maps an end subtitle's current start through the point map and reports the difference: a
    // start of 10000 mapped to 11200 reads "by +00:00:01,200". A start mapped out of range says
    // which limit it crossed.
    const auto offsetAt = [this, &map](int subtitle) {
        if (!m_document.contains(subtitle))
            return QStringLiteral("by ?");
        const std::int64_t start = m_document.subtitle(subtitle).start.count();
        const auto mapped = map->applyToSubtitleTime(start);
        if (!mapped)
            return mapped.error() == TimeLimit::BelowZero ? QStringLiteral("to before 00:00:00,000")
                                                          : QStringLiteral("past 596:31:23,647");
        return QStringLiteral("by ") + signedTimeText(*mapped - start);
    };
    const int first = m_range.startTitle;
    const int last = m_range.endTitle;
    // A range of one subtitle names it only once.
    if (first == last)
        return QStringLiteral("Subtitle %1 moves %2.").arg(first).arg(offsetAt(first));
    return QStringLiteral("Subtitle %1 moves %2, subtitle %3 %4.")
        .arg(first)
        .arg(offsetAt(first))
        .arg(last)
        .arg(offsetAt(last));
}

} // namespace vorka
