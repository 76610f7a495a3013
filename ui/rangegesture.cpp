#include "ui/rangegesture.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"

namespace vorka {

RangeGesture::RangeGesture(SubtitleTableView &table, QObject *parent) : QObject(parent), m_table(table)
{
    setObjectName(QStringLiteral("RangeGesture"));
    m_table.viewport()->installEventFilter(this);
    m_scroll.setInterval(40);
    connect(&m_scroll, &QTimer::timeout, this, &RangeGesture::scrollStep);
}

void RangeGesture::followPointer(int y)
{
    m_scrollDirection = y < 0 ? -1 : y >= m_table.viewport()->height() ? 1 : 0;
    if (m_scrollDirection == 0)
        m_scroll.stop();
    else if (!m_scroll.isActive())
        m_scroll.start();
}

void RangeGesture::scrollStep()
{
    if (m_anchor == 0 || m_scrollDirection == 0) {
        m_scroll.stop();
        return;
    }
    m_table.setTopRow(m_table.topRow() + m_scrollDirection);
    const int row = m_scrollDirection < 0 ? m_table.topRow() : rowAt(m_table.viewport()->height());
    if (row != m_reach && row > 0) {
        m_reach = row;
        highlight(m_anchor, m_reach);
    }
}

int RangeGesture::rowAt(int y) const
{
    const int rows = m_table.subtitleModel() ? m_table.subtitleModel()->rowCount() : 0;
    if (rows == 0)
        return 0;
    const int row = m_table.rowAt(y);
    if (row >= 0)
        return row + 1;
    if (y < 0)
        return m_table.topRow();
    // Below the last row in view (or below the last row of a short list).
    const int bottom = m_table.rowAt(m_table.viewport()->height() - 1);
    return bottom >= 0 ? bottom + 1 : rows;
}

void RangeGesture::highlight(int from, int to)
{
    const SubtitleModel *model = m_table.subtitleModel();
    const QItemSelection rows(model->indexOf(std::min(from, to)), model->indexOf(std::max(from, to), Column::Text));
    m_table.selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool RangeGesture::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();

    if (type == QEvent::MouseButtonPress) {
        m_anchor = 0;
        m_takeRelease = false;
        const QModelIndex under = m_table.indexAt(at);
        if (mouse->button() != Qt::LeftButton || !under.isValid() || under.column() != static_cast<int>(Column::Number))
            return false;
        const int row = SubtitleModel::documentRow(under);
        if (mouse->modifiers() & Qt::ShiftModifier) {
            // From the anchor while the current row is still where the last gesture left it;
            // once the keys, the slider or a click elsewhere moved it, from the current row.
            const int current = m_table.currentRow();
            if (current != m_leftAt || m_shiftAnchor == 0 || m_shiftAnchor > m_table.subtitleModel()->rowCount())
                m_shiftAnchor = current > 0 ? current : row;
            m_takeRelease = true;
            emit rangeChosen(std::min(m_shiftAnchor, row), std::max(m_shiftAnchor, row));
            m_leftAt = m_table.currentRow();
            return true;
        }
        // A plain press goes on to the table; it may become a drag.
        m_anchor = row;
        m_reach = row;
        return false;
    }

    if (type == QEvent::MouseMove) {
        if (m_anchor == 0 || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const int row = rowAt(at.y());
        if (row != m_reach && row > 0) {
            m_reach = row;
            highlight(m_anchor, m_reach);
        }
        followPointer(at.y());
        // The table's own drag would move its current cell under the pointer.
        return true;
    }

    if (mouse->button() != Qt::LeftButton)
        return false;
    m_scroll.stop();
    if (m_takeRelease) {
        m_takeRelease = false;
        return true;
    }
    const int anchor = std::exchange(m_anchor, 0);
    if (anchor == 0)
        return false;
    // A plain click or a drag: its first row anchors the Shift+clicks that follow.
    if (m_reach != anchor)
        emit rangeChosen(std::min(anchor, m_reach), std::max(anchor, m_reach));
    m_shiftAnchor = anchor;
    m_leftAt = m_table.currentRow();
    return false;
}

} // namespace vorka
