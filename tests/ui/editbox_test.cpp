// The edit box under the table: the current subtitle's text and times, edited through the
// document's undo steps, following the table's current row.
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/editbox.h"
#include "ui/longlineedit.h"
#include "ui/statusline.h"
#include "ui/tablepanel.h"
#include "ui/timefield.h"
#include "windowfixture.h"

using vorka::Column;

class EditBoxTest : public QObject {
    Q_OBJECT

    // 30 subtitles (subtitle n from 3n s to 3n + 2 s) in a window tall enough for the box, the
    // table's current row 7.
    static vorka::EditBox *open(WindowFixture &f)
    {
        f.openActive(30);
        f.window->resize(f.window->size() + QSize(200, vorka::EditBox::heightNeeded() + 120));
        vorka::EditBox *box = f.window->form().tablePanel().editBox();
        if (!QTest::qWaitFor([box] { return box->isVisible(); }))
            qFatal("the edit box did not show");
        clickCell(f, 7, Column::Text);
        return box;
    }

    static void clickCell(WindowFixture &f, int row, Column column)
    {
        const QModelIndex cell = f.window->model().indexOf(row, column);
        f.window->table()->scrollTo(cell);
        QTest::mouseClick(f.window->table()->viewport(), Qt::LeftButton, {}, f.window->table()->visualRect(cell).center());
    }

    static void clickInto(QWidget *field)
    {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, 6));
        if (!field->hasFocus())
            qFatal("%s did not take the focus", qPrintable(field->objectName()));
    }

    static QStringList shown(vorka::EditBox *box)
    {
        return {box->textField()->text(), box->startField()->text(), box->endField()->text(), box->durationField()->text()};
    }

private slots:
    void itFollowsTheCurrentRow()
    {
        WindowFixture f;
        vorka::EditBox *box = open(f);
        QCOMPARE(shown(box), (QStringList{"Subtitle 7", "00:00:21,000", "00:00:23,000", "00:00:02,000"}));
        f.window->table()->setFocus();
        f.press(Qt::Key_Down);
        QCOMPARE(box->row(), 8);
        QCOMPARE(shown(box), (QStringList{"Subtitle 8", "00:00:24,000", "00:00:26,000", "00:00:02,000"}));
        // Subtitle 9 has two lines.
        clickCell(f, 9, Column::Number);
        QCOMPARE(box->textField()->text(), QStringLiteral("First line 9\nSecond line 9"));
        // A change made in the table shows in the box, and so does its undo.
        f.setCell(9, Column::End, QStringLiteral("00:00:29,500"));
        QCOMPARE(box->endField()->text(), QStringLiteral("00:00:29,500"));
        QCOMPARE(box->durationField()->text(), QStringLiteral("00:00:02,500"));
        f.window->undoStack().undo();
        QCOMPARE(box->endField()->text(), QStringLiteral("00:00:29,000"));
    }

    void typedTextGoesIntoTheDocumentAsOneUndoStep()
    {
        WindowFixture f;
        vorka::EditBox *box = open(f);
        clickInto(box->textField());
        f.press(Qt::CTRL | Qt::Key_End);
        QTest::keyClicks(box->textField(), QStringLiteral(" more"));
        f.press(Qt::Key_Return);
        QTest::keyClicks(box->textField(), QStringLiteral("two"));
        QCOMPARE(f.cell(7, Column::Text), QStringLiteral("Subtitle 7 more\r\ntwo"));
        QCOMPARE(f.window->undoStack().count(), 1);
        QVERIFY(box->textField()->hasFocus());

        // Ctrl+Z from the box undoes the document, and the box shows it.
        f.press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(f.cell(7, Column::Text), QStringLiteral("Subtitle 7"));
        QCOMPARE(box->textField()->text(), QStringLiteral("Subtitle 7"));
        f.press(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(box->textField()->text(), QStringLiteral("Subtitle 7 more\ntwo"));
        // Typing after an undo is a step of its own.
        f.press(Qt::CTRL | Qt::Key_Z);
        f.press(Qt::CTRL | Qt::Key_End);
        QTest::keyClicks(box->textField(), QStringLiteral("!"));
        QCOMPARE(f.cell(7, Column::Text), QStringLiteral("Subtitle 7!"));
        f.press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(f.cell(7, Column::Text), QStringLiteral("Subtitle 7"));
        QVERIFY(!f.window->undoStack().canUndo());
    }

    void startEndAndDurationAreWrittenOnEnterOrWhenLeft()
    {
        WindowFixture f;
        vorka::EditBox *box = open(f);
        // Typed over the whole start, Enter writes it.
        clickInto(box->startField());
        f.press(Qt::CTRL | Qt::Key_A);
        QTest::keyClicks(box->startField(), QStringLiteral("0:0:20.5"));
        QCOMPARE(f.cell(7, Column::Start), QStringLiteral("00:00:21,000"));
        f.press(Qt::Key_Return);
        QCOMPARE(f.cell(7, Column::Start), QStringLiteral("00:00:20,500"));
        QCOMPARE(box->durationField()->text(), QStringLiteral("00:00:02,500"));
        QCOMPARE(f.window->undoStack().count(), 1);

        // Up on the end's seconds, written when the focus leaves.
        clickInto(box->endField());
        f.press(Qt::Key_Home);
        for (int k = 0; k < 7; ++k)
            f.press(Qt::Key_Right);
        f.press(Qt::Key_Up);
        box->textField()->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.cell(7, Column::End), QStringLiteral("00:00:24,000"));
        QCOMPARE(f.window->undoStack().count(), 2);

        // The duration moves the end; Escape drops what was typed.
        clickInto(box->durationField());
        f.press(Qt::CTRL | Qt::Key_A);
        QTest::keyClicks(box->durationField(), QStringLiteral("000001250"));
        f.press(Qt::Key_Return);
        QCOMPARE(f.cell(7, Column::End), QStringLiteral("00:00:21,750"));
        f.press(Qt::CTRL | Qt::Key_A);
        QTest::keyClicks(box->durationField(), QStringLiteral("9"));
        f.press(Qt::Key_Escape);
        QCOMPARE(box->durationField()->text(), QStringLiteral("00:00:01,250"));
        QCOMPARE(f.window->undoStack().count(), 3);

        // A time typed when the current row moves on (the slider, playback) lands in its own row.
        f.press(Qt::CTRL | Qt::Key_A);
        QTest::keyClicks(box->durationField(), QStringLiteral("000003"));
        f.window->slider()->setValue(12);
        QCOMPARE(box->row(), 12);
        QCOMPARE(f.cell(7, Column::End), QStringLiteral("00:00:23,500"));
        QCOMPARE(box->durationField()->text(), QStringLiteral("00:00:02,000"));
        QCOMPARE(f.window->undoStack().count(), 4);
        clickCell(f, 7, Column::Text);

        // Each was one step: undone, the table and the box are back at the start.
        f.window->table()->setFocus();
        for (int k = 0; k < 4; ++k)
            f.press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(f.cell(7, Column::Start) + QLatin1Char('-') + f.cell(7, Column::End), QStringLiteral("00:00:21,000-00:00:23,000"));
        QCOMPARE(shown(box), (QStringList{"Subtitle 7", "00:00:21,000", "00:00:23,000", "00:00:02,000"}));
    }

    // Ctrl+Shift+D with the focus in the box's text splits where its caret stands; the keys typed
    // just before and the split are one undo step, named after the split.
    void splitCutsAtTheBoxCaretWithWhatWasTyped()
    {
        WindowFixture f;
        vorka::EditBox *box = open(f);
        clickInto(box->textField());
        f.press(Qt::CTRL | Qt::Key_End);
        QTest::keyClicks(box->textField(), QStringLiteral(" and more"));
        // Not at the most even space, where a split without a caret would fall.
        for (int k = 0; k < 11; ++k)
            f.press(QKeyCombination(Qt::Key_Left));
        f.press(Qt::CTRL | Qt::SHIFT | Qt::Key_D);

        QCOMPARE(f.rows(), 32);
        QCOMPARE(f.cell(7, Column::Text) + QLatin1Char('|') + f.cell(8, Column::Text), QStringLiteral("Subtitle|7 and more"));
        QCOMPARE(f.times().mid(6, 3), (QStringList{"00:00:21,000-00:00:21,889", "00:00:21,889-00:00:23,000",
                                                   "00:00:24,000-00:00:26,000"}));
        QCOMPARE(f.window->undoStack().count(), 1);
        QCOMPARE(f.window->undoStack().undoText(), QStringLiteral("Split subtitle 7"));
        QVERIFY(box->textField()->hasFocus());
        QCOMPARE(box->row(), 7);
        QCOMPARE(box->textField()->text(), QStringLiteral("Subtitle"));

        f.press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(f.rows(), 31);
        QCOMPARE(f.cell(7, Column::Text), QStringLiteral("Subtitle 7"));
        QCOMPARE(f.cell(8, Column::Text), QStringLiteral("Subtitle 8"));

        // The caret at the end of the text: nothing to split there, and it is said.
        clickInto(box->textField());
        f.press(Qt::CTRL | Qt::Key_End);
        f.press(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
        QCOMPARE(f.rows(), 31);
        QCOMPARE(f.window->statusLine().lastMessage(),
                 QStringLiteral("Subtitle 7 was not split: the cursor stands at the start or the end of its text"));
    }
};

VORKA_TEST_CLASS(EditBoxTest, "editbox_test")
#include "editbox_test.moc"
