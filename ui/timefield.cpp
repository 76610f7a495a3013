/*
 * Keeps a complete time code on show and edits it in place: keyPressEvent sends each key to
 * typeDigit, typeSeparator, step or zeroDigit, and every change ends in display. display records
 * the text in m_shown, the last text the field set itself. textChangedBehind compares edits from
 * outside the keys with m_shown and either reads them as a time or puts m_shown back. partAt and
 * partStart locate the four parts from the first colon, because the hours may be two or more
 * digits wide.
 */
#include "ui/timefield.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace vorka {

namespace {

// The starting text, and the base that typing restarts from when the whole text is selected.
const QString kZero = QStringLiteral("00:00:00,000");

// What one step of Up or Down adds in each part.
constexpr std::int64_t kPartUnits[] = {3'600'000, 60'000, 1000, 1};

QString written(Milliseconds time)
{
    return QString::fromStdString(formatTimeCode(time));
}

} // namespace

TimeField::TimeField(QWidget *parent) : QLineEdit(parent)
{
    display(kZero, 0);
    // Edits that do not come through our keys: the context menu's paste, a drop.
    connect(this, &QLineEdit::textEdited, this, &TimeField::textChangedBehind);
}

Milliseconds TimeField::time() const
{
    // Unreadable text counts as zero; text that only overflows counts as the largest time.
    const auto read = parseTimeCode(text().toStdString());
    if (read)
        return *read;
    return read.error() == TimeError::Overflow ? Milliseconds::max() : Milliseconds{0};
}

void TimeField::setTime(Milliseconds time)
{
    display(written(std::max(time, Milliseconds{0})), 0);
}

bool TimeField::setTimeCode(const QString &text)
{
    const auto read = parseTimeCode(text.toStdString());
    // An overflowing time is still taken and shown as the largest time; any other read error
    // returns before anything is shown.
    if (!read && read.error() != TimeError::Overflow)
        return false;
    setTime(read ? *read : Milliseconds::max());
    return true;
}

void TimeField::selectTime()
{
    // A negative length selects backwards from the end, so the caret ends at 0.
    setSelection(text().size(), -text().size());
}

void TimeField::normalize()
{
    const int caret = cursorPosition();
    const int part = partAt(caret);
    // The caret's offset inside its part is kept, because rewriting can change the hours' width
    // and so every part's start.
    const int offset = caret - partStart(part);
    display(written(time()), 0);
    setCursorPosition(std::min(partStart(part) + offset, int(text().size())));
}

int TimeField::partAt(int position) const
{
    // With "00:00:13,500" the colon is at 2, so positions 0..2 are hours, 3..5 minutes, 6..8
    // seconds and 9 on milliseconds; a caret just before a separator belongs to the part on its
    // left.
    const int hours = int(text().indexOf(QLatin1Char(':')));
    if (position <= hours)
        return 0;
    if (position <= hours + 3)
        return 1;
    return position <= hours + 6 ? 2 : 3;
}

int TimeField::partStart(int part) const
{
    const int hours = int(text().indexOf(QLatin1Char(':')));
    // For two-digit hours this gives 0, 3, 6 and 9.
    return part == 0 ? 0 : hours + 1 + 3 * (part - 1);
}

bool TimeField::wholeSelected() const
{
    return hasSelectedText() && selectedText().size() == text().size();
}

void TimeField::display(const QString &text, int caret)
{
    // m_shown is set first, so textChangedBehind recognises this text as the field's own.
    m_shown = text;
    if (this->text() != text)
        setText(text);
    setCursorPosition(std::clamp(caret, 0, int(text.size())));
}

void TimeField::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        setTimeCode(QApplication::clipboard()->text().trimmed());
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        copy();
        return;
    }
    // Shift and the keypad flag are ignored so keypad digits and Shift-selection still come here;
    // Ctrl or Alt combinations go to QLineEdit unchanged.
    const auto modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::NoModifier) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        step(1);
        return;
    case Qt::Key_Down:
        step(-1);
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        // Each digit in the selection becomes zero in m_shown, and the separators stay; the caret
        // goes to the selection's start.
        if (hasSelectedText()) {
            const int from = selectionStart();
            const int to = from + int(selectedText().size());
            for (int at = from; at < to; ++at)
                zeroDigit(at);
            display(m_shown, from);
            return;
        }
        const bool back = event->key() == Qt::Key_Backspace;
        // Backspace targets the digit before the caret, Delete the one at it; a separator there is
        // skipped one further, so Backspace at 3 in "01:23:..." zeroes the "1".
        int at = cursorPosition() - (back ? 1 : 0);
        if (at >= 0 && at < text().size() && !text().at(at).isDigit())
            at += back ? -1 : 1;
        if (at < 0 || at >= text().size())
            return;
        zeroDigit(at);
        display(m_shown, back ? at : at + 1);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The text is rewritten before committed is emitted, so the time reported matches the text
        // shown; QLineEdit then handles Enter itself.
        normalize();
        emit committed(time());
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isDigit()) {
        typeDigit(typed.at(0));
        return;
    }
    if (typed == QLatin1String(":") || typed == QLatin1String(",") || typed == QLatin1String(".")) {
        typeSeparator(typed.at(0));
        return;
    }
    // Any other character has no place in a time; the keys that move the caret do.
    if (typed.isEmpty() || !typed.at(0).isPrint())
        QLineEdit::keyPressEvent(event);
}

void TimeField::typeDigit(QChar digit)
{
    // A partial selection is typed over from its start; a digit at the text's end is dropped.
    int at = cursorPosition();
    if (wholeSelected()) {
        display(kZero, 0);
        at = 0;
    } else if (hasSelectedText()) {
        at = selectionStart();
    }
    if (at < text().size() && !text().at(at).isDigit())
        ++at;
    if (at >= text().size())
        return;
    QString next = text();
    next[at] = digit;
    ++at;
    // Past a part's last digit the caret goes on to the next part's first.
    if (at < next.size() && !next.at(at).isDigit())
        ++at;
    display(next, at);
}

void TimeField::typeSeparator(QChar separator)
{
    if (wholeSelected())
        display(kZero, 0);
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    const int part = partAt(caret);
    const int start = partStart(part);
    const bool toMilliseconds = separator != QLatin1Char(':');
    // Milliseconds typed past their first digit take no separator, and no colon follows the
    // seconds.
    if ((part == 3 && caret > start) || (part >= 2 && !toMilliseconds)) {
        display(m_shown, caret);
        return;
    }
    QString next = text();
    if (toMilliseconds) {
        // The milliseconds are typed afresh after their comma: ",5" is half a second.
        const int milliseconds = int(next.size()) - 3;
        next.replace(milliseconds, 3, QStringLiteral("000"));
    }
    if (caret > start && part < 3) {
        // The digits typed into the part so far are its value: "1:" is one hour.
        const QString digits = next.mid(start, caret - start);
        // The hours may shrink back to two digits: "1" typed into "100:" gives "01:".
        const int width = part == 0 ? int(next.indexOf(QLatin1Char(':'))) : 2;
        const int shownWidth = part == 0 ? std::max(2, int(digits.size())) : 2;
        next.replace(start, width, digits.rightJustified(shownWidth, QLatin1Char('0')));
    } else if (!toMilliseconds) {
        // At a part's start a colon was already stepped over.
        display(m_shown, caret);
        return;
    }
    // The caret is placed after display, because partStart must read the rewritten text.
    display(next, 0);
    setCursorPosition(partStart(toMilliseconds ? 3 : part + 1));
}

void TimeField::step(int direction)
{
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    const int part = partAt(caret);
    const int offset = caret - partStart(part);
    // time() folds parts that are past their range first. Up in the minutes of 00:59:30,000 gives
    // 01:00:30,000, and the result is held to 0..kMaxCount.
    const std::int64_t moved = time().count() + direction * kPartUnits[part];
    display(written(Milliseconds::clamped(std::clamp<std::int64_t>(moved, 0, Milliseconds::kMaxCount))), 0);
    setCursorPosition(std::min(partStart(part) + offset, int(text().size())));
}

void TimeField::zeroDigit(int position)
{
    // Only digits change, and only in m_shown; the caller shows the result through display.
    if (position >= 0 && position < m_shown.size() && m_shown.at(position).isDigit())
        m_shown[position] = QLatin1Char('0');
}

void TimeField::textChangedBehind(const QString &text)
{
    // Text the field set itself is ignored; anything else is read again, or undone with the caret
    // left where it is.
    if (text == m_shown)
        return;
    if (!setTimeCode(text.trimmed()))
        display(m_shown, cursorPosition());
}

} // namespace vorka
