// The table's popup menu: delete a subtitle, add one before or after it, and their undo steps.
#include <QContextMenuEvent>
#include <QMenu>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/rowmenu.h"
#include "windowfixture.h"

using vorka::Column;

class RowMenuTest : public QObject {
    Q_OBJECT

private:
    // One table row as read back, with the number included so renumbering after an insert or a
    // delete is checked too; the defaulted operator== lets QCOMPARE compare lists.
    struct Row {
        QString number, start, end, text;
        bool operator==(const Row &) const = default;
    };

    // Builds .srt text from rows as a number, a time line, the text and a blank line, each ended
    // with CRLF; the number is written as given, not recounted.
    static QByteArray srt(const QList<Row> &rows)
    {
        QByteArray out;
        for (const Row &row : rows)
            out += (row.number + "\r\n" + row.start + " --> " + row.end + "\r\n" + row.text + "\r\n\r\n").toUtf8();
        return out;
    }

    // Subtitles at 1-2 s and 5-6 s; an added subtitle fills the 2-to-5 s gap between them. The
    // list is a function-local static built on the first call.
    static const QList<Row> &twoSubtitles()
    {
        static const QList<Row> rows{{"1", "00:00:01,000", "00:00:02,000", "One"},
                                     {"2", "00:00:05,000", "00:00:06,000", "Two"}};
        return rows;
    }

    // Reads subtitles from table row 1 on, skipping the header row 0, with all four columns.
    static QList<Row> table(WindowFixture &f)
    {
        QList<Row> rows;
        for (int row = 1; row < f.rows(); ++row)
            rows.append({f.cell(row, Column::Number), f.cell(row, Column::Start), f.cell(row, Column::End),
                         f.cell(row, Column::Text)});
        return rows;
    }

    // Waits until the window is active so the mouse presses that follow reach the table.
    static void open(WindowFixture &f, const QByteArray &content)
    {
        f.window->files().OpenFromCommandLine(f.write("film.srt", content));
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    }

    // The window's row menu, looked up by its object name.
    static vorka::RowMenu *rowMenu(WindowFixture &f)
    {
        return f.window->findChild<vorka::RowMenu *>(QStringLiteral("RowMenu"));
    }

    // Scrolls the cell into view first so that its visual rectangle lies inside the viewport.
    static QPoint centre(WindowFixture &f, int row, Column column)
    {
        vorka::SubtitleTableView *table = f.window->table();
        table->scrollTo(f.window->model().indexOf(row, column));
        return table->visualRect(f.window->model().indexOf(row, column)).center();
    }

    // A right press on a subtitle's number, then the menu item.
    static void choose(WindowFixture &f, int row, const char *item)
    {
        QTest::mousePress(f.window->table()->viewport(), Qt::RightButton, {}, centre(f, row, Column::Number));
        QMenu *menu = rowMenu(f)->menu();
        QVERIFY(menu->isVisible());
        // The menu acts on the row that was pressed on.
        QCOMPARE(rowMenu(f)->menuRow(), row);
        // Hidden before triggering, so the open popup does not stay over the rest of the test.
        menu->hide();
        menu->findChild<QAction *>(QLatin1String(item))->trigger();
        // Once the command has run, the menu's row is back to 0.
        QCOMPARE(rowMenu(f)->menuRow(), 0);
    }

private slots:
    // Collects the captions of the visible actions in menu order; a separator shows as an empty
    // caption.
    static QStringList shownItems(WindowFixture &f)
    {
        QStringList captions;
        for (QAction *action : rowMenu(f)->menu()->actions()) {
            if (action->isVisible())
                captions << action->text();
        }
        return captions;
    }

    void theMenuOfASubtitleHoldsItsCommands()
    {
        WindowFixture f;
        // Three generated subtitles, with the menu opened on the second.
        open(f, generatedSrt(3));
        QMenu *menu = rowMenu(f)->menu();
        QCOMPARE(menu->objectName(), QStringLiteral("mnuMenu"));
        QTest::mousePress(f.window->table()->viewport(), Qt::RightButton, {}, centre(f, 2, Column::Number));
        QVERIFY(menu->isVisible());
        // The empty string is the separator between the add commands and the row commands; "Add
        // after " is compared as it stands, trailing space included.
        QCOMPARE(shownItems(f), (QStringList{"Delete title", "Add before", "Add after ", "", "Split", "Merge with next",
                                             "Cut", "Copy", "Paste"}));
        menu->hide();
    }

    // An empty list, opened or left so: a right press anywhere on it offers its first subtitle, or a paste.
    void anEmptyListOffersAddSubtitle()
    {
        WindowFixture f;
        open(f, generatedSrt(1));
        // Deleting the only subtitle leaves the table with just its header row.
        choose(f, 1, "mnuDelete");
        QCOMPARE(f.rows(), 1);
        QWidget *viewport = f.window->table()->viewport();
        // A right press on empty space opens the menu with no row to act on.
        QTest::mousePress(viewport, Qt::RightButton, {}, viewport->rect().center());
        QMenu *menu = rowMenu(f)->menu();
        QVERIFY(menu->isVisible());
        // On an empty list only the first-subtitle command and paste are shown.
        QCOMPARE(shownItems(f), (QStringList{"Add subtitle", "Paste"}));
        menu->hide();
        menu->findChild<QAction *>(QStringLiteral("mnuAddFirst"))->trigger();

        QCOMPARE(f.rows(), 2);
        // The added subtitle runs from 0 to 2 seconds.
        QCOMPARE(f.cell(1, Column::Start), QStringLiteral("00:00:00,000"));
        QCOMPARE(f.cell(1, Column::End), QStringLiteral("00:00:02,000"));
        // The range becomes the new single subtitle.
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), 1);
        // Two steps: the delete and the add.
        QCOMPARE(f.window->undoStack().count(), 2);
        f.window->undoStack().undo();
        QCOMPARE(f.rows(), 1);
    }

    void addAfterFillsTheGapToTheNextSubtitle()
    {
        WindowFixture f;
        open(f, srt(twoSubtitles()));
        // Added after subtitle 1, the new one starts where 1 ends (2 s) and ends where 2 starts (5
        // s), and the former subtitle 2 is renumbered 3.
        choose(f, 1, "mnuAddAfter");
        QCOMPARE(table(f), (QList<Row>{{"1", "00:00:01,000", "00:00:02,000", "One"},
                                       {"2", "00:00:02,000", "00:00:05,000", "--- new title ---"},
                                       {"3", "00:00:05,000", "00:00:06,000", "Two"}}));
        // The whole list is the range again.
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), 3);
        // The insertion is one undo step.
        QCOMPARE(f.window->undoStack().count(), 1);
    }

    void addBeforeFillsTheGapFromThePreviousSubtitle()
    {
        WindowFixture f;
        open(f, srt(twoSubtitles()));
        // Adding before subtitle 2 gives the same table, running from the end of the previous
        // subtitle to the start of this one.
        choose(f, 2, "mnuAddBefore");
        QCOMPARE(table(f), (QList<Row>{{"1", "00:00:01,000", "00:00:02,000", "One"},
                                       {"2", "00:00:02,000", "00:00:05,000", "--- new title ---"},
                                       {"3", "00:00:05,000", "00:00:06,000", "Two"}}));
    }

    void theEndsOfTheList()
    {
        WindowFixture f;
        open(f, srt(twoSubtitles()));
        // After the last: no length, at the end of the former last one.
        choose(f, 2, "mnuAddAfter");
        // With no next subtitle, start and end are both 6 s, the end of the former last one.
        QCOMPARE(table(f).last(), (Row{"3", "00:00:06,000", "00:00:06,000", "--- new title ---"}));
        QCOMPARE(f.window->range().endTitle(), 3);
        // Before the first: from the very start to the former first one.
        choose(f, 1, "mnuAddBefore");
        // With no previous subtitle, the new one runs from 0 to 1 s, the start of the former first
        // one.
        QCOMPARE(table(f).first(), (Row{"1", "00:00:00,000", "00:00:01,000", "--- new title ---"}));
        QCOMPARE(table(f)[1], (Row{"2", "00:00:01,000", "00:00:02,000", "One"}));
        // The header plus four subtitles after two adds.
        QCOMPARE(f.rows(), 5);
    }

    void deleteMovesTheRestUpRenumberedAndUndoRestoresTheTableExactly()
    {
        WindowFixture f;
        open(f, generatedSrt(10));
        const QList<Row> before = table(f);

        // Deletes subtitle 5 of 10.
        choose(f, 5, "mnuDelete");
        const QList<Row> after = table(f);
        QCOMPARE(after.size(), 9);
        // Subtitles 1 to 4 are untouched.
        QCOMPARE(after.mid(0, 4), before.mid(0, 4));
        // before[row] is subtitle row+1 and must now sit at after[row-1], numbered row; for
        // example before[5], subtitle 6, becomes after[4], numbered "5".
        for (int row = 5; row <= 9; ++row) {
            const Row &moved = before[row];
            QCOMPARE(after[row - 1], (Row{QString::number(row), moved.start, moved.end, moved.text}));
        }
        // Two-line subtitles keep their height as they move up (former 6 and 9, now 5 and 8).
        vorka::SubtitleTableView *view = f.window->table();
        // Heights are given in twips through vorka::twips: 440 is checked for the two-line rows
        // and 260 for a one-line row.
        QCOMPARE(view->rowHeight(4), vorka::twips(440));
        QCOMPARE(view->rowHeight(5), vorka::twips(260));
        QCOMPARE(view->rowHeight(7), vorka::twips(440));
        QCOMPARE(f.window->range().endTitle(), 9);

        f.window->undoStack().undo();
        QCOMPARE(table(f), before);
        // After undo, the taller height is back on the row it left.
        QCOMPARE(view->rowHeight(5), vorka::twips(440));
        QCOMPARE(f.window->range().endTitle(), 10);
        f.window->undoStack().redo();
        QCOMPARE(table(f), after);
        QCOMPARE(f.window->range().endTitle(), 9);
    }

    void deletingTheOnlySubtitleLeavesTheHeader()
    {
        WindowFixture f;
        open(f, generatedSrt(1));
        const QList<Row> before = table(f);
        // Cleared so that the beep count below covers only the delete.
        f.messages.clear();
        choose(f, 1, "mnuDelete");
        QCOMPARE(f.rows(), 1);
        QVERIFY(f.window->table()->isVisible());
        // With no rows, the header still shows its captions; column 3 is "Title text".
        QCOMPARE(f.window->table()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Title text"));
        // An empty list has the range 0 to 0.
        QCOMPARE(f.window->range().startTitle(), 0);
        QCOMPARE(f.window->range().endTitle(), 0);
        // The start label shows a zero time.
        QCOMPARE(f.text("LabelStart"), QStringLiteral("00:00:00,000"));
        QCOMPARE(f.messages.beeps(), 0);
        f.window->undoStack().undo();
        QCOMPARE(table(f), before);
        // Undo brings the range back to start at subtitle 1.
        QCOMPARE(f.window->range().startTitle(), 1);
    }

    void aRightPressOnANumberOpensTheMenuForThatRow()
    {
        WindowFixture f;
        open(f, generatedSrt(10));
        QWidget *viewport = f.window->table()->viewport();
        QMenu *menu = rowMenu(f)->menu();
        // A right press on another column of row 3 does not open the menu; only the Number column
        // does.
        QTest::mousePress(viewport, Qt::RightButton, {}, centre(f, 3, Column::Start));
        QVERIFY(!menu->isVisible());
        // No click first; another row clicked before does not decide.
        QTest::mousePress(viewport, Qt::RightButton, {}, centre(f, 6, Column::Number));
        QVERIFY(menu->isVisible());
        menu->hide();
        // The left click makes row 3 current.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, centre(f, 3, Column::Number));
        QTest::mousePress(viewport, Qt::RightButton, {}, centre(f, 6, Column::Number));
        QVERIFY(menu->isVisible());
        // Opening the menu on row 6 does not move the cursor from row 3.
        QCOMPARE(f.window->table()->currentRow(), 3);
        // The context-menu event that follows a right press on X11 goes unanswered by the table;
        // the window's own Edit menu must not open over the row menu.
        const QPoint at = centre(f, 6, Column::Number);
        // Sends the context-menu event by hand, with the local and global positions of the pressed
        // point.
        QContextMenuEvent context(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &context);
        QVERIFY(!f.window->findChild<QMenu *>(QStringLiteral("mnuEdit"))->isVisible());
        QVERIFY(menu->isVisible());
        menu->hide();
        // The delete acts on the menu's row 6, not the current row 3: row 6 now holds subtitle 7,
        // row 3 is unchanged, and nine subtitles remain with the header.
        menu->findChild<QAction *>(QStringLiteral("mnuDelete"))->trigger();
        QCOMPARE(f.cell(6, Column::Text), QStringLiteral("Subtitle 7"));
        QCOMPARE(f.cell(3, Column::Text), QStringLiteral("First line 3\r\nSecond line 3"));
        QCOMPARE(f.rows(), 10);
    }

    // The menu row follows where the left button is released, not where it was pressed: press on
    // 7, move over 5 and 4, release on 4.
    void aDragEndsOnTheRowItWasReleasedOver()
    {
        WindowFixture f;
        open(f, generatedSrt(10));
        QWidget *viewport = f.window->table()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, centre(f, 7, Column::Start));
        QTest::mouseMove(viewport, centre(f, 5, Column::Start));
        QTest::mouseMove(viewport, centre(f, 4, Column::Start));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(f, 4, Column::Start));
        QCOMPARE(f.window->table()->currentRow(), 4);
        QCOMPARE(rowMenu(f)->menuRow(), 4);
    }

    void aMenuRowPastTheEndOfAShorterListIsReported()
    {
        // Each of the three commands is run through a pointer to member, each on a fresh window.
        for (auto command : {&vorka::RowMenu::deleteTitle, &vorka::RowMenu::addBefore, &vorka::RowMenu::addAfter}) {
            WindowFixture f;
            open(f, generatedSrt(10));
            // A left click on a number also sets the menu row.
            QTest::mouseClick(f.window->table()->viewport(), Qt::LeftButton, {}, centre(f, 3, Column::Number));
            QCOMPARE(rowMenu(f)->menuRow(), 3);
            // The list shortened elsewhere, with no release over the table since.
            f.window->model().truncate(2);
            const QList<Row> before = table(f);
            (rowMenu(f)->*command)();
            // The command changes nothing, pushes no undo step, resets the menu row to 0 and shows
            // exactly one message naming the row.
            QCOMPARE(table(f), before);
            QCOMPARE(rowMenu(f)->menuRow(), 0);
            QCOMPARE(f.window->undoStack().count(), 0);
            QCOMPARE(f.messages.shown().size(), 1);
            QCOMPARE(f.messages.shown().constFirst().text, QStringLiteral("Subtitle 3 no longer exists."));
        }
    }
};

VORKA_TEST_CLASS(RowMenuTest, "rowmenu_test")
#include "rowmenu_test.moc"
