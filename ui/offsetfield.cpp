#include "ui/offsetfield.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace vorka {

namespace {

// The value of a field's text: its digits as a whole number, 0 when it holds none. Anything
// else (the fields accept only digits, but a program may write them) counts as out of range.
int valueOf(const QString &text, int maximum)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    for (QChar c : trimmed)
        if (!c.isDigit())
            ok = false;
    return ok && value >= 0 && value <= maximum ? value : 0;
}

} // namespace

OffsetField::OffsetField(QLineEdit *field, int maximum, int width)
    : QObject(field), m_field(field), m_maximum(maximum), m_width(width)
{
    // Digits only: "/" and ":" and every other character are refused; Backspace, Delete and the
    // arrows edit the field as usual.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->installEventFilter(this);
}

int OffsetField::value() const
{
    return valueOf(m_field->text(), m_maximum);
}

void OffsetField::normalize()
{
    const QString text = QStringLiteral("%1").arg(value(), m_width, 10, QLatin1Char('0'));
    if (m_field->text() != text)
        m_field->setText(text);
}

bool OffsetField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusOut)
        normalize();
    return QObject::eventFilter(watched, event);
}

Milliseconds offsetOf(OffsetField &hours, OffsetField &minutes, OffsetField &seconds, OffsetField &milliseconds)
{
    hours.normalize();
    minutes.normalize();
    seconds.normalize();
    milliseconds.normalize();
    return Milliseconds{std::int64_t{hours.value()} * 3'600'000 + std::int64_t{minutes.value()} * 60'000 +
                        std::int64_t{seconds.value()} * 1000 + milliseconds.value()};
}

} // namespace vorka
