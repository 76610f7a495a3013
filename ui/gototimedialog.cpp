/*
 * Builds the Go to time dialog around one TimeField set to the start time. OK and Cancel accept or
 * reject it, and time() reads the field afterwards.
 */
#include "ui/gototimedialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/timefield.h"

namespace vorka {

GoToTimeDialog::GoToTimeDialog(Milliseconds start, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGoToTime"));
    setWindowTitle(QStringLiteral("Go to time"));
    m_field = new TimeField(this);
    m_field->setObjectName(QStringLiteral("goTime"));
    m_field->setTime(start);
    // The width fits the widest time text, three hour digits included, plus 16 pixels of margin.
    m_field->setFixedWidth(m_field->fontMetrics().horizontalAdvance(QStringLiteral("000:00:00,000")) + 16);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Hours : minutes : seconds , milliseconds"), this));
    layout->addWidget(m_field);
    layout->addWidget(buttons);
    // With the field focused and its time selected, typing replaces the whole time at once.
    m_field->setFocus();
    m_field->selectTime();
}

Milliseconds GoToTimeDialog::time() const
{
    return m_field->time();
}

} // namespace vorka
