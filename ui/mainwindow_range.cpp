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

// This is shown as the end time while a range has its start but no end yet.
const QString kZeroTime = QStringLiteral("00:00:00,000");
const QString kPositionPrefix = QStringLiteral("Position : ");

} // namespace

// Returns the start time of the row as a time code, or a null string when the document has no such
// row. Callers test isNull() so that the label keeps its old text.
QString MainWindow::timeLabel(int row) const
{
    const SubtitleDocument &document = m_model->document();
    if (!document.contains(row))
        return {};
    return QString::fromStdString(ConvertMillisecondsToTime(document.subtitle(row).start, true));
}

// Rows count from 1, so row 5 reads "Position : 5".
QString MainWindow::positionLabel(int row) const
{
    return kPositionPrefix + QString::number(row);
}

void MainWindow::ResetRange()
{
    // The count is also the last row, since rows run from 1 to the count: 40 subtitles give the
    // range 1 to 40.
    const int last = m_model->document().subtitleCount();
    if (last == 0) {
        // No subtitle: nothing changes.
        m_messages.beep();
        return;
    }
    const QString firstTime = timeLabel(1);
    const QString lastTime = timeLabel(last);
    m_startTimeLabel->setText(firstTime);
    m_endTimeLabel->setText(lastTime);
    m_startPositionLabel->setText(positionLabel(1));
    m_endPositionLabel->setText(positionLabel(last));

    // selectStart and selectEnd read the slider's value, so the slider is moved to each end before
    // the matching call. The start is selected first because selectEnd measures its length from
    // it.
    m_slider->setValue(1);
    m_slider->setMaximum(last);
    m_slider->setMinimum(1);
    m_slider->repaint();
    m_slider->setValue(1);
    selectStart();
    m_slider->repaint();
    // With 40 subtitles this leaves selStart at 1, selLength at 39, m_startTitle at 1 and
    // m_endTitle at 40.
    m_slider->setValue(last);
    selectEnd();
    m_slider->repaint();
}

void MainWindow::ShowRange()
{
    // Called only with a range selected; a range outside the list ends it where it is.
    const QString startTime = timeLabel(m_startTitle);
    // A start outside the document leaves all four labels as they were. An end outside it updates
    // only the start time.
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

// Starts a new range at the slider's row with a selection length of 0. The end labels fall back to
// the zero time and the bare prefix, and m_endTitle is set to 0 to mark that no end is chosen yet.
void MainWindow::selectStart()
{
    if (m_model->document().isEmpty())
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
    if (m_model->document().isEmpty())
        return;
    // With the start at 10 and the slider at 4, the start moves to row 1 and the slider goes back
    // to 4, so the range becomes 1 to 4 with a length of 3.
    if (m_slider->value() < m_slider->selStart()) {
        // An end before the start: the range runs from the first subtitle to the chosen one.
        const int chosen = m_slider->value();
        m_slider->setValue(1);
        selectStart();
        m_slider->repaint();
        m_slider->setValue(chosen);
    }
    const int row = m_slider->value();
    // The length counts from the start row: rows 10 to 15 give a length of 5.
    m_slider->setSelLength(row - m_slider->selStart());
    m_table->setCurrentRow(row);
    const QString time = timeLabel(row);
    if (!time.isNull())
        m_endTimeLabel->setText(time);
    m_endPositionLabel->setText(positionLabel(row));
    m_endTitle = row;
}

// Puts the table's current row on the slider's row, scrolls that row to the top only when it is
// out of view, and moves the player there when moveVideo is set.
void MainWindow::followSlider(bool moveVideo)
{
    if (m_model->document().isEmpty())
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
    const SubtitleDocument &document = m_model->document();
    // For a row the document does not have, both m_seekTime and the player position stay
    // unchanged.
    if (!document.contains(row))
        return;
    const Milliseconds start = document.subtitle(row).start;
    // m_seekTime keeps the time being sought as text in the player's format.
    m_seekTime = QString::fromStdString(formatPlayerTime(start.count()));
    m_player.setPosition(start);
}

} // namespace vorka
