// Split, merge, cut, copy and paste of whole subtitles, from the keys, the Edit menu and the row
// menu: each one undo step, the clipboard holding .srt text.
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/menus.h"
#include "ui/rowmenu.h"
#include "ui/statusline.h"
#include "windowfixture.h"

using vorka::Column;

namespace {

// One subtitle as the tests read it back from the table; the defaulted operator== lets QCOMPARE
// compare whole lists of rows, and the three strings are the cells as the table shows them, not
// parsed times.
struct Row {
    QString start, end, text;
    bool operator==(const Row &) const = default;
};

// Four subtitles with CRLF line ends: the second has two lines so a split can fall on its line
// break, and the third, a single word, has no space or break to split at.
const QByteArray kFourSubtitles = "1\r\n00:00:01,000 --> 00:00:03,000\r\nHello there\r\n\r\n"
                                  "2\r\n00:00:04,000 --> 00:00:06,000\r\n- Hi.\r\n- Hello, you.\r\n\r\n"
                                  "3\r\n00:00:07,000 --> 00:00:08,000\r\nWord\r\n\r\n"
                                  "4\r\n00:00:09,000 --> 00:00:10,000\r\nLast one\r\n\r\n";

// The table that kFourSubtitles should produce; a two-line text keeps its CRLF between the lines
// in the Text cell.
const QList<Row> kFourRows{{"00:00:01,000", "00:00:03,000", "Hello there"},
                           {"00:00:04,000", "00:00:06,000", "- Hi.\r\n- Hello, you."},
                           {"00:00:07,000", "00:00:08,000", "Word"},
                           {"00:00:09,000", "00:00:10,000", "Last one"}};

// Row 0 is skipped because with no subtitles f.rows() is 1, so subtitle n sits in table row n and
// the list holds subtitles 1 to rows()-1 in order.
QList<Row> table(const WindowFixture &f)
{
    QList<Row> rows;
    for (int row = 1; row < f.rows(); ++row)
        rows.append({f.cell(row, Column::Start), f.cell(row, Column::End), f.cell(row, Column::Text)});
    return rows;
}

// Writes the content as film.srt through the fixture, opens it as from the command line, and waits
// until the window is active so the key presses that follow reach it.
void open(WindowFixture &f, const QByteArray &content = kFourSubtitles)
{
    f.window->files().OpenFromCommandLine(f.write(QStringLiteral("film.srt"), content));
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
}

// Scrolls the cell into view first, since the visual rectangle of a cell scrolled out of the
// viewport would give a point that a click there would miss.
QPoint centre(const WindowFixture &f, int row, Column column)
{
    const QModelIndex cell = f.window->model().indexOf(row, column);
    f.window->table()->scrollTo(cell);
    return f.window->table()->visualRect(cell).center();
}

// A plain left click on the cell makes its row the table's current row, which is the row the key
// commands act on.
void clickCell(const WindowFixture &f, int row, Column column)
{
    QTest::mouseClick(f.window->table()->viewport(), Qt::LeftButton, {}, centre(f, row, column));
}

QString said(const WindowFixture &f)
{
    return f.window->statusLine().lastMessage();
}

QString clipboard()
{
    return QGuiApplication::clipboard()->text();
}

} // namespace

class RowCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Cleared before each test function, so clipboard text from an earlier test cannot be pasted
    // into a later one.
    void init() { QGuiApplication::clipboard()->clear(); }

    // Each case gives the key pressed, the row clicked first and the table expected after the
    // command; rows.mid(n) keeps the untouched subtitles after the changed ones.
    void eachCommandIsOneUndoStep_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<Row>>("after");
        const QList<Row> &rows = kFourRows;
        // Five characters against five: the two seconds halve.
        QTest::newRow("split at the space") << (Qt::CTRL | Qt::SHIFT | Qt::Key_D) << 1
                                            << (QList<Row>{{"00:00:01,000", "00:00:02,000", "Hello"},
                                                           {"00:00:02,000", "00:00:03,000", "there"}}
                                                + rows.mid(1));
        // At the line break, not at a space: 5 of 18 characters, 555.6 ms.
        QTest::newRow("split at the line break") << (Qt::CTRL | Qt::SHIFT | Qt::Key_D) << 2
                                                 << (rows.mid(0, 1)
                                                     + QList<Row>{{"00:00:04,000", "00:00:04,556", "- Hi."},
                                                                  {"00:00:04,556", "00:00:06,000", "- Hello, you."}}
                                                     + rows.mid(2));
        // Subtitles 2 and 3 become one, taking the start of 2 and the end of 3 with the texts
        // joined by CRLF, and subtitle 4 moves up to row 3.
        QTest::newRow("merge with next")
            << (Qt::CTRL | Qt::SHIFT | Qt::Key_M) << 2
            << (rows.mid(0, 1) + QList<Row>{{"00:00:04,000", "00:00:08,000", "- Hi.\r\n- Hello, you.\r\nWord"}}
                + rows.mid(3));
        // Cut removes subtitle 3 and moves 4 up; the cut subtitle goes to the clipboard and is not
        // lost.
        QTest::newRow("cut") << (Qt::CTRL | Qt::Key_X) << 3 << (rows.mid(0, 2) + rows.mid(3));
    }

    // Runs the command on the clicked row's Text cell, then checks the table, that exactly one
    // undo step was pushed, where the cursor stands and the range, and finally that undo and redo
    // move between the two tables.
    void eachCommandIsOneUndoStep()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(int, row);
        QFETCH(QList<Row>, after);
        WindowFixture f;
        open(f);
        clickCell(f, row, Column::Text);
        f.press(key);
        QCOMPARE(table(f), after);
        QCOMPARE(f.window->undoStack().count(), 1);
        // The cursor stays on the row acted on, capped at the number of subtitles left; a cut of
        // row 3 leaves three, min(3, 3) = 3, so the cursor lands on the former subtitle 4.
        QCOMPARE(f.window->table()->currentRow(), std::min(row, static_cast<int>(after.size())));
        // The whole list is the range again.
        QCOMPARE(f.window->range().endTitle(), after.size());

        // Undone from the subtitle at the top, the table goes back to the row that changed.
        clickCell(f, 1, Column::Number);
        // Ctrl+Z with the cursor on row 1: the restored table must match kFourRows exactly, CRLF
        // inside subtitle 2 included.
        f.press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(table(f), kFourRows);
        // The highlighted row follows the undone change rather than the clicked row 1; for the
        // merge case it is 2.
        QCOMPARE(f.window->range().highlightedRow(), row);
        QCOMPARE(f.window->range().endTitle(), 4);
        // Ctrl+Y redoes that same single step.
        f.press(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(table(f), after);
    }

    // The text editor open: the split falls at its caret, and what was typed goes into the parts.
    void splitInTheEditorCutsAtTheCaretWithWhatWasTyped()
    {
        WindowFixture f;
        open(f);
        // Row 4 holds "Last one", 8 characters.
        clickCell(f, 4, Column::Text);
        // F2 opens the text editor and gives it focus, so focusWidget is the editor.
        f.press(QKeyCombination(Qt::Key_F2));
        auto *editor = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        // The editor opens with its caret at the end, position 8; four Left presses put it at 4,
        // between "Last" and " one".
        for (int k = 0; k < 4; ++k)
            f.press(QKeyCombination(Qt::Key_Left));
        // Typed at the caret, this makes "Lasting one" with the caret at 7, just before the space.
        QTest::keyClicks(editor, QStringLiteral("ing"));
        f.press(Qt::CTRL | Qt::SHIFT | Qt::Key_D);

        // The split closes the editor.
        QVERIFY(!editor->isVisible());
        // 7 of 10 characters.
        QCOMPARE(table(f).mid(3), (QList<Row>{{"00:00:09,000", "00:00:09,700", "Lasting"},
                                              {"00:00:09,700", "00:00:10,000", "one"}}));
        // The typing and the split form one step together, so undoing it also drops the typed
        // "ing".
        QCOMPARE(f.window->undoStack().count(), 1);
        f.press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(table(f), kFourRows);
    }

    // A line of thousands of characters is held in pieces in the editor; the caret in a later
    // piece still splits the line where it stands.
    void splitAtTheCaretOfALongLine()
    {
        // Builds 500 words, w1000 to w1499, each five characters plus a space: 2999 characters
        // once the last space is trimmed.
        QByteArray words;
        for (int k = 0; k < 500; ++k)
            words += "w" + QByteArray::number(1000 + k) + " ";
        words = words.trimmed();
        WindowFixture f;
        // A single subtitle from 0 to 10 seconds whose text is that one long line.
        open(f, "1\r\n00:00:00,000 --> 00:00:10,000\r\n" + words + "\r\n\r\n");
        clickCell(f, 1, Column::Text);
        f.press(QKeyCombination(Qt::Key_F2));
        auto *editor = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        // The one line shows as more than one block in the editor's document, and the test needs a
        // second block to exist.
        const QTextBlock second = editor->document()->firstBlock().next();
        QVERIFY(second.isValid());
        // Three words into the second piece.
        QTextCursor caret(second);
        // 18 characters are three six-character words.
        caret.setPosition(second.position() + 18);
        editor->setTextCursor(caret);
        // The text before the caret is the whole first block plus the first 18 characters of the
        // second, joined with nothing between them because the blocks are pieces of one line.
        const QString before = editor->document()->firstBlock().text() + second.text().left(18);
        f.press(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
        // The header plus two subtitles.
        QCOMPARE(f.rows(), 3);
        const vorka::SubtitleDocument &document = f.window->model().document();
        // The trimmed comparison drops the space left at the end of the first part.
        QCOMPARE(QString::fromStdString(document.subtitle(1).text), before.trimmed());
        // The two parts joined by one space give the original line back, so the split removed only
        // the space at the caret and the piece boundary added or lost nothing.
        QCOMPARE(document.subtitle(1).text + ' ' + document.subtitle(2).text, words.toStdString());
    }

    // What cannot be split or merged changes nothing, makes no undo step and says why.
    void whatCannotBeDoneIsSaid_data()
    {
        // Each case gives the row clicked, whether F2 opens the editor before the key, the key,
        // and the exact status-line message expected.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("inEditor");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("message");
        // Subtitle 3 is "Word", with neither a space nor a line break.
        QTest::newRow("split with no space") << 3 << false << (Qt::CTRL | Qt::SHIFT | Qt::Key_D)
                                             << "Subtitle 3 has no space or line break to split at: open its text "
                                                "(F2) and put the cursor where it is to split";
        // The editor opens with its caret at the end.
        QTest::newRow("split at the end of the text")
            << 1 << true << (Qt::CTRL | Qt::SHIFT | Qt::Key_D)
            << "Subtitle 1 was not split: the cursor stands at the start or the end of its text";
        // Merging needs a following subtitle, and subtitle 4 is the last.
        QTest::newRow("merge at the last row") << 4 << false << (Qt::CTRL | Qt::SHIFT | Qt::Key_M)
                                               << "Subtitle 4 is the last: there is no next one to merge it with";
    }

    void whatCannotBeDoneIsSaid()
    {
        QFETCH(int, row);
        QFETCH(bool, inEditor);
        QFETCH(QKeyCombination, key);
        QFETCH(QString, message);
        WindowFixture f;
        open(f);
        clickCell(f, row, Column::Text);
        // Only the editor case presses F2, which leaves the caret at the end of the text.
        if (inEditor)
            f.press(QKeyCombination(Qt::Key_F2));
        f.press(key);
        // The status line gives the reason, the table is still kFourRows and no undo step was
        // pushed.
        QCOMPARE(said(f), message);
        QCOMPARE(table(f), kFourRows);
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    // The Merge with next action is enabled only while the current row has a next subtitle.
    void mergeIsGreyedAtTheLastRow()
    {
        WindowFixture f;
        open(f);
        QAction *merge = f.child<QAction>("actionMergeWithNext");
        QMenu *edit = f.window->menus().editMenu();
        // Row 3 has subtitle 4 after it, so merge is enabled; row 4 has none.
        for (const auto &[row, enabled] : {std::pair{3, true}, std::pair{4, false}}) {
            clickCell(f, row, Column::Text);
            // Emitting aboutToShow runs what the Edit menu does before opening without popping it
            // up, and the test expects the action's state to be set then; aboutToHide follows each
            // check so every show is matched.
            emit edit->aboutToShow();
            QCOMPARE(merge->isEnabled(), enabled);
            emit edit->aboutToHide();
        }
    }

    // Rows dragged over by their numbers, copied, and pasted after another: the same times and
    // texts, one undo step; the clipboard holds them as an .srt file of their own.
    void copiedRowsPasteBackTheSame()
    {
        WindowFixture f;
        open(f);
        QWidget *viewport = f.window->table()->viewport();
        // Pressing on subtitle 2's number, dragging to 3 and releasing selects subtitles 2 and 3.
        QTest::mousePress(viewport, Qt::LeftButton, {}, centre(f, 2, Column::Number));
        QTest::mouseMove(viewport, centre(f, 3, Column::Number));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(f, 3, Column::Number));
        f.press(Qt::CTRL | Qt::Key_C);
        // In the clipboard text the copied subtitles are renumbered from 1, with CRLF line ends
        // and one more CRLF after the last blank line.
        QCOMPARE(clipboard(), QStringLiteral("1\r\n00:00:04,000 --> 00:00:06,000\r\n- Hi.\r\n- Hello, you.\r\n\r\n"
                                             "2\r\n00:00:07,000 --> 00:00:08,000\r\nWord\r\n\r\n\r\n"));
        QCOMPARE(said(f), QStringLiteral("Copied subtitles 2-3"));
        // Copying changes nothing in the list, so it pushes no undo step.
        QCOMPARE(f.window->undoStack().count(), 0);

        clickCell(f, 4, Column::Text);
        // Pasted after the current subtitle 4, the two copies become 5 and 6 with their original
        // times and texts.
        f.press(Qt::CTRL | Qt::Key_V);
        QCOMPARE(table(f), kFourRows + kFourRows.mid(1, 2));
        // The cursor goes to the first pasted row.
        QCOMPARE(f.window->table()->currentRow(), 5);
        QCOMPARE(f.window->undoStack().count(), 1);
        QCOMPARE(said(f), QStringLiteral("Pasted 2 subtitles after subtitle 4"));
        f.press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(table(f), kFourRows);
    }

    // The only subtitle cut leaves an empty list; the row menu there pastes it back as it was.
    void aCutRowPastesIntoAnEmptyList()
    {
        WindowFixture f;
        // Keeps only the first subtitle by cutting the content where subtitle 2's number line
        // begins.
        open(f, kFourSubtitles.left(kFourSubtitles.indexOf("2\r\n")));
        clickCell(f, 1, Column::Text);
        // The cut puts the only subtitle on the clipboard and leaves just the header row.
        f.press(Qt::CTRL | Qt::Key_X);
        QCOMPARE(f.rows(), 1);
        QWidget *viewport = f.window->table()->viewport();
        // A right press in the middle of the empty viewport still opens the row menu.
        QTest::mousePress(viewport, Qt::RightButton, {}, viewport->rect().center());
        QMenu *menu = f.window->findChild<vorka::RowMenu *>(QStringLiteral("RowMenu"))->menu();
        QVERIFY(menu->isVisible());
        // Hidden before its action is triggered directly, so the popup does not stay open over the
        // rest of the test.
        menu->hide();
        QAction *paste = menu->findChild<QAction *>(QStringLiteral("mnuPaste"));
        // Paste is offered even when there is no row to paste after.
        QVERIFY(paste->isVisible());
        paste->trigger();
        QCOMPARE(table(f), kFourRows.mid(0, 1));
        QCOMPARE(f.window->range().endTitle(), 1);
        // Two steps: the cut and the paste.
        QCOMPARE(f.window->undoStack().count(), 2);
    }

    // Text that holds no subtitle is not pasted: nothing changes and the status line says so.
    void garbageIsNotPasted()
    {
        // Three clipboard texts, none of them a number followed by a time line; each gets a fresh
        // window so one case cannot leave state for the next.
        for (const char *garbage : {"just some words\nfrom a letter", "12\nno time line here\n", "\x01\x02\x03"}) {
            WindowFixture f;
            open(f);
            QGuiApplication::clipboard()->setText(QString::fromLatin1(garbage));
            clickCell(f, 2, Column::Text);
            f.press(Qt::CTRL | Qt::Key_V);
            QCOMPARE(table(f), kFourRows);
            QCOMPARE(f.window->undoStack().count(), 0);
            QCOMPARE(said(f), QStringLiteral("Nothing pasted: the clipboard holds no subtitles as .srt text "
                                             "(a number, a time line, the text)"));
        }
    }

    // Inside the text editor Ctrl+C and Ctrl+V copy and paste text, not rows.
    void theTextEditorKeepsItsOwnClipboardKeys()
    {
        WindowFixture f;
        open(f);
        clickCell(f, 1, Column::Text);
        f.press(QKeyCombination(Qt::Key_F2));
        auto *editor = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        // With the editor focused, Ctrl+C copies the selected text rather than the row as .srt.
        f.press(Qt::CTRL | Qt::Key_C);
        QCOMPARE(clipboard(), QStringLiteral("Hello there"));
        f.press(QKeyCombination(Qt::Key_End));
        // Pasted at the end of the text, which doubles it.
        f.press(Qt::CTRL | Qt::Key_V);
        QCOMPARE(editor->toPlainText(), QStringLiteral("Hello thereHello there"));
        // Still the header plus four subtitles, so no row was pasted.
        QCOMPARE(f.rows(), 5);
        // Escape closes the editor without keeping the edit, so the table is unchanged.
        f.press(QKeyCombination(Qt::Key_Escape));
        QCOMPARE(table(f), kFourRows);
    }
};

VORKA_TEST_CLASS(RowCommandsTest, "rowcommands_test")
#include "rowcommands_test.moc"
