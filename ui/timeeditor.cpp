#include "ui/timeeditor.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "core/timecode.h"
#include "ui/placement.h"
#include "ui/twips.h"

namespace vorka {

namespace {

struct FieldRule {
    const char *name;
    int largest;
    int digits;
};

// Hours go up to the last hour a subtitle time can reach; they take a third digit from 100 on.
constexpr std::array<FieldRule, 4> kFields{{{"TxH", 596, 2}, {"TxM", 59, 2}, {"TxS", 59, 2}, {"TxMs", 999, 3}}};
constexpr int kHourDigitsMax = 3;

// The value of a field's text as its picture writes it; out of range counts as 0. Read as the
// offset fields are read.
QString pictureOf(const QString &text, const FieldRule &rule)
{
    const TimeFieldRule field{rule.largest, rule.digits};
    return QString::fromStdString(formatTimeField(parseTimeField(text.toStdString(), field), field));
}

} // namespace

TimeEditor::TimeEditor(QWidget &panel) : QObject(&panel)
{
    setObjectName(QStringLiteral("TimeEditor"));
    QPalette yellow;
    yellow.setColor(QPalette::Window, Qt::yellow);
    yellow.setColor(QPalette::Base, Qt::yellow);
    m_strip = place(new QWidget(&panel), "Picture1", twipsRect(1320, 1320, 1815, 255));
    m_strip->setAutoFillBackground(true);
    m_strip->setPalette(yellow);
    m_separators = placeLabel(m_strip, "Label13", QStringLiteral("     :     :     ,"), twipsRect(15, 0, 1440, 255));
    const int lefts[] = {0, 270, 540, 810};
    const int widths[] = {240, 240, 240, 350};
    for (std::size_t k = 0; k < kFields.size(); ++k) {
        auto *field = place(new QLineEdit(kFields[k].digits == 3 ? QStringLiteral("000") : QStringLiteral("00"), m_strip),
                            kFields[k].name, twipsRect(lefts[k], 0, widths[k], 285));
        field->setMaxLength(k == 0 ? kHourDigitsMax : kFields[k].digits);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setPalette(yellow);
        m_fields[k] = field;
    }
    m_strip->hide();

    // The strip takes the focus when it opens, never from a click between its fields.
    m_strip->setFocusPolicy(Qt::TabFocus);
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (QLineEdit *field : m_fields) {
        field->setValidator(digits);
        // The strip's yellow shows through, and with it Label13's colons and comma between the fields.
        QPalette clear = field->palette();
        clear.setColor(QPalette::Base, Qt::transparent);
        field->setPalette(clear);
    }
    m_separators->installEventFilter(this);
    for (std::size_t k = 0; k < m_fields.size(); ++k) {
        QLineEdit *field = m_fields[k];
        field->installEventFilter(this);
        const int next = static_cast<int>(k) + 1;
        const int width = kFields[k].digits;
        connect(field, &QLineEdit::textEdited, this, [this, field, next, width](const QString &text) {
            if (next < static_cast<int>(m_fields.size()) && text.size() >= width && field->cursorPosition() == text.size())
                enterField(next);
        });
    }
}

int TimeEditor::indexOf(const QObject *widget) const
{
    const auto found = std::find(m_fields.begin(), m_fields.end(), widget);
    return found == m_fields.end() ? -1 : static_cast<int>(found - m_fields.begin());
}

void TimeEditor::enterField(int index)
{
    QLineEdit *field = m_fields[static_cast<std::size_t>(index)];
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
}

bool TimeEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (const int index = indexOf(watched); index >= 0) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const auto *field = m_fields[static_cast<std::size_t>(index)];
        if (key->modifiers() != Qt::NoModifier || field->hasSelectedText())
            return false;
        const bool atEnd = field->cursorPosition() == field->text().size();
        if (key->key() == Qt::Key_Right && atEnd && index + 1 < static_cast<int>(m_fields.size())) {
            enterField(index + 1);
            return true;
        }
        if (key->key() == Qt::Key_Left && field->cursorPosition() == 0 && index > 0) {
            enterField(index - 1);
            return true;
        }
        return false;
    }
    if (watched != m_separators || event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    // The caption's blanks put its colons and comma between the fields only in the font it was
    // made for; each separator is drawn in the middle of its gap instead.
    QPainter painter(m_separators);
    painter.setFont(m_separators->font());
    painter.setPen(m_separators->palette().color(QPalette::WindowText));
    const QString separators = m_separators->text().simplified().remove(QLatin1Char(' '));
    for (int k = 0; k < separators.size() && k + 1 < static_cast<int>(m_fields.size()); ++k) {
        const QRect left = m_fields[static_cast<std::size_t>(k)]->geometry();
        const QRect right = m_fields[static_cast<std::size_t>(k) + 1]->geometry();
        const int middle = (left.right() + 1 + right.left()) / 2 - m_separators->x();
        const QRect place(middle - 4, 0, 8, m_separators->height());
        painter.drawText(place, Qt::AlignCenter, separators.mid(k, 1));
    }
    return true;
}

bool TimeEditor::isOpen() const
{
    return m_strip->isVisible();
}

bool TimeEditor::isField(const QWidget *widget) const
{
    return widget && std::find(m_fields.begin(), m_fields.end(), widget) != m_fields.end();
}

void TimeEditor::open(const QRect &cell, const QString &timeCode)
{
    // Sizes in twips: the strip overlaps the cell's grid lines by 30 twips on each side, and a
    // very wide cell keeps clear of the scroll bar.
    const double cellWidth = cell.width() * kTwipsPerPixel;
    const double width = cellWidth > 4000 ? cellWidth - 220 : cellWidth + 30;
    const double height = cell.height() * kTwipsPerPixel + 30;
    m_strip->setGeometry(cell.left() - twips(30), cell.top() - twips(30), qRound(width / kTwipsPerPixel),
                         qRound(height / kTwipsPerPixel));
    m_strip->show();
    m_strip->raise();
    m_strip->setFocus(Qt::OtherFocusReason);

    // Split at the separators: the hours have two or three digits.
    const QString hours = timeCode.section(QLatin1Char(':'), 0, 0);
    const QString minutes = timeCode.section(QLatin1Char(':'), 1, 1);
    const QString seconds = timeCode.section(QLatin1Char(':'), 2).section(QLatin1Char(','), 0, 0);
    const QString millis = timeCode.section(QLatin1Char(','), 1);
    const QString parts[] = {hours, minutes, seconds, millis};
    for (std::size_t k = 0; k < m_fields.size(); ++k)
        m_fields[k]->setText(parts[k]); // not the user's typing: setText leaves a field unmodified
}

void TimeEditor::close()
{
    m_strip->hide();
}

void TimeEditor::checkField(QLineEdit *field)
{
    for (std::size_t k = 0; k < m_fields.size(); ++k) {
        // A field the user did not type in keeps the cell's own value, whatever its range.
        if (m_fields[k] == field && field->isModified()) {
            const QString checked = pictureOf(field->text(), kFields[k]);
            if (checked != field->text())
                field->setText(checked);
        }
    }
}

QString TimeEditor::timeCode() const
{
    QString code;
    for (std::size_t k = 0; k < m_fields.size(); ++k) {
        if (k > 0)
            code += QLatin1Char(k == 3 ? ',' : ':');
        const QLineEdit *field = m_fields[k];
        code += field->isModified() ? pictureOf(field->text(), kFields[k]) : field->text();
    }
    return code;
}

} // namespace vorka
