// The text editor on very long lines: it opens at once, gives back what it was given, and edits
// made where the editor holds a long line in pieces land where the user made them.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/longlineedit.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::LongLineEdit;

namespace {

// length characters without a space or a line break, each one telling its place apart.
QString unbroken(int length)
{
    QString text;
    text.reserve(length);
    for (int k = 0; k < length; ++k)
        text += QChar(u'a' + k % 26);
    return text;
}

} // namespace

class LongLineTest : public QObject {
    Q_OBJECT

    // Opens a file whose subtitle 1 is text (lines broken by CR LF) and the text editor over it.
    static LongLineEdit *openEditor(WindowFixture &f, const QString &text)
    {
        const QByteArray srt = "1\r\n00:00:01,000 --> 00:00:04,000\r\n" + text.toUtf8()
                               + "\r\n\r\n2\r\n00:00:05,000 --> 00:00:06,000\r\nShort\r\n\r\n";
        f.window->files().OpenFromCommandLine(f.write(QStringLiteral("long.srt"), srt));
        f.window->activateWindow();
        if (!QTest::qWaitForWindowActive(f.window.get()))
            qFatal("the window did not become active");
        f.window->table()->setFocus();
        f.window->table()->moveCurrentCell(1, static_cast<int>(Column::Text));
        f.press(Qt::Key_F2);
        return f.child<LongLineEdit>("Text12");
    }

    static void caretTo(QPlainTextEdit *editor, int position, int anchor = -1)
    {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(anchor < 0 ? position : anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }

    // Where the paragraph `block` of the editor starts.
    static int blockStart(QPlainTextEdit *editor, int block)
    {
        return editor->document()->findBlockByNumber(block).position();
    }

private slots:
    void aLongTextComesBackUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("commit");
        // Laid out whole, 200,000 characters without a space held the window for seconds.
        const QString longLine = unbroken(200000);
        QTest::newRow("one long line, Enter") << longLine << true;
        QTest::newRow("one long line, Escape") << longLine << false;
        // A surrogate pair across the place where a piece would end, a no-break space, lines
        // before and after, a line as long as a piece and one a character longer.
        const int piece = LongLineEdit::kPieceLength;
        const QString mixed = QStringLiteral("First\r\n") + unbroken(piece - 1) + QStringLiteral("\U0001F600")
                              + unbroken(2 * piece) + QChar(0x00A0) + unbroken(piece) + QStringLiteral("\r\n")
                              + unbroken(piece) + QStringLiteral("\r\n") + unbroken(piece + 1)
                              + QStringLiteral("\r\nLast line");
        QTest::newRow("lines of every length, Enter") << mixed << true;
        QTest::newRow("words of a long line, Enter") << QStringLiteral("word ").repeated(3000).trimmed() << true;
    }

    void aLongTextComesBackUnchanged()
    {
        QFETCH(QString, text);
        QFETCH(bool, commit);
        WindowFixture f;
        LongLineEdit *editor = openEditor(f, text);
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->textCursor().position(), editor->document()->characterCount() - 1);
        const int steps = f.window->undoStack().count();

        f.press(commit ? Qt::Key_Return : Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QCOMPARE(f.cell(1, Column::Text), text);
        QCOMPARE(f.window->undoStack().count(), steps);
    }

    void editsAtTheSeamsOfALongLine_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("expected");
        const int piece = LongLineEdit::kPieceLength;
        const QString line = unbroken(3 * piece);
        // Subtitle 1 is "Top", then a line of three pieces.
        auto with = [&](qsizetype at, qsizetype removed, const QString &inserted) {
            return QStringLiteral("Top\r\n") + QString(line).replace(at, removed, inserted);
        };
        QTest::newRow("Shift+Enter inside a piece") << 0 << with(piece + 500, 0, QStringLiteral("\r\n"));
        QTest::newRow("Shift+Enter at the end of a piece") << 1 << with(piece, 0, QStringLiteral("\r\n"));
        QTest::newRow("Backspace at the start of a piece") << 2 << with(piece - 1, 1, QString());
        QTest::newRow("Delete at the end of a piece") << 3 << with(piece, 1, QString());
        // Qt joins the paragraphs a selection spans into the last one.
        QTest::newRow("typing over the line's start and into a piece")
            << 4 << QStringLiteral("Top\r\nx") + line.mid(piece + 10);
        QTest::newRow("typing over two seams") << 5 << with(10, 2 * piece, QStringLiteral("x"));
        QTest::newRow("a paste of two lines into a piece")
            << 6 << with(piece + 7, 0, QStringLiteral("one\r\ntwo"));
        QTest::newRow("typing over the break before the line")
            << 7 << QStringLiteral("Tox") + line.mid(10);
    }

    void editsAtTheSeamsOfALongLine()
    {
        QFETCH(int, edit);
        QFETCH(QString, expected);
        const int piece = LongLineEdit::kPieceLength;
        WindowFixture f;
        LongLineEdit *editor = openEditor(f, QStringLiteral("Top\r\n") + unbroken(3 * piece));
        QVERIFY(editor->inPieces());
        QCOMPARE(editor->document()->blockCount(), 4);
        switch (edit) {
        case 0:
            caretTo(editor, blockStart(editor, 2) + 500);
            f.press(Qt::ShiftModifier | Qt::Key_Return);
            break;
        case 1:
            caretTo(editor, blockStart(editor, 2) - 1);
            f.press(Qt::ShiftModifier | Qt::Key_Return);
            break;
        case 2:
            caretTo(editor, blockStart(editor, 2));
            f.press(Qt::Key_Backspace);
            break;
        case 3:
            caretTo(editor, blockStart(editor, 2) - 1);
            f.press(Qt::Key_Delete);
            break;
        case 4:
            caretTo(editor, blockStart(editor, 2) + 10, blockStart(editor, 1));
            f.press(Qt::Key_X);
            break;
        case 5:
            caretTo(editor, blockStart(editor, 3) + 10, blockStart(editor, 1) + 10);
            f.press(Qt::Key_X);
            break;
        case 6:
            QApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
            caretTo(editor, blockStart(editor, 2) + 7);
            editor->paste();
            break;
        case 7:
            caretTo(editor, blockStart(editor, 1) + 10, 2);
            f.press(Qt::Key_X);
            break;
        }
        f.press(Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        QCOMPARE(f.cell(1, Column::Text), expected);
        // One undo step, back to the text as it was.
        f.window->undoStack().undo();
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Top\r\n") + unbroken(3 * piece));
    }
};

VORKA_TEST_CLASS(LongLineTest, "longline_test")
#include "longline_test.moc"
