// Editing the table in place, its popup menu and the stopwatch: their own classes attach to the
// window's controls here.
#include <QLabel>

#include "ui/celleditors.h"
#include "ui/mainwindow.h"
#include "ui/rangeslider.h"
#include "ui/rowmenu.h"
#include "ui/stopwatch.h"

namespace vorka {

void MainWindow::attachEditing()
{
    new CellEditors(*this);
    new RowMenu(*this);
    new Stopwatch(*this);
}

void MainWindow::clearRange()
{
    const QString zero = QStringLiteral("00:00:00,000");
    m_startTitle = 0;
    m_endTitle = 0;
    m_startTimeLabel->setText(zero);
    m_endTimeLabel->setText(zero);
    m_startPositionLabel->setText(QStringLiteral("Position"));
    m_endPositionLabel->setText(QStringLiteral("Position"));
    m_slider->setSelStart(0);
    m_slider->setSelLength(0);
    m_slider->setRange(0, 10);
    m_slider->setValue(0);
}

} // namespace vorka
