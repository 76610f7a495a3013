// How a cell is edited: a click selects, F2, Enter, a double click or typing opens the editor;
// Enter, Tab and Escape close it the way spreadsheets and other subtitle editors do.
#include <QPlainTextEdit>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "windowfixture.h"

using vorka::Column;

namespace {

// The five ways a test opens a cell editor; each becomes a value in a data-driven test column.
enum class Opening { F2, Return, KeypadEnter, DoubleClick, Typing };

} // namespace

// Registers the enum with Qt's metatype system so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Opening)

class EditModelTest : public QObject {
    Q_OBJECT

    // 30 subtitles, subtitle n from 3n s to 3n + 2 s, with a stand-in video; the table has the focus.
    static void open(WindowFixture &f) { f.openActive(30, true); }

    // Scrolls to the cell first so that visualRect lies inside the viewport; a cell out of view
    // would give a rectangle the click misses.
    static QPoint cellCentre(WindowFixture &f, int row, Column column)
    {
        const QModelIndex cell = f.window->model().indexOf(row, column);
        f.window->table()->scrollTo(cell);
        return f.window->table()->visualRect(cell).center();
    }

    // A single click only; the tests below check that it selects the cell without opening an
    // editor.
    static void clickCell(WindowFixture &f, int row, Column column)
    {
        QTest::mouseClick(f.window->table()->viewport(), Qt::LeftButton, {}, cellCentre(f, row, column));
    }

    // Keys as the user types them: each to the control that has the focus at that moment.
    static void type(const QString &text)
    {
        // Each key goes to whichever widget has the focus when it is sent, so a first key that
        // opens the editor sends the rest into that editor; toLatin1 limits the text to Latin-1
        // characters.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    static bool editorOpen(WindowFixture &f)
    {
        return f.child("Picture1")->isVisible() || f.child("Text12")->isVisible();
    }

    // The current cell as row and column.
    static QPoint current(WindowFixture &f)
    {
        // Returns (column, row) with the row made 1-based, the same form as the movedTo values in
        // the test data.
        const QModelIndex index = f.window->table()->currentIndex();
        return {index.column(), index.row() + 1};
    }

    // Opens the editor of the cell (row, column) the way asked; Typing types "X" (or "1" on a time).
    static void openEditor(WindowFixture &f, int row, Column column, Opening how)
    {
        // The click makes the cell current first, so the key or double click that follows acts on
        // it.
        clickCell(f, row, column);
        QWidget *table = f.window->table();
        switch (how) {
        case Opening::F2:
            QTest::keyClick(table, Qt::Key_F2);
            break;
        case Opening::Return:
            QTest::keyClick(table, Qt::Key_Return);
            break;
        case Opening::KeypadEnter:
            // Keypad Enter is Qt::Key_Enter with the keypad modifier, a different key from Return,
            // so it is tested on its own.
            QTest::keyClick(table, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case Opening::DoubleClick:
            QTest::mouseDClick(f.window->table()->viewport(), Qt::LeftButton, {}, cellCentre(f, row, column));
            break;
        case Opening::Typing:
            // One character replaces the content. On a time, "1" fills the first digit, which is
            // why the data row expects "10:00:00,000".
            QTest::keyClicks(table, column == Column::Text ? QStringLiteral("X") : QStringLiteral("1"));
            break;
        }
    }

private slots:
    // A single click makes the cell current without opening an editor, so Space reaches the player
    // instead of the cell and no edit or undo step is made.
    void aClickSelectsAndSpaceThenPlays()
    {
        WindowFixture f;
        open(f);
        clickCell(f, 7, Column::Text);
        QVERIFY(!editorOpen(f));
        QCOMPARE(current(f), QPoint(int(Column::Text), 7));
        QVERIFY(f.window->table()->hasFocus());

        f.press(Qt::Key_Space);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
        QCOMPARE(f.cell(7, Column::Text), QStringLiteral("Subtitle 7"));
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    // Every way of opening is tried on a text cell and on a start cell, with the content the
    // editor should show.
    void eachWayOpensTheEditor_data()
    {
        QTest::addColumn<Opening>("how");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        const struct {
            const char *name;
            Opening how;
        } ways[] = {{"F2", Opening::F2},
                    {"Return", Opening::Return},
                    {"keypad Enter", Opening::KeypadEnter},
                    {"double click", Opening::DoubleClick}};
        // Four ways times two columns give eight rows; typing is added separately because its
        // content replaces the cell's.
        for (const auto &way : ways) {
            QTest::addRow("%s on a text", way.name) << way.how << int(Column::Text) << QStringLiteral("Subtitle 7");
            QTest::addRow("%s on a start", way.name) << way.how << int(Column::Start) << QStringLiteral("00:00:21,000");
        }
        // Typing replaces the content.
        QTest::newRow("typing on a text") << Opening::Typing << int(Column::Text) << QStringLiteral("X");
        QTest::newRow("typing on a start") << Opening::Typing << int(Column::Start) << QStringLiteral("10:00:00,000");
    }

    // Opening an editor, whichever way, must not change the document or push an undo step.
    void eachWayOpensTheEditor()
    {
        QFETCH(Opening, how);
        QFETCH(int, column);
        QFETCH(QString, shown);
        WindowFixture f;
        open(f);
        openEditor(f, 7, Column(column), how);
        // Text cells open the plain text editor; time cells open the time editor, whose field gets
        // the keyboard focus.
        if (Column(column) == Column::Text) {
            auto *editor = f.child<QPlainTextEdit>("Text12");
            QVERIFY(editor->isVisible());
            QVERIFY(editor->hasFocus());
            QCOMPARE(editor->toPlainText(), shown);
        } else {
            QVERIFY(f.child("Picture1")->isVisible());
            // The time field takes the typing at once.
            QCOMPARE(QApplication::focusWidget(), f.child("TxTime"));
            QCOMPARE(f.text("TxTime"), shown);
        }
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    // One row per editor kind: a text and an end time, each with something typed before Escape.
    void escapeThrowsTheEditAway_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("text") << int(Column::Text) << QStringLiteral("XYZ");
        QTest::newRow("time") << int(Column::End) << QStringLiteral("45");
    }

    void escapeThrowsTheEditAway()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        WindowFixture f;
        open(f);
        const QString before = f.cell(7, Column(column));
        openEditor(f, 7, Column(column), Opening::F2);
        type(typed);
        // Escape goes to the open editor, since that is the widget with the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

        QVERIFY(!editorOpen(f));
        QCOMPARE(f.cell(7, Column(column)), before);
        QCOMPARE(f.window->undoStack().count(), 0);
        QVERIFY(f.window->table()->hasFocus());
        // Besides no undo step, the file must not be marked as changed, and the focus returns to
        // the table.
        QVERIFY(!f.window->files().hasUnsavedChanges());
    }

    // The key that closes an editor writes it (one undo step) and moves the current cell; Up and
    // Down then move through the rows again.
    void closingKeysWriteAndMove_data()
    {
        // movedTo is (column, 1-based row) of the current cell after the closing key.
        QTest::addColumn<int>("column");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QPoint>("movedTo"); // column, row
        QTest::newRow("Enter on a text") << int(Column::Text) << QKeyCombination(Qt::Key_Return) << QStringLiteral("XYZ")
                                         << QStringLiteral("XYZ") << QPoint(int(Column::Text), 8);
        // Nine digits fill the time from its first position: "000013500" becomes hours 00, minutes
        // 00, seconds 13, milliseconds 500.
        QTest::newRow("Enter on a time") << int(Column::Start) << QKeyCombination(Qt::Key_Return)
                                         << QStringLiteral("000013500") << QStringLiteral("00:00:13,500")
                                         << QPoint(int(Column::Start), 8);
        // Tab moves right along a row: start to end, then end to text; on the text, the last
        // column, it stays put.
        QTest::newRow("Tab on a start") << int(Column::Start) << QKeyCombination(Qt::Key_Tab) << QStringLiteral("000022500")
                                        << QStringLiteral("00:00:22,500") << QPoint(int(Column::End), 7);
        QTest::newRow("Tab on an end") << int(Column::End) << QKeyCombination(Qt::Key_Tab) << QStringLiteral("000023500")
                                       << QStringLiteral("00:00:23,500") << QPoint(int(Column::Text), 7);
        QTest::newRow("Tab on the text stays") << int(Column::Text) << QKeyCombination(Qt::Key_Tab)
                                               << QStringLiteral("Y") << QStringLiteral("Y") << QPoint(int(Column::Text), 7);
        // Shift+Tab comes from Qt as Key_Backtab with Shift and moves left, from the text back to
        // the end.
        QTest::newRow("Shift+Tab on a text") << int(Column::Text) << (Qt::SHIFT | Qt::Key_Backtab) << QStringLiteral("Z")
                                             << QStringLiteral("Z") << QPoint(int(Column::End), 7);
    }

    void closingKeysWriteAndMove()
    {
        QFETCH(int, column);
        QFETCH(QKeyCombination, key);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QPoint, movedTo);
        WindowFixture f;
        open(f);
        clickCell(f, 7, Column(column));
        // Typing on the cell opens its editor with the typing as its content.
        type(typed);
        QVERIFY(editorOpen(f));
        f.press(key);

        QVERIFY(!editorOpen(f));
        QCOMPARE(f.cell(7, Column(column)), written);
        QCOMPARE(f.window->undoStack().count(), 1);
        QVERIFY(f.window->table()->hasFocus());
        QCOMPARE(current(f), movedTo);
        // Once the editor is closed, Up and Down move the current row again from the cell the
        // closing key left current.
        f.press(Qt::Key_Down);
        QCOMPARE(current(f), movedTo + QPoint(0, 1));
        f.press(Qt::Key_Up);
        f.press(Qt::Key_Up);
        QCOMPARE(current(f), movedTo - QPoint(0, 1));
    }

    // Shift+Enter inserts a line break without closing the editor; the cell stores it as "\r\n",
    // and the whole edit is still one undo step.
    void shiftEnterStartsANewLineOfText()
    {
        WindowFixture f;
        open(f);
        openEditor(f, 7, Column::Text, Opening::F2);
        f.press(Qt::SHIFT | Qt::Key_Return);
        type(QStringLiteral("more"));
        f.press(Qt::Key_Return);
        QCOMPARE(f.cell(7, Column::Text), QStringLiteral("Subtitle 7\r\nmore"));
        QCOMPARE(f.window->undoStack().count(), 1);
    }

    // In the open time editor Up and Down step the part under the caret; once Enter has written
    // it they move through the rows again.
    void upAndDownStepTheOpenTimeThenMoveTheRows()
    {
        WindowFixture f;
        open(f);
        openEditor(f, 7, Column::End, Opening::F2);
        // From the end of "00:00:23,000", five Lefts leave the caret inside the seconds; the four
        // keys then add a net two seconds, 23 to 25.
        f.press(Qt::Key_End);
        for (int k = 0; k < 5; ++k)
            f.press(Qt::Key_Left); // into the seconds
        f.press(Qt::Key_Up);
        f.press(Qt::Key_Up);
        f.press(Qt::Key_Down);
        f.press(Qt::Key_Up);
        QCOMPARE(f.text("TxTime"), QStringLiteral("00:00:25,000"));
        QCOMPARE(current(f), QPoint(int(Column::End), 7));
        QVERIFY(editorOpen(f));
        // Enter writes the stepped time as one step, however many keys changed it, and moves to
        // row 8; two Ups then reach row 6.
        f.press(Qt::Key_Return);
        QCOMPARE(f.cell(7, Column::End), QStringLiteral("00:00:25,000"));
        QCOMPARE(f.window->undoStack().count(), 1);
        QCOMPARE(current(f), QPoint(int(Column::End), 8));
        f.press(Qt::Key_Up);
        f.press(Qt::Key_Up);
        QCOMPARE(current(f), QPoint(int(Column::End), 6));
    }
};

VORKA_TEST_CLASS(EditModelTest, "editmodel_test")
#include "editmodel_test.moc"
