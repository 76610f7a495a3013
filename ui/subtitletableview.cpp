#include "ui/subtitletableview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "core/document.h"
#include "ui/subtitlemodel.h"
#include "ui/twips.h"

namespace vorka {

namespace {

constexpr int kOneLineTwips = 260;

} // namespace

SubtitleTableView::SubtitleTableView(QWidget *parent) : QTableView(parent)
{
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab moves on to the next control rather than from cell to cell.
    setTabKeyNavigation(false);

    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(twips(kOneLineTwips));
    rows->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // The scroll bar would scroll three rows per notch on its own; the table's rule applies there too.
    verticalScrollBar()->installEventFilter(this);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The columns always fit the view: the text column takes what the others leave (see
    // setSubtitleModel), so a click on a cell never scrolls the table sideways and no horizontal
    // scroll bar is needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void SubtitleTableView::setSubtitleModel(SubtitleModel *model)
{
    m_model = model;
    setModel(model);
    // The text column stretches; the duration and reading speed after it keep their widths.
    horizontalHeader()->setSectionResizeMode(static_cast<int>(Column::Text), QHeaderView::Stretch);
    connect(model, &QAbstractItemModel::modelReset, this,
            [this] { applyRowHeights(0, m_model->rowCount() - 1); });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { applyRowHeights(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (bottomRight.column() >= static_cast<int>(Column::Text))
                    applyRowHeights(topLeft.row(), bottomRight.row());
            });
}

void SubtitleTableView::applyRowHeights(int first, int last)
{
    if (!m_model || first > last)
        return;
    QHeaderView *rows = verticalHeader();
    const int oneLine = rows->defaultSectionSize();
    const SubtitleDocument &document = m_model->document();
    const bool updates = rows->updatesEnabled();
    const bool blocked = rows->blockSignals(true);
    rows->setUpdatesEnabled(false);
    for (int row = first; row <= last; ++row) {
        const int height = twips(rowHeightTwips(document.subtitle(row + 1).text));
        if (height != oneLine || rows->sectionSize(row) != oneLine)
            rows->resizeSection(row, height);
    }
    rows->setUpdatesEnabled(updates);
    rows->blockSignals(blocked);
    updateGeometries();
    viewport()->update();
}

int SubtitleTableView::topRow() const
{
    if (!m_model || m_model->rowCount() == 0)
        return 1;
    const int row = rowAt(0);
    return (row < 0 ? 0 : row) + 1;
}

void SubtitleTableView::setTopRow(int row)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    row = std::clamp(row, 1, m_model->rowCount());
    // Scrolling is per row, so the scroll bar's value is the first row in view.
    verticalScrollBar()->setValue(row - 1);
}

bool SubtitleTableView::rowIsVisible(int row) const
{
    if (!m_model || row < 1 || row > m_model->rowCount())
        return false;
    const int top = rowViewportPosition(row - 1);
    return top >= 0 && top + rowHeight(row - 1) <= viewport()->height();
}

int SubtitleTableView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void SubtitleTableView::setCurrentRow(int row)
{
    if (!m_model)
        return;
    if (row < 1 || row > m_model->rowCount()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
        return;
    }
    // Setting the current index would scroll the view to it; the callers decide about scrolling.
    const bool autoScroll = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(m_model->indexOf(row), QItemSelectionModel::ClearAndSelect
                                                                 | QItemSelectionModel::Rows);
    setAutoScroll(autoScroll);
}

void SubtitleTableView::moveCurrentCell(int row, int column)
{
    if (!m_model || row < 1 || row > m_model->rowCount())
        return;
    const int before = currentRow();
    const QModelIndex cell = m_model->index(row - 1, column);
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(cell);
    if (row != before)
        emit rowStepped(row);
}

bool SubtitleTableView::wheelScrollingOn() const
{
    // Off with fewer than two subtitles and while the second and the last are both in view.
    const int rows = m_model ? m_model->rowCount() : 0;
    return rows >= 2 && !(rowIsVisible(2) && rowIsVisible(rows));
}

void SubtitleTableView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        emit editRequested();
        return;
    }
    // Space belongs to the player; the table's search by typing gives way to editing.
    const QString text = event->text();
    const bool typing = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (typing && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()) {
        event->accept();
        emit typedInto(text);
        return;
    }
    const int before = currentRow();
    QTableView::keyPressEvent(event);
    const int after = currentRow();
    if (after != before && after > 0)
        emit rowStepped(after);
}

bool SubtitleTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == verticalScrollBar() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void SubtitleTableView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    const int delta = event->angleDelta().y();
    if (!wheelScrollingOn() || !m_model || m_model->rowCount() < 1 || delta == 0)
        return;
    // One row per wheel event, whatever its size: forward brings the previous row into view.
    const int top = topRow();
    if (delta > 0) {
        if (top > 1)
            setTopRow(top - 1);
    } else {
        setTopRow(top + 1);
    }
}

} // namespace vorka
