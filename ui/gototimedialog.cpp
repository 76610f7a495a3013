#include "ui/gototimedialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/offsetfield.h"

namespace vorka {

GoToTimeDialog::GoToTimeDialog(Milliseconds start, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGoToTime"));
    setWindowTitle(QStringLiteral("Go to time"));
    auto *row = new QHBoxLayout;
    const std::int64_t ms = std::clamp<std::int64_t>(start.count(), 0, 24LL * 3600 * 1000 - 1);
    const std::array<int, 4> values{static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60),
                                    static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
    const char *names[] = {"goHours", "goMinutes", "goSeconds", "goMilliseconds"};
    const char *separators[] = {":", ":", ",", ""};
    for (std::size_t k = 0; k < m_fields.size(); ++k) {
        const TimeFieldRule rule = kOffsetFields[k];
        auto *field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(names[k]));
        field->setMaxLength(rule.width);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (rule.width + 2) + 8);
        field->setText(QString::fromStdString(formatTimeField(values[k], rule)));
        m_fields[k] = new OffsetField(field, rule.maximum, rule.width);
        row->addWidget(field);
        if (*separators[k])
            row->addWidget(new QLabel(QString::fromLatin1(separators[k]), this));
    }
    row->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Hours : minutes : seconds , milliseconds"), this));
    layout->addLayout(row);
    layout->addWidget(buttons);
    m_fields[0]->field()->setFocus();
    m_fields[0]->field()->selectAll();
}

Milliseconds GoToTimeDialog::time() const
{
    return offsetOf(*m_fields[0], *m_fields[1], *m_fields[2], *m_fields[3]);
}

} // namespace vorka
