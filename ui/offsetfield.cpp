/*
 * Keeps one offset field to digits and rewrites its text within the field's maximum and width
 * through the core time-field functions, each time the field loses the focus or is read. offsetOf
 * brings all four fields into that form before adding them into one offset.
 */
#include "ui/offsetfield.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace vorka {


OffsetField::OffsetField(QLineEdit *field, int maximum, int width)
    : QObject(field), m_field(field), m_maximum(maximum), m_width(width)
{
    // Digits only: "/" and ":" and every other character are refused; Backspace, Delete and the
    // arrows edit the field as usual.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    // Watching the field's own events lets a FocusOut rewrite its text without the panel having to
    // ask.
    field->installEventFilter(this);
}

int OffsetField::value() const
{
    return parseTimeField(m_field->text().toStdString(), {m_maximum, m_width});
}

void OffsetField::normalize()
{
    const QString text = QString::fromStdString(formatTimeField(value(), {m_maximum, m_width}));
    // The text is set only when it differs, so a field that already reads right, such as "05",
    // keeps its undo history, which QLineEdit::setText clears.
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
    // offsetFromFields reads the texts, not value(), so each text must be rewritten first.
    hours.normalize();
    minutes.normalize();
    seconds.normalize();
    milliseconds.normalize();
    return offsetFromFields({hours.field()->text().toStdString(), minutes.field()->text().toStdString(),
                             seconds.field()->text().toStdString(), milliseconds.field()->text().toStdString()});
}

} // namespace vorka
