/*
 * Builds the yellow time editor: a strip placed on the panel with a frameless TimeField inside it,
 * padded 30 twips on the left, hidden until opened. open() lays the strip over a table cell, loads
 * the cell's time code, shows the strip above its siblings and gives the field the focus with its
 * time selected. timeCode() reads the field back as a formatted time code. close() only hides the
 * strip.
 */
#include "ui/timeeditor.h"

#include <QHBoxLayout>

#include "core/timecode.h"
#include "ui/placement.h"
#include "ui/timefield.h"
#include "ui/twips.h"

namespace vorka {

TimeEditor::TimeEditor(QWidget &panel) : QObject(&panel)
{
    setObjectName(QStringLiteral("TimeEditor"));
    QPalette yellow;
    yellow.setColor(QPalette::Window, Qt::yellow);
    yellow.setColor(QPalette::Base, Qt::yellow);
    m_strip = place(new QWidget(&panel), "Picture1", twipsRect(1320, 1320, 1815, 255));
    m_strip->setAutoFillBackground(true);
    m_strip->setPalette(yellow);
    m_field = new TimeField(m_strip);
    m_field->setObjectName(QStringLiteral("TxTime"));
    m_field->setFrame(false);
    m_field->setPalette(yellow);
    auto *layout = new QHBoxLayout(m_strip);
    layout->setContentsMargins(twips(30), 0, 0, 0);
    layout->addWidget(m_field);
    // Focus given to the strip goes on to the field.
    m_strip->setFocusProxy(m_field);
    m_strip->hide();
}

bool TimeEditor::isOpen() const
{
    return m_strip->isVisible();
}

bool TimeEditor::isField(const QWidget *widget) const
{
    return widget && widget == m_field;
}

void TimeEditor::open(const QRect &cell, const QString &timeCode)
{
    // Sizes in twips: the strip overlaps the cell's grid lines by 30 twips on each side, and a
    // very wide cell keeps clear of the scroll bar.
    const double cellWidth = cell.width() * kTwipsPerPixel;
    // For example, a cell 1200 twips wide and 260 high gives a strip 1230 by 290 twips, starting
    // 30 twips left of and above the cell. A 5000-twip cell gives 4780.
    const double width = cellWidth > 4000 ? cellWidth - 220 : cellWidth + 30;
    const double height = cell.height() * kTwipsPerPixel + 30;
    m_strip->setGeometry(cell.left() - twips(30), cell.top() - twips(30), qRound(width / kTwipsPerPixel),
                         qRound(height / kTwipsPerPixel));
    // A time code the field does not accept opens as zero.
    if (!m_field->setTimeCode(timeCode))
        m_field->setTime(Milliseconds{0});
    m_strip->show();
    m_strip->raise();
    m_field->setFocus(Qt::OtherFocusReason);
    m_field->selectTime();
}

void TimeEditor::close()
{
    m_strip->hide();
}

QString TimeEditor::timeCode() const
{
    return QString::fromStdString(formatTimeCode(m_field->time()));
}

} // namespace vorka
