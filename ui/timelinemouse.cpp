// The timeline's pointer: what is under it, its drags, clicks and the wheel.
#include <cmath>
#include <cstdlib>

#include <QMouseEvent>
#include <QWheelEvent>

#include "ui/timelineview.h"

namespace vorka {

namespace {

constexpr int kEdgeGrab = 5;     // pixels either side of an edge that take it
constexpr int kPanThreshold = 3; // pixels a press moves before it is a drag

} // namespace

// Returns an empty Hit over the ruler. Otherwise it scans the rows within grab reach and keeps the
// nearest start or end edge. When no edge is close enough, part stays Column::Number and the row
// under the pointer is taken, which press and hover treat as the whole block.
TimelineView::Hit TimelineView::hitAt(QPoint point) const
{
    if (point.y() < bandTop())
        return {};
    const std::int64_t from = timeAt(point.x() - kEdgeGrab);
    const std::int64_t to = timeAt(point.x() + kEdgeGrab + 1);
    const std::int64_t at = timeAt(point.x());
    Hit best;
    // Starts one pixel past the grab distance, so only edges closer than kEdgeGrab + 1 pixels
    // count. An edge 5.5 pixels away is taken, one 6 pixels away is not.
    double nearest = kEdgeGrab + 1;
    bool nearestUnder = false;
    for (const int row : rowsWithin(from, to)) {
        const Subtitle &subtitle = m_model.document().subtitle(row);
        const bool under = subtitle.start.count() <= at && at < subtitle.end.count();
        // The nearest edge; of two in one place (one subtitle ends where the next starts), the
        // one of the block under the pointer.
        for (const Column edge : {Column::Start, Column::End}) {
            const auto time = (edge == Column::Start ? subtitle.start : subtitle.end).count();
            const double distance = std::abs(xOf(time) - point.x());
            if (distance < nearest || (distance == nearest && under && !nearestUnder)) {
                nearest = distance;
                nearestUnder = under;
                best = {row, edge};
            }
        }
        if (best.part == Column::Number && under)
            best.row = row;
    }
    return best;
}

void TimelineView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Row 0 stands for no hit. A hit edge drags that edge, a hit body moves the block, Ctrl on
    // empty strip starts a new subtitle, and any other press pans.
    const Hit hit = hitAt(event->position().toPoint());
    m_pressX = event->position().x();
    m_pressMoved = false;
    const std::int64_t at = timeAt(m_pressX);
    if (hit.row > 0) {
        m_drag.begin(hit.part == Column::Start ? TimelineDrag::Kind::Start
                     : hit.part == Column::End ? TimelineDrag::Kind::End
                                               : TimelineDrag::Kind::Move,
                     hit.row, at);
        emit rowClicked(hit.row);
        update();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        m_drag.begin(TimelineDrag::Kind::Create, 0, at);
        return;
    }
    m_panning = true;
    m_panStart = m_start;
}

void TimelineView::mouseMoveEvent(QMouseEvent *event)
{
    const double x = event->position().x();
    // A press moves nothing until the pointer has left its place: a click is no drag.
    if ((m_drag.active() || m_panning) && std::abs(x - m_pressX) > kPanThreshold)
        m_pressMoved = true;
    if (m_drag.active()) {
        if (m_pressMoved) {
            // Past either end the view scrolls after the pointer, as far as it went past.
            if (x < 0 || x > width())
                setViewStart(m_start + static_cast<std::int64_t>((x < 0 ? x : x - width()) * m_scale));
            // The modifiers go to the drag with each move, so holding or releasing a key mid-drag
            // takes effect at once.
            m_drag.moveTo(timeAt(x), event->modifiers());
            update();
        }
        return;
    }
    if (m_panning) {
        if (m_pressMoved)
            setViewStart(m_panStart - static_cast<std::int64_t>((x - m_pressX) * m_scale));
        return;
    }
    const Hit hit = hitAt(event->position().toPoint());
    setCursor(hit.row == 0 ? Qt::ArrowCursor : hit.part == Column::Number ? Qt::SizeAllCursor : Qt::SizeHorCursor);
}

void TimelineView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (m_drag.active()) {
        // A press that never moved changes nothing, though its row was already selected at press
        // time.
        if (!m_pressMoved) {
            m_drag.cancel();
            return;
        }
        // finish returns a row number, and a positive one is selected as if it had been clicked.
        const int made = m_drag.finish(timeAt(event->position().x()), event->modifiers());
        update();
        if (made > 0)
            emit rowClicked(made);
        if (m_drag.overlapMade() > 0)
            emit said(QStringLiteral("Subtitle %1 now overlaps subtitle %2")
                          .arg(m_drag.row())
                          .arg(m_drag.overlapMade()));
    } else if (m_panning) {
        m_panning = false;
        // A click on the strip that did not pan asks for a seek to the time under the pointer.
        if (!m_pressMoved)
            emit timeClicked(timeAt(event->position().x()));
    }
}

void TimelineView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hit.row > 0)
        emit rowActivated(hit.row);
}

void TimelineView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // Vertical wheel motion is preferred, and the horizontal is used only when there is none.
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    if (steps == 0)
        return;
    // One notch of 120 multiplies the zoom factor by 0.8, and one notch back by 1.25. Without Ctrl
    // a notch forward starts the view an eighth of the visible span earlier, for example 10 s
    // earlier when 80 s are shown.
    if (event->modifiers() & Qt::ControlModifier)
        zoomAround(event->position().x(), std::pow(0.8, steps / 120.0));
    else
        setViewStart(m_start - static_cast<std::int64_t>(steps / 120.0 * visibleSpan() / 8));
    event->accept();
}

} // namespace vorka
