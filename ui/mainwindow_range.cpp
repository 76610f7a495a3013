// The selected range, the slider and the range labels.
#include <QLabel>

#include "core/timecode.h"
#include "platform/mediaplayer.h"
#include "platform/messageboxes.h"
#include "ui/mainwindow.h"
#include "ui/rangeslider.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"

namespace vorka {

namespace {

const QString kZeroTime = QStringLiteral("00:00:00,000");
const QString kPositionPrefix = QStringLiteral("Position : ");

} // namespace

QString MainWindow::timeLabel(int row) const
{
    const auto milliseconds = KonvG2Msec(m_model->document().cell(row, Column::Start));
    if (!milliseconds)
        return {};
    bool ok = false;
    const qlonglong value = QString::fromStdString(*milliseconds).toLongLong(&ok);
    if (!ok)
        return {};
    return QString::fromStdString(ConvertMillisecondsToTime(Milliseconds(value), true));
}

QString MainWindow::positionLabel(int row) const
{
    return kPositionPrefix + QString::fromStdString(m_model->document().cell(row, Column::Number));
}

void MainWindow::ResetRange()
{
    const int rows = m_model->document().rows();
    if (rows <= 0)
        return;
    const int last = rows - 1;
    const QString firstTime = rows >= 2 ? timeLabel(1) : QString();
    const QString lastTime = rows >= 2 ? timeLabel(last) : QString();
    if (firstTime.isNull() || lastTime.isNull()) {
        // No subtitle row, or a start that is not a time: nothing changes.
        m_messages.beep();
        return;
    }
    m_startTimeLabel->setText(firstTime);
    m_endTimeLabel->setText(lastTime);
    m_startPositionLabel->setText(positionLabel(1));
    m_endPositionLabel->setText(positionLabel(last));

    m_slider->setValue(1);
    m_slider->setMaximum(last);
    m_slider->setMinimum(1);
    m_slider->repaint();
    m_slider->setValue(1);
    selectStart();
    m_slider->repaint();
    m_slider->setValue(last);
    selectEnd();
    m_slider->repaint();
}

void MainWindow::ShowRange()
{
    if (m_model->document().rows() <= 0)
        return;
    // Called only with a range selected; a start that is not a time ends it where it is.
    const QString startTime = timeLabel(m_startTitle);
    if (startTime.isNull())
        return;
    m_startTimeLabel->setText(startTime);
    const QString endTime = timeLabel(m_endTitle);
    if (endTime.isNull())
        return;
    m_endTimeLabel->setText(endTime);
    m_startPositionLabel->setText(positionLabel(m_startTitle));
    m_endPositionLabel->setText(positionLabel(m_endTitle));
}

void MainWindow::selectStart()
{
    if (m_model->document().rows() < 2)
        return;
    const int row = m_slider->value();
    m_slider->setSelStart(row);
    m_slider->setSelLength(0);
    m_table->setCurrentRow(row);
    const QString time = timeLabel(row);
    if (!time.isNull())
        m_startTimeLabel->setText(time);
    m_endTimeLabel->setText(kZeroTime);
    m_startPositionLabel->setText(positionLabel(row));
    m_endPositionLabel->setText(kPositionPrefix);
    m_startTitle = row;
    m_endTitle = 0;
}

void MainWindow::selectEnd()
{
    if (m_model->document().rows() < 2)
        return;
    if (m_slider->value() < m_slider->selStart()) {
        // An end before the start: the range runs from the first subtitle to the chosen one.
        const int chosen = m_slider->value();
        m_slider->setValue(1);
        selectStart();
        m_slider->repaint();
        m_slider->setValue(chosen);
    }
    const int row = m_slider->value();
    m_slider->setSelLength(row - m_slider->selStart());
    m_table->setCurrentRow(row);
    const QString time = timeLabel(row);
    if (!time.isNull())
        m_endTimeLabel->setText(time);
    m_endPositionLabel->setText(positionLabel(row));
    m_endTitle = row;
}

void MainWindow::followSlider(bool moveVideo)
{
    if (m_model->document().rows() < 2)
        return;
    const int row = m_slider->value();
    m_table->setCurrentRow(row);
    if (!m_table->rowIsVisible(row))
        m_table->setTopRow(row);
    if (moveVideo)
        seekToRow(row);
}

void MainWindow::seekToRow(int row)
{
    const auto playerTime = KonvG2PTime(m_model->document().cell(row, Column::Start));
    if (!playerTime)
        return;
    m_seekTime = QString::fromStdString(*playerTime);
    m_player.setPosition(playerTimeMilliseconds(*playerTime));
}

} // namespace vorka
