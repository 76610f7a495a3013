#pragma once

#include <QObject>
#include <QString>

#include "timing/subtitlerange.h"

class QLabel;

namespace vorka {

class MessageBoxes;
class RangeSlider;
class RangeStrip;
class SubtitleModel;
class SubtitleTableView;

// The selected range and the slider: StartTitle and EndTitle, "Select Start" and "Select End",
// the range labels, and the row under the slider, which the table highlights and follows.
// ResetRange makes the whole list the range; ShowRange refreshes the labels after times changed.
//
// The row under the slider is the one notion of "the current subtitle" the other panels share:
// highlightedRow() reads it, highlightRow() moves it (the table follows, the video stays).
// When the user moves the slider, rowChosen() asks for the video to follow as well.
class RangeController : public QObject {
    Q_OBJECT

public:
    RangeController(RangeStrip &strip, SubtitleTableView &table, const SubtitleModel &model, MessageBoxes &messages,
                    QObject *parent);

    int startTitle() const { return m_startTitle; }
    int endTitle() const { return m_endTitle; }
    SubtitleRange range() const { return {m_startTitle, m_endTitle}; }

    int highlightedRow() const;
    void highlightRow(int row);
    // The user moved the table's current row from the keyboard: the slider and the video follow,
    // as after a click on the subtitle's number; the table keeps its current column.
    void followTable(int row);

    void ResetRange();
    // Select all as the range from the keyboard: ResetRange without its beep on an empty list.
    void selectWholeList();
    void ShowRange();
    // No range and the strip back to its start-up state, for a list left without subtitles.
    void clearRange();
    // After subtitles came or went: the whole list is the range, or no range when none is left.
    void resetAfterRowChange();

    // The Click handlers of "Select Start" and "Select End".
    void selectStart();
    void selectEnd();
    // first..last as "Select Start" on first and "Select End" on last make it; the table keeps
    // the rows it shows and selects first..last. For a range chosen over the table's subtitle numbers.
    void selectRange(int first, int last);

signals:
    // startTitle() or endTitle() changed.
    void rangeChanged();
    // selectRange() chose a range.
    void rangeSelected();
    // The user moved the slider to row; the video is to go to that subtitle's start.
    void rowChosen(int row);

private:
    // The table follows the slider; the video too (rowChosen) for the user's own moves.
    void followSlider(bool moveVideo);
    // "HH:MM:SS,mmm" of a row's start as the range labels show it; null when it is not a time.
    QString timeLabel(int row) const;
    QString positionLabel(int row) const;

    SubtitleTableView &m_table;
    const SubtitleModel &m_model;
    MessageBoxes &m_messages;
    RangeSlider *m_slider;
    QLabel *m_startPositionLabel;
    QLabel *m_startTimeLabel;
    QLabel *m_endPositionLabel;
    QLabel *m_endTimeLabel;

    int m_startTitle = 0;
    int m_endTitle = 0;
    // Up while the slider follows the table; the table is already where the slider goes.
    bool m_tableLeads = false;
};

} // namespace vorka
