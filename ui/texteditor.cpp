#include "ui/texteditor.h"

#include <QPlainTextEdit>

#include "ui/twips.h"

namespace vorka {

TextEditor::TextEditor(QWidget &panel) : QObject(&panel)
{
    setObjectName(QStringLiteral("TextEditor"));
    m_field = panel.findChild<QPlainTextEdit *>(QStringLiteral("Text12"));
    if (!m_field)
        qWarning("TextEditor: the panel has no Text12");
}

bool TextEditor::isOpen() const
{
    return m_field && m_field->isVisible();
}

void TextEditor::open(const QRect &cell, const std::string &text)
{
    if (!m_field)
        return;
    // In twips: one-line rows (260) give 345, two-line rows (440) give 720, so the editor covers
    // part of the row below and a second line has room.
    const double cellWidth = cell.width() * kTwipsPerPixel;
    const double cellHeight = cell.height() * kTwipsPerPixel;
    const double width = cellWidth > 4000 ? cellWidth - 220 : cellWidth + 30;
    const double height = cellHeight > 280 ? (cellHeight + 40) * 1.5 : (cellHeight - 30) * 1.5;
    m_field->setGeometry(cell.left() - twips(30), cell.top() - twips(30), qRound(width / kTwipsPerPixel),
                         qRound(height / kTwipsPerPixel));
    m_field->show();
    m_field->raise();
    m_field->setFocus(Qt::OtherFocusReason);

    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_field->setPlainText(shown);
    m_field->moveCursor(QTextCursor::End);
}

void TextEditor::close()
{
    if (m_field)
        m_field->hide();
}

void TextEditor::clear()
{
    if (!m_field)
        return;
    m_field->hide();
    m_field->clear();
}

std::string TextEditor::text() const
{
    if (!m_field)
        return {};
    QString joined = m_field->toPlainText();
    joined.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return joined.toStdString();
}

} // namespace vorka
