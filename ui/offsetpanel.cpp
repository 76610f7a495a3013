/*
 * Builds the offset panel on the window at fixed twip positions: the clock picture, its caption,
 * four offset line edits and the Clear button. Each edit is wrapped in an OffsetField with its
 * maximum and width. offset() hands the four wrappers to offsetOf, while clear() and takeReading()
 * only write the texts and leave the range checks to the OffsetField rules.
 */
#include "ui/offsetpanel.h"

#include <QLineEdit>

#include "ui/offsetfield.h"
#include "ui/placement.h"
#include "ui/svgicon.h"
#include "ui/twips.h"
#include "ui/windowfont.h"

namespace vorka {

namespace {

// The maximum length is the field's width of 2 or 3, so with the digit validator a typed value
// never holds more digits than the field shows.
QLineEdit *offsetEdit(QWidget &window, const char *name, const QString &text, int maxLength, QRect where)
{
    auto *field = place(new QLineEdit(text, &window), name, where);
    field->setMaxLength(maxLength);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(windowFont(9.75, true));
    return field;
}

} // namespace

OffsetPanel::OffsetPanel(QWidget &window) : QObject(&window)
{
    setObjectName(QStringLiteral("OffsetPanel"));
    auto *picture = place(new QLabel(&window), "Image1", twipsRect(240, 3720, 720, 720));
    picture->setPixmap(svgPixmap(QStringLiteral(":/icons/clock.svg"), picture->size(), window.devicePixelRatioF()));
    placeLabel(&window, "Label7", QStringLiteral("  H    :    M   :    S   :   mS"), twipsRect(1440, 3765, 2535, 255))
        ->setFont(windowFont(8.25, true));
    auto *hours = offsetEdit(window, "Text15", QStringLiteral("00"), 2, twipsRect(1440, 4125, 495, 315));
    auto *minutes = offsetEdit(window, "Text14", QStringLiteral("00"), 2, twipsRect(2040, 4125, 495, 315));
    auto *seconds = offsetEdit(window, "Text13", QStringLiteral("00"), 2, twipsRect(2640, 4125, 495, 315));
    auto *milliseconds = offsetEdit(window, "Text16", QStringLiteral("000"), 3, twipsRect(3240, 4125, 615, 315));
    m_clear = placePictureButton(&window, "Command10", QStringLiteral("Clear"), "clear", twipsRect(3960, 3840, 735, 645));
    connect(m_clear, &QAbstractButton::clicked, this, &OffsetPanel::clear);

    // The order is fixed: the accessors and offset() index 0 to 3 as hours, minutes, seconds and
    // milliseconds. The maximums 23, 59, 59 and 999 bound each field when it is left or read.
    m_fields = {new OffsetField(hours, 23, 2), new OffsetField(minutes, 59, 2), new OffsetField(seconds, 59, 2),
                new OffsetField(milliseconds, 999, 3)};
}

QLineEdit *OffsetPanel::hoursField() const
{
    return m_fields[0]->field();
}

QLineEdit *OffsetPanel::minutesField() const
{
    return m_fields[1]->field();
}

QLineEdit *OffsetPanel::secondsField() const
{
    return m_fields[2]->field();
}

QLineEdit *OffsetPanel::millisecondsField() const
{
    return m_fields[3]->field();
}

Milliseconds OffsetPanel::offset()
{
    return offsetOf(*m_fields[0], *m_fields[1], *m_fields[2], *m_fields[3]);
}

// The texts are already at each field's width, so no normalizing is needed afterwards.
void OffsetPanel::clear()
{
    hoursField()->setText(QStringLiteral("00"));
    minutesField()->setText(QStringLiteral("00"));
    secondsField()->setText(QStringLiteral("00"));
    millisecondsField()->setText(QStringLiteral("000"));
}

void OffsetPanel::takeReading(Milliseconds reading)
{
    // Cut from the end of the time code, so a reading of 100 hours and more still gives its
    // own hours; milliseconds first, hours last.
    const QString code = QString::fromStdString(formatTimeCode(reading));
    // For a 12-character code, the milliseconds are characters 9 to 11, the seconds 6 to 7, the
    // minutes 3 to 4 and the hours 0 to 1, with one separator between each. A 13-character code of
    // 100 hours or more gives left(3) for the hours.
    millisecondsField()->setText(code.right(3));
    secondsField()->setText(code.mid(code.size() - 6, 2));
    minutesField()->setText(code.mid(code.size() - 9, 2));
    hoursField()->setText(code.left(code.size() - 10));
}

} // namespace vorka
