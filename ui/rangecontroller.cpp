/*
 * Keeps the selected range and the slider in step with the subtitle table. The slider's value is
 * the highlighted row: slider moves make the table follow and, for the user's own moves, emit
 * rowChosen. Keyboard steps in the table set the slider while m_tableLeads is up, so followSlider
 * stays out. Select Start and Select End take the slider's value, set the slider's band and fill
 * the labels. A drag or Shift+click over the table's numbers reaches selectRange through
 * RangeGesture.
 */
#include "ui/rangecontroller.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLabel>

#include "core/timecode.h"
#include "platform/messageboxes.h"
#include "ui/picturebutton.h"
#include "ui/rangegesture.h"
#include "ui/rangeslider.h"
#include "ui/rangestrip.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"

namespace vorka {

namespace {

// Shown in both time labels while there is no range.
const QString kZeroTime = QStringLiteral("00:00:00,000");
const QString kPositionPrefix = QStringLiteral("Position : ");

} // namespace

RangeController::RangeController(RangeStrip &strip, SubtitleTableView &table, const SubtitleModel &model,
                                 MessageBoxes &messages, QObject *parent)
    : QObject(parent),
      m_table(table),
      m_model(model),
      m_messages(messages),
      m_slider(strip.slider()),
      m_startPositionLabel(strip.startPositionLabel()),
      m_startTimeLabel(strip.startTimeLabel()),
      m_endPositionLabel(strip.endPositionLabel()),
      m_endTimeLabel(strip.endTimeLabel())
{
    setObjectName(QStringLiteral("RangeController"));
    connect(strip.selectStartButton(), &QAbstractButton::clicked, this, &RangeController::selectStart);
    connect(strip.selectEndButton(), &QAbstractButton::clicked, this, &RangeController::selectEnd);
    // changed fires on every value change, including the code's own, so it only moves the table.
    // Scrolled and released are the user's moves and also move the video.
    connect(m_slider, &RangeSlider::changed, this, [this] { followSlider(false); });
    connect(m_slider, &RangeSlider::scrolled, this, [this] { followSlider(true); });
    connect(m_slider, &RangeSlider::released, this, [this] { followSlider(true); });
    connect(&m_table, &SubtitleTableView::rowStepped, this, &RangeController::followTable);
    // The gesture is parented to this controller and lives as long as it does.
    connect(new RangeGesture(m_table, this), &RangeGesture::rangeChosen, this, &RangeController::selectRange);
}

int RangeController::highlightedRow() const
{
    return m_slider->value();
}

void RangeController::highlightRow(int row)
{
    m_slider->setValue(row);
}

void RangeController::followTable(int row)
{
    // Rows outside the document are ignored.
    if (!m_model.document().contains(row))
        return;
    // setValue emits changed, which reaches followSlider. The flag makes it return, because the
    // table is already on that row. rowChosen is emitted here instead, so the video follows.
    m_tableLeads = true;
    m_slider->setValue(row);
    m_tableLeads = false;
    emit rowChosen(row);
}

QString RangeController::timeLabel(int row) const
{
    const SubtitleDocument &document = m_model.document();
    if (!document.contains(row))
        return {};
    return QString::fromStdString(formatTimeCode(document.subtitle(row).start));
}

QString RangeController::positionLabel(int row) const
{
    // For example, row 12 gives "Position : 12".
    return kPositionPrefix + QString::number(row);
}

void RangeController::selectWholeList()
{
    // The count is checked first, so an empty list gets no beep.
    if (m_model.document().subtitleCount() > 0)
        ResetRange();
}

void RangeController::ResetRange()
{
    const int last = m_model.document().subtitleCount();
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

    // The order matters: the value sits at 1 when selectStart reads it, then at last for
    // selectEnd. For 40 subtitles this gives a band starting at 1 with length 39, and labels
    // "Position : 1" and "Position : 40".
    m_slider->setEnabled(true);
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

void RangeController::ShowRange()
{
    // Called only with a range selected; a range outside the list ends it where it is.
    const QString startTime = timeLabel(m_startTitle);
    if (startTime.isNull())
        return;
    m_startTimeLabel->setText(startTime);
    const QString endTime = timeLabel(m_endTitle);
    if (endTime.isNull())
        return;
    m_endTimeLabel->setText(endTime);
    // The position labels change only when both rows have times.
    m_startPositionLabel->setText(positionLabel(m_startTitle));
    m_endPositionLabel->setText(positionLabel(m_endTitle));
}

void RangeController::clearRange()
{
    m_startTitle = 0;
    m_endTitle = 0;
    m_startTimeLabel->setText(kZeroTime);
    m_endTimeLabel->setText(kZeroTime);
    m_startPositionLabel->setText(QStringLiteral("Position"));
    m_endPositionLabel->setText(QStringLiteral("Position"));
    // The disabled slider with range 0..10 paints as an empty groove without a thumb.
    m_slider->setSelStart(0);
    m_slider->setSelLength(0);
    m_slider->setRange(0, 10);
    m_slider->setValue(0);
    m_slider->setEnabled(false);
    emit rangeChanged();
}

void RangeController::resetAfterRowChange()
{
    if (m_model.document().isEmpty())
        clearRange();
    else
        ResetRange();
}

void RangeController::selectStart()
{
    if (m_model.document().isEmpty())
        return;
    // The slider's value becomes the start. The end drops to 0 until Select End, and the end label
    // shows only the prefix.
    const int row = m_slider->value();
    m_slider->setSelStart(row);
    m_slider->setSelLength(0);
    m_table.setCurrentRow(row);
    const QString time = timeLabel(row);
    if (!time.isNull())
        m_startTimeLabel->setText(time);
    m_endTimeLabel->setText(kZeroTime);
    m_startPositionLabel->setText(positionLabel(row));
    m_endPositionLabel->setText(kPositionPrefix);
    m_startTitle = row;
    m_endTitle = 0;
    emit rangeChanged();
}

void RangeController::selectEnd()
{
    if (m_model.document().isEmpty())
        return;
    // For example, with the start at 10 and the slider at 4, the start moves to 1 and the slider
    // returns to 4, giving a band of 1..4 with length 3.
    if (m_slider->value() < m_slider->selStart()) {
        // An end before the start: the range runs from the first subtitle to the chosen one.
        const int chosen = m_slider->value();
        m_slider->setValue(1);
        selectStart();
        m_slider->repaint();
        m_slider->setValue(chosen);
    }
    const int row = m_slider->value();
    // The length is 0 when the end equals the start.
    m_slider->setSelLength(row - m_slider->selStart());
    m_table.setCurrentRow(row);
    const QString time = timeLabel(row);
    if (!time.isNull())
        m_endTimeLabel->setText(time);
    m_endPositionLabel->setText(positionLabel(row));
    m_endTitle = row;
    emit rangeChanged();
}

void RangeController::selectRange(int first, int last)
{
    const SubtitleDocument &document = m_model.document();
    if (!document.contains(first) || !document.contains(last) || first > last)
        return;
    // The slider passing over first would scroll the table to it; the user chose rows in view.
    const int top = m_table.topRow();
    m_slider->setValue(first);
    selectStart();
    m_slider->setValue(last);
    selectEnd();
    m_table.setTopRow(top);
    // The rows stay selected in the table, as the drag showed them, for the row commands to take.
    m_table.selectionModel()->select(QItemSelection(m_model.indexOf(first), m_model.indexOf(last, Column::Text)),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    emit rangeSelected();
}

void RangeController::followSlider(bool moveVideo)
{
    if (m_model.document().isEmpty())
        return;
    const int row = m_slider->value();
    if (m_tableLeads)
        return;
    m_table.setCurrentRow(row);
    // The table scrolls only when the row is out of view.
    if (!m_table.rowIsVisible(row))
        m_table.setTopRow(row);
    if (moveVideo)
        emit rowChosen(row);
}

} // namespace vorka
