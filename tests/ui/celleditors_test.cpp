// Editing in place: the time editor strip, the text editor and a click on a subtitle number.
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/celleditors.h"
#include "ui/longlineedit.h"
#include "ui/rowmenu.h"
#include "windowfixture.h"

using vorka::Column;

// Each slot builds its own WindowFixture, opens a generated list and drives the table with real
// mouse and key events. It then checks the cells, the undo stack and the editors, which are found
// by object name: "Picture1" for the time strip, "TxTime" for its field and "Text12" for the text
// editor.
class CellEditorsTest : public QObject {
    Q_OBJECT

private:
    // A list of 30 whose subtitle 2 starts at 00:01:02,345 and whose subtitle 3 has two lines.
    static void open(WindowFixture &f, bool withVideo = false)
    {
        // The replace only takes effect if generatedSrt writes subtitle 2 with exactly this time
        // line. If there is no match, QByteArray::replace leaves the text as it was, and every
        // later comparison with 00:01:02,345 fails.
        QByteArray srt = generatedSrt(30);
        srt.replace("00:00:06,000 --> 00:00:08,000", "00:01:02,345 --> 00:01:04,000");
        const QString path = f.write("film.srt", srt);
        // The video is only a file with the same base name next to the subtitles; the tests that
        // pass withVideo look at the seeks recorded by f.player.
        if (withVideo)
            f.write("film.mp4", "x");
        f.window->files().OpenFromCommandLine(path);
        // Clicks, double clicks and focus checks need an active window, so every test waits for
        // activation before it touches the table.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    }

    static QPoint cellCentre(WindowFixture &f, int row, Column column)
    {
        vorka::SubtitleTableView *table = f.window->table();
        // visualRect of a row outside the viewport lies outside it, so a click on a row such as 12
        // would miss without the scroll first.
        table->scrollTo(f.window->model().indexOf(row, column));
        return table->visualRect(f.window->model().indexOf(row, column)).center();
    }

    static void clickCell(WindowFixture &f, int row, Column column)
    {
        QTest::mouseClick(f.window->table()->viewport(), Qt::LeftButton, {}, cellCentre(f, row, column));
    }

    // A double click on a time or a text opens its editor: a click, then the second press.
    static void editCell(WindowFixture &f, int row, Column column)
    {
        clickCell(f, row, column);
        QTest::mouseDClick(f.window->table()->viewport(), Qt::LeftButton, {}, cellCentre(f, row, column));
    }

    // The field is looked up by name on each call, so it is found again after the strip has been
    // closed and reopened.
    static QLineEdit *timeField(WindowFixture &f) { return f.child<QLineEdit>("TxTime"); }

    // Keys to the open time field from a caret moved there by keys: Home, then Right `caret`
    // times; -1 starts from the whole time selected, as it opened. '^' is Up, 'v' Down.
    static void typeTime(WindowFixture &f, int caret, const QString &keys)
    {
        QLineEdit *field = timeField(f);
        QVERIFY(field->hasFocus());
        // With a caret of -1 no keys move the caret, so the first typed key replaces the whole
        // selected time.
        if (caret >= 0) {
            QTest::keyClick(field, Qt::Key_Home);
            for (int k = 0; k < caret; ++k)
                QTest::keyClick(field, Qt::Key_Right);
        }
        // Any other character goes through keyClicks one at a time, so digits and separators reach
        // the field as typed text rather than as editing keys.
        for (const QChar key : keys) {
            if (key == QLatin1Char('^') || key == QLatin1Char('v'))
                QTest::keyClick(field, key == QLatin1Char('^') ? Qt::Key_Up : Qt::Key_Down);
            else
                QTest::keyClicks(field, QString(key));
        }
    }

private slots:
    // The slider value and the seek count are read before the edit. Opening the editor must leave
    // both unchanged, so the strip never moves the picture.
    void aDoubleClickOnAStartOpensTheTimeEditorOverIt()
    {
        WindowFixture f;
        open(f, true);
        const int slider = f.window->slider()->value();
        const auto seeks = f.player.positionsSet().size();
        editCell(f, 2, Column::Start);

        QWidget *strip = f.child("Picture1");
        QVERIFY(strip->isVisible());
        QCOMPARE(timeField(f)->text(), QStringLiteral("00:01:02,345"));
        // The field takes the typing at once.
        QCOMPARE(QApplication::focusWidget(), timeField(f));
        // Laid over the cell, overlapping its edges.
        const QRect cell = f.window->table()->visualRect(f.window->model().indexOf(2, Column::Start));
        // visualRect is in viewport coordinates, and the strip is placed in its parent's
        // coordinates, so the corner is mapped before it is compared.
        const QPoint cellInPanel = f.window->table()->viewport()->mapTo(strip->parentWidget(), cell.topLeft());
        QCOMPARE(strip->pos(), cellInPanel - QPoint(2, 2));
        QVERIFY(strip->geometry().contains(QRect(cellInPanel, cell.size())));
        QCOMPARE(f.window->slider()->value(), slider);
        QCOMPARE(f.player.positionsSet().size(), seeks);

    }

    void aTimeTypedWithItsSeparatorsIsWrittenOnEnter()
    {
        WindowFixture f;
        open(f);
        editCell(f, 2, Column::End);
        // The typed text replaces the selection and is padded part by part. The point is taken as
        // the millisecond separator and a single 5 as 500, so 0:1:5.5 shows as 00:01:05,500 before
        // Enter.
        typeTime(f, -1, QStringLiteral("0:1:5.5"));
        QCOMPARE(timeField(f)->text(), QStringLiteral("00:01:05,500"));
        QTest::keyClick(timeField(f), Qt::Key_Return);
        QCOMPARE(f.cell(2, Column::End), QStringLiteral("00:01:05,500"));
        QCOMPARE(f.window->undoStack().count(), 1);
    }

    void enterWritesTheJoinedTimeCodeAsOneUndoStep()
    {
        WindowFixture f;
        open(f);
        editCell(f, 2, Column::Start);
        // Nine digits with no separators fill the hours, minutes, seconds and milliseconds in that
        // order: 00 00 07 007.
        typeTime(f, -1, QStringLiteral("000007007"));
        QTest::keyClick(timeField(f), Qt::Key_Return);

        // Enter hides the strip and gives the focus back to the table.
        QVERIFY(!f.child("Picture1")->isVisible());
        QVERIFY(f.window->table()->hasFocus());
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:07,007"));
        // One cell and nothing else: no check against the end or the neighbours, the range stays.
        QCOMPARE(f.cell(2, Column::End), QStringLiteral("00:01:04,000"));
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), 30);
        QCOMPARE(f.window->undoStack().count(), 1);
        QVERIFY(f.window->files().hasUnsavedChanges());

        // Undo and redo move this single cell between the old time and the new one.
        f.window->undoStack().undo();
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:01:02,345"));
        f.window->undoStack().redo();
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:07,007"));
    }

    void aPartTypedPastItsRangeIsWrittenAsWhatItAddsUpTo()
    {
        WindowFixture f;
        open(f);
        editCell(f, 2, Column::Start);
        // A caret of 3 sits before the minutes of 00:01:02,345, and the 60 typed there leaves
        // minutes that are out of range. Enter writes them as one hour: 01:00:02,345.
        typeTime(f, 3, QStringLiteral("60"));
        QTest::keyClick(timeField(f), Qt::Key_Return);
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("01:00:02,345"));
        QCOMPARE(f.window->undoStack().count(), 1);
    }

    void hoursRunPastADayAndUpAndDownCarryAcrossThem()
    {
        WindowFixture f;
        QByteArray srt = generatedSrt(30);
        // Subtitle 1 is given hours past 24 and a three-digit hour, neither of which two-digit
        // hours can hold.
        srt.replace("00:00:03,000 --> 00:00:05,000", "25:00:02,000 --> 100:00:00,000");
        f.window->files().OpenFromCommandLine(f.write("film.srt", srt));
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));

        editCell(f, 1, Column::End);
        // The three-digit hour is shown as it stands, and Enter with no change writes nothing, so
        // the undo stack stays empty.
        QCOMPARE(timeField(f)->text(), QStringLiteral("100:00:00,000"));
        QTest::keyClick(timeField(f), Qt::Key_Return);
        QCOMPARE(f.cell(1, Column::End), QStringLiteral("100:00:00,000"));
        QCOMPARE(f.window->undoStack().count(), 0);

        const struct {
            int caret;
            QString keys, written;
        } cases[] = {{1, "^", "26:00:02,000"}, {6, "vvv", "24:59:59,000"}, {-1, "0:0:2,5", "00:00:02,500"}};
        for (const auto &c : cases) {
            // Each case starts from the same start time, whatever the case before it wrote.
            f.setCell(1, Column::Start, QStringLiteral("25:00:02,000"));
            editCell(f, 1, Column::Start);
            typeTime(f, c.caret, c.keys);
            QTest::keyClick(timeField(f), Qt::Key_Return);
            QCOMPARE(f.cell(1, Column::Start), c.written);
        }
    }

    void scrollingTheTableClosesTheEditorWithoutWriting()
    {
        WindowFixture f;
        open(f);
        editCell(f, 2, Column::Start);
        // Caret 6 is before the seconds, so 44 would make 00:01:44,345, but scrolling closes the
        // strip and the cell keeps 00:01:02,345.
        typeTime(f, 6, QStringLiteral("44"));
        f.window->table()->verticalScrollBar()->setValue(3);
        QVERIFY(!f.child("Picture1")->isVisible());
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:01:02,345"));

        editCell(f, 3, Column::Text);
        QVERIFY(f.child("Text12")->isVisible());
        f.window->table()->verticalScrollBar()->setValue(0);
        QVERIFY(!f.child("Text12")->isVisible());
        // An empty stack shows that neither the time edit nor the text editor wrote anything when
        // the scrolling closed them.
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    void theFocusLeavingTheTimeEditorWritesTheEditBack()
    {
        WindowFixture f;
        open(f);
        editCell(f, 2, Column::Start);
        typeTime(f, 6, QStringLiteral("44"));
        // Moving the focus to another control closes the strip and writes 00:01:44,345 as one
        // step.
        f.child("Text13")->setFocus(Qt::MouseFocusReason); // another control of the window
        QVERIFY(!f.child("Picture1")->isVisible());
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:01:44,345"));
        QCOMPARE(f.window->undoStack().count(), 1);

        // A click on another cell moves the focus before the current cell: the edit still
        // lands in the cell it was typed for, and the clicked cell gets the editor.
        editCell(f, 4, Column::Start);
        // Subtitle 4 starts at 00:00:12,000 and caret 9 is before its milliseconds, so 005 makes
        // 00:00:12,005.
        typeTime(f, 9, QStringLiteral("005"));
        editCell(f, 5, Column::End);
        QVERIFY(f.child("Picture1")->isVisible());
        QCOMPARE(timeField(f)->text(), QStringLiteral("00:00:17,000"));
        QCOMPARE(f.cell(4, Column::Start), QStringLiteral("00:00:12,005"));
        QCOMPARE(f.cell(5, Column::End), QStringLiteral("00:00:17,000"));
        // The stack holds two steps: the edit written when the focus left the strip, and this one.
        // One undo takes back only the edit of subtitle 4.
        QCOMPARE(f.window->undoStack().count(), 2);
        f.window->undoStack().undo();
        QCOMPARE(f.cell(4, Column::Start), QStringLiteral("00:00:12,000"));
    }

    void theSliderMovingTheCurrentCellWritesTheEditBack()
    {
        WindowFixture f;
        open(f);
        editCell(f, 4, Column::End);
        // Subtitle 4 ends at 00:00:14,000, so 005 at the milliseconds makes 00:00:14,005.
        typeTime(f, 9, QStringLiteral("005"));
        // As the preview does during playback.
        f.window->slider()->setValue(9);
        QVERIFY(!f.child("Picture1")->isVisible());
        QCOMPARE(f.cell(4, Column::End), QStringLiteral("00:00:14,005"));
        // Moving the slider to 9 makes row 9 current, and the pending edit is written to row 4
        // before that happens.
        QCOMPARE(f.window->table()->currentRow(), 9);
        QCOMPARE(f.window->undoStack().count(), 1);
    }

    void theTextEditorKeepsBothLinesAndShiftEnterAddsOne()
    {
        WindowFixture f;
        open(f);
        const int height = f.window->table()->rowHeight(2);
        // The columns fit the view: the click scrolls nothing sideways and the editor stays open.
        const QModelIndex cell = f.window->model().indexOf(3, Column::Text);
        // The clicks are sent at the cell's place without the scrollTo that editCell does, so any
        // sideways scroll caused by opening the editor would show.
        QTest::mouseClick(f.window->table()->viewport(), Qt::LeftButton, {},
                          f.window->table()->visualRect(cell).center());
        QTest::mouseDClick(f.window->table()->viewport(), Qt::LeftButton, {},
                           f.window->table()->visualRect(cell).center());
        auto *editor = f.child<QPlainTextEdit>("Text12");
        // The wait goes past the double-click interval, so any late reaction to the clicks has
        // happened before the scroll bar and the editor are checked.
        QTest::qWait(QApplication::doubleClickInterval() + 200);
        QCOMPARE(f.window->table()->horizontalScrollBar()->value(), 0);
        QVERIFY(!f.window->table()->horizontalScrollBar()->isVisible());
        const QHeaderView *header = f.window->table()->horizontalHeader();
        // The right edge of the text column lies inside the viewport, which is why no horizontal
        // scroll bar is needed.
        QVERIFY(header->sectionPosition(3) + header->sectionSize(3) <= f.window->table()->viewport()->width());
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->toPlainText(), QStringLiteral("First line 3\nSecond line 3"));
        // The caret starts at the end, so the typing below adds to the last line.
        QVERIFY(editor->textCursor().atEnd());
        // Taller than its two-line row: 720 twips over 440.
        QCOMPARE(editor->height(), vorka::twips(720));
        QCOMPARE(height, vorka::twips(440));

        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(editor, "Third");
        // The editor grew for the third line: the first still shows at its top, the caret below...
        QCOMPARE(editor->cursorForPosition(QPoint(4, 4)).blockNumber(), 0);
        QVERIFY(editor->viewport()->rect().contains(editor->cursorRect()));
        QVERIFY(editor->height() > vorka::twips(720));
        // ... and has no scroll bar over lines that all fit.
        QTRY_VERIFY(!editor->verticalScrollBar()->isVisible());
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        QVERIFY(f.window->table()->hasFocus());
        // The editor shows lines split by \n, but the cell is written with \r\n between the lines.
        QCOMPARE(f.cell(3, Column::Text), QStringLiteral("First line 3\r\nSecond line 3\r\nThird"));
        QCOMPARE(f.window->table()->rowHeight(2), height);
        f.window->undoStack().undo();
        QCOMPARE(f.cell(3, Column::Text), QStringLiteral("First line 3\r\nSecond line 3"));
    }

    void theTextEditorWritesBackOnTabAndOnSave()
    {
        WindowFixture f;
        open(f);
        editCell(f, 1, Column::Text);
        auto *editor = f.child<QPlainTextEdit>("Text12");
        // Subtitle 1 has a single line, and its editor is 345 twips high, against 720 for the
        // two-line subtitle 3.
        QCOMPARE(editor->height(), vorka::twips(345));
        QTest::keyClicks(editor, " more");
        QTest::keyClick(editor, Qt::Key_Tab);
        QVERIFY(!editor->isVisible());
        // Tab writes the text and closes the editor, just as Enter does.
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Subtitle 1"" more"));

        // Still open when "Save .srt" is clicked: the file holds it.
        editCell(f, 2, Column::Text);
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, " typed");
        const QString saved = f.path("saved.srt");
        // The save dialog's answer is queued before "Command1" is clicked, so the save runs while
        // the text editor still holds " typed".
        f.dialog.answer(saved);
        f.click("Command1");
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Subtitle 2 typed\r\n"));
        // There are two steps: the Tab edit and the open editor's text written by the save. Undo
        // takes back only the second one.
        QCOMPARE(f.window->undoStack().count(), 2);
        f.window->undoStack().undo();
        QCOMPARE(f.cell(2, Column::Text), QStringLiteral("Subtitle 2"));
    }

    void aVeryLongTextIsShownShortenedAndEditedWhole()
    {
        WindowFixture f;
        const QByteArray longText(200000, 'x');
        f.window->files().OpenFromCommandLine(f.write("long.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + longText
                                                               + "\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nShort\r\n\r\n"));
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        const QModelIndex cell = f.window->model().indexOf(1, Column::Text);
        const QString shown = f.window->model().data(cell, Qt::DisplayRole).toString();
        // The shown text is cut to 500 characters followed by an ellipsis, while the cell itself
        // keeps all 200000.
        QCOMPARE(shown, QString(500, QLatin1Char('x')) + QChar(0x2026));
        // data() with no role uses the display role, and a short text is shown unchanged.
        QCOMPARE(f.window->model().data(f.window->model().indexOf(2, Column::Text)).toString(), QStringLiteral("Short"));
        QCOMPARE(f.cell(1, Column::Text).size(), longText.size());

        editCell(f, 1, Column::Text);
        auto *editor = f.child<vorka::LongLineEdit>("Text12");
        QVERIFY(editor->isVisible());
        // The editor receives the whole stored text, not the shortened display.
        QCOMPARE(editor->text().size(), longText.size());
    }

    void aNumberSelectsTheSubtitleAndMovesSliderAndVideo()
    {
        WindowFixture f;
        open(f, true);
        clickCell(f, 3, Column::Text);
        const auto seeks = f.player.positionsSet().size();
        clickCell(f, 12, Column::Number);
        QCOMPARE(f.window->table()->currentRow(), 12);
        // Every column of the row is selected, so a click on the number selects the whole
        // subtitle.
        QCOMPARE(f.window->table()->selectionModel()->selectedIndexes().size(), f.window->model().columnCount());
        QCOMPARE(f.window->slider()->value(), 12);
        // Subtitle 12 starts at 12 × 3 s, so the preview seeks to 36000 ms, and the player gets
        // that single position.
        QCOMPARE(f.window->preview().seekTime(), vorka::Milliseconds{36000});
        QCOMPARE(f.player.positionsSet().mid(seeks), QList<qint64>{36000});
        QVERIFY(!f.child("Text12")->isVisible());
        QCOMPARE(f.child<QPlainTextEdit>("Text12")->toPlainText(), QString());
        QVERIFY(!f.child("Picture1")->isVisible());
    }

    void aNumberWithoutAVideoStillSelectsAndMovesTheSlider()
    {
        WindowFixture f;
        open(f);
        clickCell(f, 7, Column::Number);
        QCOMPARE(f.window->table()->currentRow(), 7);
        QCOMPARE(f.window->slider()->value(), 7);
        // Without a video the preview still works out the seek time: subtitle 7 starts at 7 × 3 s
        // = 21000 ms.
        QCOMPARE(f.window->preview().seekTime(), vorka::Milliseconds{21000});
    }

    void aRightClickOpensNoEditor()
    {
        WindowFixture f;
        open(f);
        // Escape and the focus given back to the table make sure no editor is open before the
        // right clicks.
        clickCell(f, 2, Column::Start);
        QTest::keyClick(f.window->table(), Qt::Key_Escape);
        f.window->table()->setFocus();
        QVERIFY(!f.child("Picture1")->isVisible());
        QTest::mouseClick(f.window->table()->viewport(), Qt::RightButton, {}, cellCentre(f, 2, Column::Start));
        QVERIFY(!f.child("Picture1")->isVisible());
        QTest::mouseClick(f.window->table()->viewport(), Qt::RightButton, {}, cellCentre(f, 2, Column::Text));
        QVERIFY(!f.child("Text12")->isVisible());
    }

    void theHeaderForgetsTheMenuRow()
    {
        WindowFixture f;
        open(f);
        auto *menu = f.window->findChild<vorka::RowMenu *>(QStringLiteral("RowMenu"));
        clickCell(f, 4, Column::Number);
        QCOMPARE(menu->menuRow(), 4);
        QHeaderView *header = f.window->table()->horizontalHeader();
        // The click lands 5 pixels inside header section 1. It clears the menu row to 0 but leaves
        // the current row at 4.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(1) + 5, 5));
        QCOMPARE(menu->menuRow(), 0);
        QCOMPARE(f.window->table()->currentRow(), 4);
    }
};

VORKA_TEST_CLASS(CellEditorsTest, "celleditors_test")
#include "celleditors_test.moc"
