#pragma once

#include <vector>

#include <QDialog>

#include "timing/pointsync.h"
#include "timing/subtitlerange.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace vorka {

class SubtitleDocument;

// "Point sync": the marked points (subtitle number, its start now, the start it should have), and
// what applying them would do to the range, told as the offset its first and last subtitle would
// move by. The dialog only shows; removing a point and applying are asked of its owner, which
// answers with the points as they then are (setPoints) or by closing it.
class PointsDialog : public QDialog {
    Q_OBJECT

public:
    PointsDialog(const SubtitleDocument &document, SubtitleRange range, QWidget *parent);

    void setPoints(const std::vector<StartPoint> &points);

    QTreeWidget *pointList() const { return m_list; }
    QLabel *offsetsLabel() const { return m_offsets; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *applyButton() const { return m_apply; }

signals:
    void removeRequested(int subtitle);
    void applyRequested();

private:
    void removeSelected();
    // What the points would do to the range, in words.
    QString offsetsText() const;

    const SubtitleDocument &m_document;
    SubtitleRange m_range;
    std::vector<StartPoint> m_points;
    QTreeWidget *m_list = nullptr;
    QLabel *m_offsets = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace vorka
