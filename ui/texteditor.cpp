#include "ui/texteditor.h"

#include <algorithm>

#include <QScrollBar>
#include <QTextBlock>
#include <QtMath>

#include "ui/longlineedit.h"
#include "ui/placement.h"
#include "ui/twips.h"
#include "ui/windowfont.h"

namespace vorka {

TextEditor::TextEditor(QWidget &panel) : QObject(&panel)
{
    setObjectName(QStringLiteral("TextEditor"));
    m_field = place(new LongLineEdit(&panel), "Text12", twipsRect(5280, 2520, 1575, 525));
    QPalette yellow;
    yellow.setColor(QPalette::Window, Qt::yellow);
    yellow.setColor(QPalette::Base, Qt::yellow);
    m_field->setPalette(yellow);
    m_field->setFont(windowFont(9.75));
    // Tab leaves the editor (and writes the edit back) rather than typing a tab into a subtitle.
    m_field->setTabChangesFocus(true);
    m_field->hide();
    connect(m_field, &QPlainTextEdit::textChanged, this, &TextEditor::fitLines);
}

QPlainTextEdit *TextEditor::field() const
{
    return m_field;
}

void TextEditor::insertLineBreak()
{
    m_field->insertLineBreak();
}

bool TextEditor::isOpen() const
{
    return m_field->isVisible();
}

void TextEditor::open(const QRect &cell, const std::string &text)
{
    layOver(cell);
    // The editor reads CR LF as one line break.
    m_field->setText(QString::fromStdString(text));
    m_field->moveCursor(QTextCursor::End);
}

void TextEditor::openTyped(const QRect &cell, const QString &typed)
{
    layOver(cell);
    m_field->setText(typed);
    m_field->moveCursor(QTextCursor::End);
}

void TextEditor::layOver(const QRect &cell)
{
    // In twips: one-line rows (260) give 345, two-line rows (440) give 720, so the editor covers
    // part of the row below and a second line has room.
    const double cellWidth = cell.width() * kTwipsPerPixel;
    const double cellHeight = cell.height() * kTwipsPerPixel;
    const double width = cellWidth > 4000 ? cellWidth - 220 : cellWidth + 30;
    const double height = cellHeight > 280 ? (cellHeight + 40) * 1.5 : (cellHeight - 30) * 1.5;
    m_laidHeight = qRound(height / kTwipsPerPixel);
    m_field->setGeometry(cell.left() - twips(30), cell.top() - twips(30), qRound(width / kTwipsPerPixel), m_laidHeight);
    fitLines();
    m_field->show();
    m_field->raise();
    m_field->setFocus(Qt::OtherFocusReason);
}

void TextEditor::fitLines()
{
    if (m_laidHeight == 0)
        return;
    // The lines as laid out, a wrapped paragraph counting each of its lines and a paragraph not
    // laid out yet one line's height.
    int lines = 0;
    qreal linesHeight = 0;
    QTextBlock block = m_field->document()->firstBlock();
    for (; block.isValid() && lines < kLinesShown; block = block.next()) {
        const int inBlock = std::min(std::max(1, block.lineCount()), kLinesShown - lines);
        const QTextLayout *layout = block.layout();
        linesHeight += layout && layout->lineCount() >= inBlock ? layout->lineAt(inBlock - 1).rect().bottom()
                                                                : inBlock * m_field->fontMetrics().lineSpacing();
        lines += inBlock;
    }
    // The frame and the document's margin above and below, and the pixel QPlainTextEdit keeps
    // free under the last line before it calls for its scroll bar.
    const int margins = 2 * (m_field->frameWidth() + qCeil(m_field->document()->documentMargin())) + 1;
    const int needed = qCeil(linesHeight) + margins;
    const QWidget *panel = m_field->parentWidget();
    const int room = std::max(m_laidHeight, panel->height() - m_field->y());
    // One line fits the height it was laid over with.
    const int height = lines <= 1 ? m_laidHeight : std::clamp(needed, m_laidHeight, room);
    if (height == m_field->height())
        return;
    m_field->resize(m_field->width(), height);
    // The editor rounds its lines' heights its own way: a pixel or two more where it still calls
    // for its scroll bar over lines that all fit.
    const bool allLines = !block.isValid();
    for (int k = 0; allLines && k < 8 && m_field->verticalScrollBar()->maximum() > 0 && m_field->height() < room; ++k)
        m_field->resize(m_field->width(), m_field->height() + 1);
    m_field->ensureCursorVisible();
}

void TextEditor::close()
{
    m_field->hide();
}

void TextEditor::clear()
{
    m_field->hide();
    m_field->clear();
}

std::string TextEditor::text() const
{
    QString joined = m_field->text();
    joined.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return joined.toStdString();
}

std::size_t TextEditor::caretOffset() const
{
    QString before = m_field->text().left(m_field->caretPosition());
    before.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return static_cast<std::size_t>(before.toUtf8().size());
}

} // namespace vorka
