// Undo and Redo act on the document wherever the focus is, and show what they changed.
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/rowmenu.h"
#include "windowfixture.h"

using vorka::Column;

// Each test builds its own WindowFixture, so no undo history, focus or open editor carries over
// from one test to the next.
class UndoTest : public QObject {
    Q_OBJECT

    static void type(const QString &text)
    {
        // Each character is a separate key click sent to whichever widget has the focus at that
        // moment, so the text lands wherever earlier steps left the focus; toLatin1 limits this to
        // Latin-1 characters.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    static void shiftLater(WindowFixture &f)
    {
        // Triggering the action by its object name, rather than clicking a button, leaves the
        // focus where it was, which the caller checks straight after.
        f.window->findChild<QAction *>(QStringLiteral("actionShiftLater"))->trigger();
    }

    // A right press on a subtitle's number, then the row menu's item.
    static void chooseFromRowMenu(WindowFixture &f, int row, const char *item)
    {
        vorka::SubtitleTableView *table = f.window->table();
        const QModelIndex number = f.window->model().indexOf(row, Column::Number);
        // Scrolling first puts the number cell inside the viewport, so visualRect gives a point
        // that the press can actually hit.
        table->scrollTo(number);
        QTest::mousePress(table->viewport(), Qt::RightButton, {}, table->visualRect(number).center());
        QMenu *menu = f.window->findChild<vorka::RowMenu *>(QStringLiteral("RowMenu"))->menu();
        // A failing QVERIFY returns from this helper only; the calling test goes on, but the
        // failure is still recorded.
        QVERIFY(menu->isVisible());
        // The menu is hidden before its item runs, so no popup is left open while the chosen
        // command changes the document.
        menu->hide();
        menu->findChild<QAction *>(QLatin1String(item))->trigger();
    }

private slots:
    // Both redo shortcuts run the same test, so each must redo the document from the offset field.
    void theKeysUndoTheDocumentFromTheOffsetField_data()
    {
        QTest::addColumn<QKeyCombination>("redo");
        QTest::newRow("Ctrl+Y") << (Qt::CTRL | Qt::Key_Y);
        QTest::newRow("Ctrl+Shift+Z") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    }

    void theKeysUndoTheDocumentFromTheOffsetField()
    {
        QFETCH(QKeyCombination, redo);
        WindowFixture f;
        f.openActive(30);
        f.press(Qt::CTRL | Qt::Key_T);
        QCOMPARE(QApplication::focusWidget(), f.child("Text13"));
        // The field then reads 02, and the shift moves subtitle 1 from 00:00:03,000 to
        // 00:00:05,000, two seconds later.
        type(QStringLiteral("2"));
        shiftLater(f);
        QCOMPARE(f.cell(1, Column::Start), QStringLiteral("00:00:05,000"));
        QCOMPARE(QApplication::focusWidget(), f.child("Text13"));

        // The focus is still in the text field, yet Ctrl+Z reverts the document's shift and not
        // the typing.
        f.press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(f.cell(1, Column::Start), QStringLiteral("00:00:03,000"));
        // The offset stays as typed, ready for the next shift.
        QCOMPARE(f.text("Text13"), QStringLiteral("02"));
        f.press(redo);
        QCOMPARE(f.cell(1, Column::Start), QStringLiteral("00:00:05,000"));
        QCOMPARE(f.text("Text13"), QStringLiteral("02"));
    }

    void inAnOpenEditorTheKeysUndoTheTyping()
    {
        WindowFixture f;
        f.openActive(30);
        // This edit is the only undo step on the stack, which is why the index is expected to be 1
        // at the end.
        f.setCell(2, Column::Text, QStringLiteral("Changed"));
        f.window->table()->setCurrentIndex(f.window->model().indexOf(7, Column::Text));
        f.press(Qt::Key_F2);
        auto *editor = f.child<QPlainTextEdit>("Text12");
        QVERIFY(editor->hasFocus());
        type(QStringLiteral(" more"));
        // With the editor open, Ctrl+Z takes back the typed " more" inside the editor only; the
        // editor stays open and row 2's edit stays applied.
        f.press(Qt::CTRL | Qt::Key_Z);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->toPlainText(), QStringLiteral("Subtitle 7"));
        QCOMPARE(f.cell(2, Column::Text), QStringLiteral("Changed"));
        QCOMPARE(f.window->undoStack().index(), 1);
    }

    // Undo and redo bring the row they changed into sight and make it the current one, rather
    // than leaving the table at the end of the list.
    void undoAndRedoShowTheRowTheyChanged_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("shownAfterUndo");
        QTest::addColumn<int>("shownAfterRedo");
        // In the delete and add-before cases row 5 is shown after both undo and redo; in the
        // add-after case the new row sits at 6, so row 6 is shown.
        QTest::newRow("delete") << QStringLiteral("mnuDelete") << 5 << 5 << 5;
        QTest::newRow("add after") << QStringLiteral("mnuAddAfter") << 5 << 6 << 6;
        QTest::newRow("add before") << QStringLiteral("mnuAddBefore") << 5 << 5 << 5;
    }

    void undoAndRedoShowTheRowTheyChanged()
    {
        QFETCH(QString, item);
        QFETCH(int, row);
        QFETCH(int, shownAfterUndo);
        QFETCH(int, shownAfterRedo);
        WindowFixture f;
        // With 200 subtitles, row 5 and the last row cannot both be in sight, so the check that
        // row 200 is hidden has meaning.
        f.openActive(200);
        chooseFromRowMenu(f, row, qPrintable(item));
        f.window->table()->setFocus();
        vorka::SubtitleTableView *table = f.window->table();

        f.press(Qt::CTRL | Qt::Key_Z);
        // After the undo, all three cases are back to the 200 subtitles they started with.
        QCOMPARE(f.rows() - 1, 200);
        QCOMPARE(table->currentRow(), shownAfterUndo);
        QVERIFY(table->rowIsVisible(shownAfterUndo));
        QVERIFY(!table->rowIsVisible(200));

        f.press(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(table->currentRow(), shownAfterRedo);
        QVERIFY(table->rowIsVisible(shownAfterRedo));
    }

    void undoingAnEditShowsItsRow()
    {
        WindowFixture f;
        f.openActive(200);
        f.setCell(151, Column::Text, QStringLiteral("Changed"));
        // The highlight moves to row 1, far from row 151, so the undo itself must bring row 151
        // back into view.
        f.window->range().highlightRow(1);
        f.window->table()->setFocus();
        f.press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(f.cell(151, Column::Text), QStringLiteral("Subtitle 151"));
        QCOMPARE(f.window->table()->currentRow(), 151);
        QVERIFY(f.window->table()->rowIsVisible(151));
    }
};

VORKA_TEST_CLASS(UndoTest, "undo_test")
#include "undo_test.moc"
