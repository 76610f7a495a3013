#pragma once

#include <QObject>
#include <QTimer>

namespace vorka {

class SubtitleTableView;

// Choosing the range over the subtitle numbers of the table: a drag from one number down or up
// to another row, or a Shift+click on a number (from the anchor: the row the last click or drag
// on a number began on, or the current row once something else moved it, to the one clicked). The
// rows passed over are highlighted while the button is held; rangeChosen() names the first and
// the last subtitle; held above or below the rows, the drag scrolls the table. A plain click on a number stays the table's own.
class RangeGesture : public QObject {
    Q_OBJECT

public:
    RangeGesture(SubtitleTableView &table, QObject *parent);

signals:
    void rangeChosen(int first, int last);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The subtitle under a point of the viewport; above or below the rows, the nearest one in view.
    int rowAt(int y) const;
    void highlight(int from, int to);
    // While the pointer is held above or below the rows, the table scrolls a row at a time and
    // the drag reaches the row that comes into view.
    void followPointer(int y);
    void scrollStep();

    SubtitleTableView &m_table;
    // The row a drag began on, 0 while no drag is on.
    int m_anchor = 0;
    int m_reach = 0;
    // The Shift+clicks' anchor, and the current row the last gesture left, which keeps it.
    int m_shiftAnchor = 0;
    int m_leftAt = 0;
    // A Shift+click took the press; its release is the gesture's too.
    bool m_takeRelease = false;
    QTimer m_scroll;
    int m_scrollDirection = 0; // -1 up, 1 down
};

} // namespace vorka
