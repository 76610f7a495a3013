#include "ui/longlineedit.h"

#include <vector>

#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextBlock>

namespace vorka {

namespace {

// The user state of a paragraph whose line the next paragraph continues.
constexpr int kContinued = 1;

bool continued(const QTextBlock &block)
{
    return block.isValid() && block.userState() == kContinued;
}

bool isLineBreak(QChar c)
{
    // What Qt itself would turn into a paragraph break when inserting text.
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

// Where the piece that starts at from ends, within a line that ends at end: after a space near
// the longest length when there is one, never between the halves of a surrogate pair.
qsizetype pieceEnd(const QString &text, qsizetype from, qsizetype end)
{
    qsizetype cut = from + LongLineEdit::kPieceLength;
    if (cut >= end)
        return end;
    for (qsizetype k = cut; k > cut - 100; --k) {
        if (text.at(k - 1) == QLatin1Char(' '))
            return k;
    }
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return cut;
}

} // namespace

LongLineEdit::LongLineEdit(QWidget *parent) : QPlainTextEdit(parent) {}

void LongLineEdit::setText(const QString &text)
{
    // The pieces go in as the paragraphs of one text, inserted at once: inserted one by one they
    // took longer than all the rest of opening a 10 MB line.
    QString pieces;
    pieces.reserve(text.size() + text.size() / kPieceLength + 1);
    std::vector<int> continuedBlocks;
    int block = 0;
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype lineStart = 0;
    while (true) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && !isLineBreak(data[lineEnd]))
            ++lineEnd;
        for (qsizetype from = lineStart; from < lineEnd;) {
            const qsizetype to = pieceEnd(text, from, lineEnd);
            pieces.append(data + from, to - from);
            if (to < lineEnd) {
                pieces += QLatin1Char('\n');
                continuedBlocks.push_back(block++);
            }
            from = to;
        }
        if (lineEnd == size)
            break;
        // CR LF is one break, as Qt reads it.
        lineStart = lineEnd + 1;
        if (data[lineEnd] == QLatin1Char('\r') && lineStart < size && data[lineStart] == QLatin1Char('\n'))
            ++lineStart;
        pieces += QLatin1Char('\n');
        ++block;
    }
    m_inPieces = !continuedBlocks.empty();
    QTextDocument *document = this->document();
    document->setUndoRedoEnabled(false);
    {
        // The document's own signals send its highlighters (the spelling underlines) through every
        // paragraph of what came in, a quarter of the time of opening a 10 MB line, and none of
        // them marks anything in a text of this size; the editor's layout is told without them.
        constexpr qsizetype kUnmarkedSize = 100000;
        const QSignalBlocker quiet(text.size() > kUnmarkedSize ? document : nullptr);
        setPlainText(pieces);
    }
    for (const int number : continuedBlocks)
        document->findBlockByNumber(number).setUserState(kContinued);
    // Turning undo back on also empties it: the editor's undo starts from the text shown.
    document->setUndoRedoEnabled(!m_inPieces);
}

QString LongLineEdit::text() const
{
    const QTextDocument *document = this->document();
    QString joined;
    joined.reserve(document->characterCount());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        joined += block.text();
        if (block.next().isValid() && !continued(block))
            joined += QLatin1Char('\n');
    }
    return joined;
}

qsizetype LongLineEdit::caretPosition() const
{
    const QTextCursor cursor = textCursor();
    qsizetype position = cursor.positionInBlock();
    for (QTextBlock block = document()->begin(); block.isValid() && block != cursor.block(); block = block.next())
        position += block.length() - 1 + (continued(block) ? 0 : 1);
    return position;
}

void LongLineEdit::insertLineBreak()
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // The first half keeps the paragraph's state; the mark belongs to the break after the second.
    const int state = cursor.block().userState();
    cursor.insertBlock();
    cursor.block().setUserState(state);
    cursor.block().previous().setUserState(-1);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void LongLineEdit::insertTyped(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    qsizetype from = 0;
    for (qsizetype k = 0; k <= text.size(); ++k) {
        if (k < text.size() && !isLineBreak(text.at(k)))
            continue;
        cursor.insertText(text.sliced(from, k - from));
        if (k < text.size()) {
            const int state = cursor.block().userState();
            cursor.insertBlock();
            cursor.block().setUserState(state);
            cursor.block().previous().setUserState(-1);
            if (text.at(k) == QLatin1Char('\r') && k + 1 < text.size() && text.at(k + 1) == QLatin1Char('\n'))
                ++k;
        }
        from = k + 1;
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void LongLineEdit::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        insertTyped(source->text());
}

void LongLineEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        insertLineBreak();
        event->accept();
        return;
    }
    // At a seam between pieces the caret has two places, the end of one piece and the start of
    // the next; Backspace and Delete there take the character beyond the seam, as in one line.
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && event->modifiers() == Qt::NoModifier) {
        const QTextBlock block = cursor.block();
        if (key == Qt::Key_Backspace && cursor.atBlockStart() && continued(block.previous())
            && block.previous().length() > 1)
            moveCursor(QTextCursor::PreviousCharacter);
        else if (key == Qt::Key_Delete && cursor.atBlockEnd() && continued(block) && block.next().length() > 1)
            moveCursor(QTextCursor::NextCharacter);
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace vorka
