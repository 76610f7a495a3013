#pragma once

#include <QLineEdit>

#include "core/timecode.h"

namespace vorka {

// One time typed as HH:MM:SS,mmm. The field always shows a whole time code (hours grow to three
// digits from 100 hours on) and is edited over it:
//
// - digits overwrite the digit at the caret, left to right, stepping over the colons and the
//   comma; with the whole text selected the typing starts again from 00:00:00,000, so 000013500
//   gives 00:00:13,500;
// - a colon ends the hours or the minutes typed so far ("1:" is 01:), a comma or a dot goes to the
//   milliseconds, so 0:0:13.5 typed gives 00:00:13,500 too;
// - a whole time pasted (or left by any other edit) is read by the one time code reader, with a
//   comma or a dot; what it cannot read leaves the field as it was;
// - Up and Down add or take one of the part under the caret, carrying into the next part, never
//   below zero nor above the largest time there is;
// - Backspace and Delete put a zero in the digit before or after the caret;
// - Enter writes the time out as the time code writer does and reports it (committed).
//
// A value typed past its part's range (minutes 75) counts as what it adds up to (01:15:...).
class TimeField : public QLineEdit {
    Q_OBJECT

public:
    explicit TimeField(QWidget *parent = nullptr);

    // The time the field holds now; above the largest time there is, that one.
    Milliseconds time() const;
    // Shows time (a negative one as zero) with the caret at the start, nothing selected.
    void setTime(Milliseconds time);
    // Reads a time code as a paste does; false, and nothing changes, when it is none.
    bool setTimeCode(const QString &text);
    // Selects the whole time with the caret at its start: the next digit starts it again.
    void selectTime();
    // The text written through the time code writer, the caret kept in its part.
    void normalize();

signals:
    // Enter, with the time the field then holds.
    void committed(vorka::Milliseconds time);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The part a caret position stands in: 0 hours, 1 minutes, 2 seconds, 3 milliseconds.
    int partAt(int position) const;
    // Where a part's digits start in the text.
    int partStart(int part) const;
    bool wholeSelected() const;
    void typeDigit(QChar digit);
    void typeSeparator(QChar separator);
    void step(int direction);
    void zeroDigit(int position);
    // The text changed by something other than our keys (a paste from the context menu, an
    // undo): read it again, or go back to the last time.
    void textChangedBehind(const QString &text);
    void display(const QString &text, int caret);

    QString m_shown;
};

} // namespace vorka
