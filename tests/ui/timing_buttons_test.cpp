// The offset panel and the timing buttons driven as a user does: fields, clicks, confirmations
// answered through the message stand-in, and the undo steps the commands leave.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "messages/outcometext.h"
#include "platform/qtmessageboxes.h"
#include "timing/cut.h"
#include "timing/fitend.h"
#include "timing/fixoverlaps.h"
#include "timing/replace.h"
#include "timing/shift.h"
#include "timing/stretch.h"
#include "ui/replacedialog.h"
#include "ui/timingcommands.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::Subtitle;

namespace {

// One subtitle written exactly as given; the strings are not checked, so a malformed or reversed
// time reaches the file as it stands.
struct Row {
    const char *start;
    const char *end;
    const char *text;
};

// Builds SRT text in memory: each row becomes a block numbered from 1, then the start and end
// joined by " --> ", then the text, each line ending in CRLF with a blank line after the block.
// For example, {{"00:00:01,000", "00:00:02,000", "a"}} gives "1\r\n00:00:01,000 -->
// 00:00:02,000\r\na\r\n\r\n". An empty list gives an empty array.
QByteArray srtOf(std::initializer_list<Row> rows)
{
    QByteArray out;
    int number = 1;
    for (const Row &row : rows) {
        out += QByteArray::number(number++) + "\r\n" + row.start + " --> " + row.end + "\r\n" + row.text + "\r\n\r\n";
    }
    return out;
}

// The rows as "start-end" pairs, for compact comparisons.
QStringList spans(const WindowFixture &f)
{
    QStringList result;
    // Row 0 is skipped. In the cut test, f.rows() is 3 while only two subtitles remain, so
    // subtitle rows start at 1.
    for (int row = 1; row < f.rows(); ++row)
        result << f.cell(row, Column::Start) + QLatin1Char('-') + f.cell(row, Column::End);
    return result;
}

} // namespace

class TimingButtonsTest : public QObject {
    Q_OBJECT

private:
    // Writes the SRT into the fixture, opens it the way a command-line path would be opened and
    // waits for the window to show. Messages are cleared last, so whatever loading showed never
    // counts in a test's later checks.
    static void open(WindowFixture &f, const QByteArray &srt, bool withVideo = false)
    {
        const QString path = f.write(QStringLiteral("film.srt"), srt);
        // A video file with the same base name is written only when asked. The tests that move
        // f.player and rely on a video end pass true.
        if (withVideo)
            f.write(QStringLiteral("film.mp4"), "x");
        f.window->files().OpenFromCommandLine(path);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.messages.clear();
    }

    // Picks the range the way a user does: move the slider, press Command4 for the start, move it
    // again, press Command5 for the end. It then checks that the window's range really became
    // first to last, so later failures are not blamed on the selection.
    static void selectRange(WindowFixture &f, int first, int last)
    {
        f.window->slider()->setValue(first);
        f.click("Command4");
        f.window->slider()->setValue(last);
        f.click("Command5");
        QCOMPARE(f.window->range().startTitle(), first);
        QCOMPARE(f.window->range().endTitle(), last);
    }

    // The argument order is hours, minutes, seconds, milliseconds, mapped to Text15, Text14,
    // Text13 and Text16, as the sums in the offset test show. setText bypasses key filtering, so
    // invalid values reach the fields and are only normalised when the offset is read.
    static void setOffset(WindowFixture &f, const char *h, const char *m, const char *s, const char *ms)
    {
        f.child<QLineEdit>("Text15")->setText(QString::fromLatin1(h));
        f.child<QLineEdit>("Text14")->setText(QString::fromLatin1(m));
        f.child<QLineEdit>("Text13")->setText(QString::fromLatin1(s));
        f.child<QLineEdit>("Text16")->setText(QString::fromLatin1(ms));
    }

    // The lookup is dereferenced without a check, so a missing TimingCommands child fails inside
    // the fixture rather than here.
    static vorka::TimingCommands &commands(WindowFixture &f)
    {
        return *f.child<vorka::TimingCommands>("TimingCommands");
    }

    // The tests expect this action's text to be "Undo " followed by the command text of the step
    // on top of the stack.
    static QString undoText(WindowFixture &f)
    {
        return f.window->findChild<QAction *>(QStringLiteral("mnuUndo"))->text();
    }

    // Joins each recorded box as "kind:text", so the kind and the wording are compared together in
    // one list.
    static QStringList shownTexts(const WindowFixture &f)
    {
        QStringList texts;
        for (const auto &shown : f.messages.shown())
            texts << shown.kind + QLatin1Char(':') + shown.text;
        return texts;
    }

private slots:
    // --- The offset fields ---------------------------------------------------------------------

    void offsetFieldsFilterTypingAndRewriteOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed"); // after the field was emptied with Backspace
        QTest::addColumn<QString>("whileTyping");
        QTest::addColumn<QString>("afterLeaving");
        // The field accepts "7" as typed and pads it to three digits only when focus leaves.
        QTest::newRow("milliseconds padded") << "Text16" << "7" << "7" << "007";
        QTest::newRow("two digits of milliseconds") << "Text16" << "45" << "45" << "045";
        // Minutes above 59 are reset to 00 on leaving, not clamped to 59; hours above 23 behave
        // the same way.
        QTest::newRow("minutes above 59") << "Text14" << "75" << "75" << "00";
        QTest::newRow("hours above 23") << "Text15" << "24" << "24" << "00";
        QTest::newRow("hours 23 kept") << "Text15" << "23" << "23" << "23";
        // Only digits get through while typing: "1/:2" keeps just 1 and 2.
        QTest::newRow("slash and colon refused") << "Text13" << "1/:2" << "12" << "12";
        QTest::newRow("letters refused") << "Text13" << "a5b" << "5" << "05";
        QTest::newRow("emptied field") << "Text14" << "" << "" << "00";
        // Typing stops at three characters, so the 4 and 5 are dropped.
        QTest::newRow("max length") << "Text16" << "12345" << "123" << "123";
    }

    void offsetFieldsFilterTypingAndRewriteOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, whileTyping);
        QFETCH(QString, afterLeaving);
        WindowFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // Each data row names the field by its object name.
        auto *edit = f.child<QLineEdit>(field.toLatin1().constData());
        edit->setFocus();
        // End followed by three Backspaces empties any field of up to three characters, whatever
        // it held at start.
        QTest::keyClick(edit, Qt::Key_End);
        for (int k = 0; k < 3; ++k)
            QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString());
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), whileTyping);
        // Moving focus to another field is what counts as leaving. Text15 itself cannot be the
        // target when it is the field under test, so Text14 is used then.
        f.child<QLineEdit>(field == QLatin1String("Text15") ? "Text14" : "Text15")->setFocus();
        QCOMPARE(edit->text(), afterLeaving);
    }

    // Home, Delete, Right, Delete removes the first and then the third of three characters,
    // leaving "0". A 9 typed at the end gives "09", padded to "009" on leaving.
    void deleteAndArrowsEditTheField()
    {
        WindowFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto *edit = f.child<QLineEdit>("Text16");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("0"));
        QTest::keyClicks(edit, QStringLiteral("9"));
        QCOMPARE(edit->text(), QStringLiteral("09"));
        f.child<QLineEdit>("Text15")->setFocus();
        QCOMPARE(edit->text(), QStringLiteral("009"));
    }

    // The offset sums the four fields in milliseconds and Command10 resets them all.
    void theOffsetAddsTheFourFieldsAndClearZeroesThem()
    {
        WindowFixture f;
        setOffset(f, "01", "02", "03", "004");
        // 1 × 3 600 000 + 2 × 60 000 + 3 × 1 000 + 4 = 3 723 004.
        QCOMPARE(commands(f).offset().count(), 3'723'004);
        // A field that still holds what the user typed counts as it will show after leaving.
        setOffset(f, "", "75", "5", "7");
        // The empty hours count as 0 and minutes 75 as 0, giving 5 × 1 000 + 7 = 5 007.
        QCOMPARE(commands(f).offset().count(), 5007);
        // Reading the offset rewrote the field, just as leaving it would.
        QCOMPARE(f.text("Text14"), QStringLiteral("00"));
        setOffset(f, "23", "59", "59", "999");
        // 23:59:59,999 is the largest offset the fields allow: 86 399 999 ms.
        QCOMPARE(commands(f).offset().count(), 86'399'999);
        f.click("Command10");
        QCOMPARE(f.text("Text15"), QStringLiteral("00"));
        QCOMPARE(f.text("Text14"), QStringLiteral("00"));
        QCOMPARE(f.text("Text13"), QStringLiteral("00"));
        QCOMPARE(f.text("Text16"), QStringLiteral("000"));
        QCOMPARE(commands(f).offset().count(), 0);
    }

    // --- Shift ---------------------------------------------------------------------------------

    void shiftLaterAndEarlierOneStepEachThatUndoAndRedoExactly()
    {
        // As the checks below show, subtitle n of generatedSrt starts at 3n seconds and lasts 2 s:
        // row 5 is 15,000 to 17,000.
        WindowFixture f;
        open(f, generatedSrt(20));
        selectRange(f, 5, 9);
        const std::vector<Subtitle> original = f.window->model().document().subtitles();
        setOffset(f, "00", "00", "01", "500");

        // Command6 shifts the range 5 to 9 later by 1,500 ms. Rows 4 and 10 keep their times.
        f.click("Command6");
        QCOMPARE(f.cell(5, Column::Start), QStringLiteral("00:00:16,500"));
        QCOMPARE(f.cell(9, Column::End), QStringLiteral("00:00:30,500"));
        QCOMPARE(f.cell(4, Column::Start), QStringLiteral("00:00:12,000"));
        // The shift does not avoid overlaps: row 9 now ends at 30,500, after row 10 starts at
        // 30,000.
        QCOMPARE(f.cell(10, Column::Start), QStringLiteral("00:00:30,000"));
        QCOMPARE(f.text("LabelStart"), QStringLiteral("00:00:16,500"));
        // LabelEnd shows the start of the last subtitle in the range, 27,000 + 1,500, not its end.
        QCOMPARE(f.text("LabelEnd"), QStringLiteral("00:00:28,500"));
        // A successful shift shows no box at all.
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.window->undoStack().count(), 1);
        QCOMPARE(undoText(f), QStringLiteral("Undo Shift later 00:00:01,500"));
        QVERIFY(f.window->files().hasUnsavedChanges());
        const std::vector<Subtitle> shifted = f.window->model().document().subtitles();

        f.window->undoStack().undo();
        QVERIFY(f.window->model().document().subtitles() == original);
        QCOMPARE(f.text("LabelStart"), QStringLiteral("00:00:15,000"));
        // Undoing back to the opened state also clears the unsaved flag.
        QVERIFY(!f.window->files().hasUnsavedChanges());
        f.window->undoStack().redo();
        QVERIFY(f.window->model().document().subtitles() == shifted);
        QCOMPARE(f.text("LabelStart"), QStringLiteral("00:00:16,500"));

        // Command3 moves earlier by the same offset. It lands exactly on the original times but
        // still adds a second step instead of popping the first.
        f.click("Command3");
        QVERIFY(f.window->model().document().subtitles() == original);
        QCOMPARE(undoText(f), QStringLiteral("Undo Shift earlier 00:00:01,500"));
        QCOMPARE(f.window->undoStack().count(), 2);
    }

    // Subtracting 1,500 ms from 1,000 stops at 0, while the end 2,000 becomes 500. Each time is
    // clamped separately, so the length shrinks.
    void shiftEarlierStopsEachTimeAtZero()
    {
        WindowFixture f;
        open(f, srtOf({{"00:00:01,000", "00:00:02,000", "a"}}));
        setOffset(f, "00", "00", "01", "500");
        f.click("Command3");
        QCOMPARE(spans(f), QStringList{QStringLiteral("00:00:00,000-00:00:00,500")});
    }

    // The zero-offset check comes before the range check. With offset 0 neither button reports
    // anything; with 1 ms, both report the missing range.
    void shiftNeedsARangeButAZeroOffsetDoesNothingAtAll()
    {
        WindowFixture f;
        open(f, generatedSrt(5));
        f.window->slider()->setValue(2);
        f.click("Command4"); // start chosen, end not
        const QStringList before = spans(f);

        f.click("Command6");
        f.click("Command3");
        QVERIFY(f.messages.shown().isEmpty());

        setOffset(f, "00", "00", "00", "001");
        f.click("Command6");
        f.click("Command3");
        QCOMPARE(shownTexts(f), (QStringList{QStringLiteral("information:You must select title range."),
                                             QStringLiteral("information:You must select title range.")}));
        // Every box in this test carries the application title.
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("Vorka SRT"));
        QCOMPARE(spans(f), before);
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    void aTimePastTheLargestStopsTheCommandWithItsReasonAndChangesNothing_data()
    {
        // A time planted near 596:31:23,647 that the command would carry past it. Moving earlier
        // and shrinking never make a time larger, so they cannot fail this way.
        QTest::addColumn<QString>("button");
        // Whether the button asks a question first, which must be answered yes to reach the
        // failing step.
        QTest::addColumn<bool>("asks");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("time");
        const int start = static_cast<int>(Column::Start);
        const int end = static_cast<int>(Column::End);
        // Row 4's end plus 2,000 ms would be 596:31:25,000, past the limit by 1,353 ms.
        QTest::newRow("later") << "Command6" << false << 4 << end << "596:31:23,000";
        // The stretch factor is above one, so the planted end, already close to the limit, is
        // carried past it.
        QTest::newRow("stretch") << "Command8" << false << 4 << end << "596:31:23,000";
        // The subtitle before the range ends after it: the rest moves later by the difference.
        QTest::newRow("cut") << "Command12" << true << 1 << end << "596:31:23,000";
        // The last subtitle ends before it starts; its repaired end would pass the limit.
        QTest::newRow("fix overlaps") << "Command17" << false << 5 << start << "596:31:23,000";
        // With the player at 20,000 ms the list is fitted to that end, and the planted time is
        // carried past the limit.
        QTest::newRow("fit end") << "cmdEndFix" << true << 4 << end << "596:31:23,000";
    }

    void aTimePastTheLargestStopsTheCommandWithItsReasonAndChangesNothing()
    {
        QFETCH(QString, button);
        QFETCH(bool, asks);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, time);
        WindowFixture f;
        open(f, generatedSrt(5), true);
        selectRange(f, 2, 4);
        // Plants the near-limit time in the given row and column through the table, as a user edit
        // would.
        QVERIFY(f.setCell(row, static_cast<Column>(column), time));
        // Clears whatever step the planting left, so the final count of 0 reflects only the
        // command.
        f.window->undoStack().clear();
        const std::vector<Subtitle> before = f.window->model().document().subtitles();
        setOffset(f, "00", "00", "02", "000");
        // 20 s is the video position that fit end takes as the video end; the other buttons ignore
        // it.
        QVERIFY(f.player.setPosition(vorka::Milliseconds{20000}));
        if (asks)
            f.messages.answerQuestion(true);
        f.click(button.toLatin1().constData());
        // Buttons that ask show the question first, so the refusal is always the last box.
        QCOMPARE(f.messages.shown().size(), asks ? 2 : 1);
        const QString text = f.messages.shown().last().text;
        QVERIFY2(text.startsWith(QStringLiteral("Nothing was changed: ")) &&
                     text.contains(QStringLiteral("beyond the largest time a subtitle can have")),
                 qPrintable(text));
        // The whole list and the undo stack must be untouched: the command fails as a unit, with
        // no partial move.
        QVERIFY(f.window->model().document().subtitles() == before);
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    // --- Stretch and shrink --------------------------------------------------------------------

    void stretchAndShrinkScaleTheRangeByTheRoundedFactor()
    {
        WindowFixture f;
        open(f, srtOf({{"00:00:50,000", "00:00:52,000", "a"}, {"00:01:40,000", "00:01:42,000", "b"}}));
        // 6 ms against the last start of 100,000 ms gives a factor of 100,006 / 100,000.
        setOffset(f, "00", "00", "00", "006");
        f.click("Command8");
        // 1.00006 rounds to 1.0001: 50 000 ms becomes 50 005, 52 000 ms 52 005.2, kept as 52 005.
        QCOMPARE(spans(f), (QStringList{QStringLiteral("00:00:50,005-00:00:52,005"),
                                       QStringLiteral("00:01:40,010-00:01:42,010")}));
        QCOMPARE(undoText(f), QStringLiteral("Undo Stretch 00:00:00,006"));
        // The end label shows the start of the last subtitle, scaled along with the rest.
        QCOMPARE(f.text("LabelEnd"), QStringLiteral("00:01:40,010"));
        // Undo first, so the shrink below works from the original times.
        f.window->undoStack().undo();

        setOffset(f, "00", "00", "01", "000");
        f.click("Command7");
        // 100 000 / 101 000 rounds to 0.9901; 50 000 ms becomes 49 505.
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:01:39,010"));
        QCOMPARE(f.cell(1, Column::Start), QStringLiteral("00:00:49,505"));
        QCOMPARE(undoText(f), QStringLiteral("Undo Shrink 00:00:01,000"));
        QVERIFY(f.messages.shown().isEmpty());
    }

    // With 4 ms on a last start of 100,000, the factors 1.00004 and 0.99996 both round to 1.0000.
    // Both buttons are then refused, with a plain box and no icon.
    void aFactorOfOneIsRefusedWithoutAnIconAndAZeroOffsetDoesNothing()
    {
        WindowFixture f;
        open(f, srtOf({{"00:01:40,000", "00:01:42,000", "a"}}));
        const QStringList before = spans(f);
        f.click("Command8");
        f.click("Command7");
        QVERIFY(f.messages.shown().isEmpty());

        setOffset(f, "00", "00", "00", "004");
        f.click("Command8");
        f.click("Command7");
        // The wording is checked exactly as shown, spelling included.
        QCOMPARE(shownTexts(f), (QStringList{QStringLiteral("plain:") + QLatin1String("To small time to linear stretch whole subtitle"),
                                             QStringLiteral("plain:") + QLatin1String("To small time to linear shrink whole subtitle")}));
        QCOMPARE(spans(f), before);
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    void stretchWithoutARangeIsRefused()
    {
        // No file is open here, so there is no range.
        WindowFixture f;
        setOffset(f, "00", "00", "01", "000");
        f.click("Command8");
        f.click("Command7");
        QCOMPARE(shownTexts(f), (QStringList{QStringLiteral("information:You must select title range."),
                                             QStringLiteral("information:You must select title range.")}));
    }

    void stretchOnALastStartOfZeroSaysWhyAndChangesNothing()
    {
        WindowFixture f;
        open(f, srtOf({{"00:00:00,000", "00:00:01,000", "a"}}));
        setOffset(f, "00", "00", "01", "000");
        // Stretch has nothing to scale from when the last start is 0, and it refuses with a
        // "Nothing was changed" reason.
        f.click("Command8");
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().first().text.startsWith(QStringLiteral("Nothing was changed: ")));
        QCOMPARE(spans(f), QStringList{QStringLiteral("00:00:00,000-00:00:01,000")});
        // Shrink makes every time zero there.
        f.messages.clear();
        // Shrink's factor here is 0 / 1,000, so both times become zero.
        f.click("Command7");
        QCOMPARE(spans(f), QStringList{QStringLiteral("00:00:00,000-00:00:00,000")});
    }

    // --- Cut -----------------------------------------------------------------------------------

    void cutAsksFirstAndClosesTheGap()
    {
        WindowFixture f;
        // Rows 2 and 3, from 3,000 to 6,000, are cut. "four" then moves 4,000 ms earlier, the end
        // of the last cut subtitle (6,000) less the end of the one before (2,000), and lands at
        // 4,000.
        open(f, srtOf({{"00:00:01,000", "00:00:02,000", "one"},
                       {"00:00:03,000", "00:00:04,000", "two"},
                       {"00:00:05,000", "00:00:06,000", "three"},
                       {"00:00:08,000", "00:00:09,000", "four"}}));
        const std::vector<Subtitle> original = f.window->model().document().subtitles();
        selectRange(f, 2, 3);

        // Answering no still shows the question, but the list stays as it was.
        f.messages.answerQuestion(false);
        f.click("Command12");
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().kind, QStringLiteral("question"));
        QCOMPARE(f.messages.shown().first().text, QString::fromLatin1(vorka::kCutQuestion));
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("Cut range"));
        QVERIFY(f.window->model().document().subtitles() == original);

        f.messages.clear();
        f.messages.answerQuestion(true);
        f.click("Command12");
        // After a yes, only the question appears; a successful cut shows no further box.
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.rows(), 3);
        QCOMPARE(spans(f), (QStringList{QStringLiteral("00:00:01,000-00:00:02,000"),
                                       QStringLiteral("00:00:04,000-00:00:05,000")}));
        // The remaining subtitles are renumbered, so "four" becomes 2.
        QCOMPARE(f.cell(2, Column::Number), QStringLiteral("2"));
        QCOMPARE(f.cell(2, Column::Text), QStringLiteral("four"));
        // After the cut, the range covers the whole shortened list and the slider's maximum
        // follows the new count.
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), 2);
        QCOMPARE(f.window->slider()->maximum(), 2);
        QCOMPARE(undoText(f), QStringLiteral("Undo Cut range 2 to 3"));
        const std::vector<Subtitle> cut = f.window->model().document().subtitles();

        f.window->undoStack().undo();
        QVERIFY(f.window->model().document().subtitles() == original);
        QCOMPARE(f.window->slider()->maximum(), 4);
        // Undo restores the table rows and the slider's maximum as well as the data.
        QCOMPARE(f.window->table()->model()->rowCount(), 4);
        f.window->undoStack().redo();
        QVERIFY(f.window->model().document().subtitles() == cut);
        QCOMPARE(f.window->table()->model()->rowCount(), 2);
    }

    void cutToTheEndDoesNotAskAndTheWholeListOrNoRangeIsRefused()
    {
        WindowFixture f;
        open(f, generatedSrt(4));
        // Right after opening, the range is the whole list, so the cut is refused with a padded
        // message checked exactly.
        f.click("Command12");
        QCOMPARE(shownTexts(f), QStringList{QStringLiteral("information:") + QLatin1String("    You can`t cut whole subtitle, please select range inside subtitle.    ")});

        f.messages.clear();
        selectRange(f, 3, 4);
        // A range that reaches the last subtitle is cut without a question. Rows 1 and 2 keep
        // their times, since nothing follows the range to move.
        f.click("Command12");
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(spans(f), (QStringList{QStringLiteral("00:00:03,000-00:00:05,000"),
                                       QStringLiteral("00:00:06,000-00:00:08,000")}));

        f.window->slider()->setValue(1);
        // Only a start is chosen here. The refusal text differs in its spacing from the one the
        // shift command uses.
        f.click("Command4");
        f.click("Command12");
        QCOMPARE(shownTexts(f), QStringList{QStringLiteral("information:") + QLatin1String("    You must select title range.   ")});
        QCOMPARE(f.rows(), 3);
    }

    // --- Fix overlaps --------------------------------------------------------------------------

    void fixOverlapsReportsItsCountsAndUndoes()
    {
        WindowFixture f;
        open(f, srtOf({{"00:00:01,000", "00:00:03,500", "a"},
                       {"00:00:03,000", "00:00:05,000", "b"},
                       {"00:00:06,000", "00:00:08,000", "c"}}));
        const std::vector<Subtitle> original = f.window->model().document().subtitles();
        f.click("Command17");
        // Row 1 ends at 3,500, after row 2 starts at 3,000, so its end is pulled back to 3,000.
        // That is the one overlap counted.
        QCOMPARE(shownTexts(f), QStringList{QStringLiteral("information:1 overlaps and 0 spans fixed.\r\n")});
        QCOMPARE(f.cell(1, Column::End), QStringLiteral("00:00:03,000"));
        QCOMPARE(undoText(f), QStringLiteral("Undo Fix overlaps"));
        f.window->undoStack().undo();
        QVERIFY(f.window->model().document().subtitles() == original);

        // Nothing to fix: the box still reports, but no step is added.
        f.window->undoStack().redo();
        f.messages.clear();
        f.click("Command17");
        QCOMPARE(shownTexts(f), QStringList{QStringLiteral("information:0 overlaps and 0 spans fixed.\r\n")});
        // The redo put the fixed list back, so nothing is left to fix. The box still reports, and
        // the stack keeps its single step.
        QCOMPARE(f.window->undoStack().count(), 1);
    }

    void fixOverlapsRepairsTheLastSubtitleOutsideTheRangeAndUndoesIt()
    {
        WindowFixture f;
        // Row 3 ends at 59,000, before its start of 60,000.
        open(f, srtOf({{"00:00:01,000", "00:00:02,000", "a"},
                       {"00:00:10,000", "00:00:12,000", "b"},
                       {"00:01:00,000", "00:00:59,000", "c"}}));
        const std::vector<Subtitle> original = f.window->model().document().subtitles();
        selectRange(f, 1, 1);
        f.click("Command17");
        // The last subtitle is repaired even though the range is only row 1. Its end becomes start
        // + 1,000.
        QCOMPARE(f.cell(3, Column::End), QStringLiteral("00:01:01,000"));
        f.window->undoStack().undo();
        QVERIFY(f.window->model().document().subtitles() == original);
    }

    void fixOverlapsWithoutARange()
    {
        WindowFixture f;
        // Without an open file there is no range, and the message wording differs from the shift
        // command's.
        f.click("Command17");
        QCOMPARE(shownTexts(f), QStringList{QStringLiteral("information:") + QLatin1String("Please select title range.")});
    }

    // --- Fit end to video ----------------------------------------------------------------------

    void fitEndChecksAsksAndFitsTheWholeList()
    {
        WindowFixture f;
        open(f, srtOf({{"00:30:00,000", "00:30:02,000", "a"},
                       {"00:45:00,000", "00:45:02,000", "b"},
                       {"01:00:00,000", "01:00:02,000", "c"}}),
             true);
        const std::vector<Subtitle> original = f.window->model().document().subtitles();
        selectRange(f, 2, 2);

        // A player position of 0 counts as no chosen video end, so the command stops before
        // asking.
        QVERIFY(f.player.setPosition(vorka::Milliseconds{0}));
        f.click("cmdEndFix");
        QCOMPARE(shownTexts(f), QStringList{QStringLiteral("information:") + QLatin1String("  Please select video end.   ")});

        f.messages.clear();
        QVERIFY(f.player.setPosition(vorka::Milliseconds{3480000})); // 00:58:00
        // No answer is set for this question, and the list and the range stay as they were.
        f.click("cmdEndFix");
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().kind, QStringLiteral("question"));
        QCOMPARE(f.messages.shown().first().text, QString::fromLatin1(vorka::kFitEndQuestion));
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("Fix End subtitle"));
        QVERIFY(f.window->model().document().subtitles() == original);
        QCOMPARE(f.window->range().endTitle(), 2);

        f.messages.clear();
        QVERIFY(f.player.setPosition(vorka::Milliseconds{3480000}));
        f.messages.answerQuestion(true);
        // With a yes, the whole list is scaled so that the last subtitle starts near the video
        // position, whatever range was selected.
        f.click("cmdEndFix");
        const QStringList shown = shownTexts(f);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last(), QStringLiteral("information:") + QLatin1String("    Subtitle end was set close to selected video position.       "));
        const auto lastStart = vorka::parseTimeCode(f.cell(3, Column::Start).toStdString());
        QVERIFY(lastStart);
        // The last start must land within 1,000 ms of 3,480,000 ms.
        QVERIFY(std::abs(lastStart->count() - 3'480'000) < 1001);
        // After fitting, the range becomes the whole list, 1 to 3.
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), 3);
        QCOMPARE(f.window->undoStack().count(), 1);
        // The undo text begins with the chosen video position as a time code.
        QVERIFY(undoText(f).startsWith(QStringLiteral("Undo Fit end to video 00:58:00,000")));
        f.window->undoStack().undo();
        QVERIFY(f.window->model().document().subtitles() == original);
    }

    void fitEndWithoutARange()
    {
        WindowFixture f;
        f.click("cmdEndFix");
        QCOMPARE(shownTexts(f), QStringList{QStringLiteral("information:") + QLatin1String("  Please select subtitle range. ")});
    }

    // --- Replace -------------------------------------------------------------------------------

    void replaceOpensTheDialogAndReplacesInTheRange()
    {
        WindowFixture f;
        open(f, srtOf({{"00:00:01,000", "00:00:02,000", "it is"},
                       {"00:00:03,000", "00:00:04,000", "Is it"},
                       {"00:00:05,000", "00:00:06,000", "it stays"}}));
        const std::vector<Subtitle> original = f.window->model().document().subtitles();
        selectRange(f, 1, 2);
        bool checked = false;
        // Command15 opens a modal dialog and the click blocks until it closes. This zero timer
        // runs inside the dialog's loop, and the checked flag proves that it ran.
        QTimer::singleShot(0, this, [&] {
            vorka::ReplaceDialog *dialog = commands(f).replaceDialog();
            QVERIFY(dialog);
            checked = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("  Replace text in title"));
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->findField()->text(), QString());
            QCOMPARE(dialog->replacementField()->text(), QString());
            QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("Command4"))->toolTip(),
                     QStringLiteral("Ljepljenje podataka o korisniku"));
            QTest::keyClicks(dialog->findField(), QStringLiteral("i"));
            QTest::keyClicks(dialog->replacementField(), QStringLiteral("I"));
            // The find is case-sensitive enough that "Is" keeps its capital; only lower-case i in
            // rows 1 and 2 changes.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        });
        f.click("Command15");
        QVERIFY(checked);
        // Once it closes, the dialog is gone, and replaceDialog() returns null.
        QVERIFY(!commands(f).replaceDialog());
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("It Is"));
        QCOMPARE(f.cell(2, Column::Text), QStringLiteral("Is It"));
        // Row 3 is outside the range 1 to 2, so it keeps its lower-case i.
        QCOMPARE(f.cell(3, Column::Text), QStringLiteral("it stays"));
        // A successful replace shows no box.
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(undoText(f), QStringLiteral("Undo Replace i with I"));
        f.window->undoStack().undo();
        QVERIFY(f.window->model().document().subtitles() == original);
    }

    void enterInTheReplaceDialogReplaces()
    {
        WindowFixture f;
        open(f, srtOf({{"00:00:01,000", "00:00:02,000", "a b a"}}));
        QTimer::singleShot(0, this, [&] {
            vorka::ReplaceDialog *dialog = commands(f).replaceDialog();
            QVERIFY(dialog);
            QTest::keyClicks(dialog->findField(), QStringLiteral("a"));
            QTest::keyClicks(dialog->replacementField(), QStringLiteral("c"));
            // Return in the replacement field must trigger the replace, as Command1 does.
            QTest::keyClick(dialog->replacementField(), Qt::Key_Return);
            // Without a default button the dialog would stay up and hold the test.
            if (dialog->isVisible())
                dialog->reject();
        });
        f.click("Command15");
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("c b c"));
    }

    void replaceCancelPasteAndBlankChangeNothing()
    {
        WindowFixture f;
        open(f, srtOf({{"00:00:01,000", "00:00:02,000", "a b a"}}));
        // The clipboard is filled first, so Command4 in the dialog has something to paste.
        QApplication::clipboard()->setText(QStringLiteral("a"));
        QTimer::singleShot(0, this, [&] {
            vorka::ReplaceDialog *dialog = commands(f).replaceDialog();
            QVERIFY(dialog);
            // In the dialog, Command4 pastes the clipboard into the find field, and Command2 then
            // closes the dialog without replacing.
            QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("Command4")), Qt::LeftButton);
            QCOMPARE(dialog->findField()->text(), QStringLiteral("a"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        });
        f.click("Command15");
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("a b a"));

        QTimer::singleShot(0, this, [&] {
            vorka::ReplaceDialog *dialog = commands(f).replaceDialog();
            QVERIFY(dialog);
            QTest::keyClicks(dialog->findField(), QStringLiteral("a"));
            // A replacement of only blanks is refused without a box.
            QTest::keyClicks(dialog->replacementField(), QStringLiteral("  "));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        });
        f.click("Command15");
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("a b a"));
        QVERIFY(f.messages.shown().isEmpty());
        // Neither the cancelled nor the blank replace leaves a step.
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    void replaceWithoutARange()
    {
        WindowFixture f;
        f.click("Command15");
        // Without a range the dialog is never created, and the refusal has its own spacing.
        QCOMPARE(shownTexts(f), QStringList{QStringLiteral("information:") + QLatin1String(" Please select title range.   ")});
        QVERIFY(!commands(f).replaceDialog());
    }

    // --- The Edit menu and the unsaved-work question --------------------------------------------

    void theEditMenuNamesTheStepsAndSavingMarksTheStackClean()
    {
        WindowFixture f;
        open(f, generatedSrt(3));
        auto *menu = f.window->findChild<QMenu *>(QStringLiteral("mnuEdit"));
        QVERIFY(menu);
        // The Edit menu holds the undo action and the redo action, and undo starts disabled on an
        // empty stack.
        QCOMPARE(menu->actions().size(), 2);
        QVERIFY(!menu->actions().at(0)->isEnabled());
        setOffset(f, "00", "00", "01", "500");
        f.click("Command6");
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Undo Shift later 00:00:01,500"));
        QVERIFY(menu->actions().at(0)->isEnabled());
        f.window->undoStack().undo();
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Redo Shift later 00:00:01,500"));
        // The unsaved flag follows the stack's clean state: undo back to the opened state clears
        // it, and redo sets it again.
        QVERIFY(!f.window->files().hasUnsavedChanges());
        f.window->undoStack().redo();
        QVERIFY(f.window->files().hasUnsavedChanges());
    }

    // --- The real question box -----------------------------------------------------------------

    void theQuestionBoxDefaultsToNoAndIgnoresF1()
    {
        // Uses the real message boxes, not f.messages, so the box is found as the active modal
        // widget from a zero timer.
        vorka::QtMessageBoxes boxes;
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Cut range"));
            QCOMPARE(box->text(), QString::fromLatin1(vorka::kCutQuestion));
            QCOMPARE(box->icon(), QMessageBox::Question);
            QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            // F1 must neither close the box nor open anything modal over it.
            QTest::keyClick(box, Qt::Key_F1);
            QVERIFY(box->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), box);
            checked = true;
            // Return takes the default button, No, so question() returns false.
            QTest::keyClick(box, Qt::Key_Return); // the default button
        });
        QVERIFY(!boxes.question(QString::fromLatin1(vorka::kCutQuestion), QString::fromLatin1(vorka::kCutQuestionTitle)));
        QVERIFY(checked);
    }
};

VORKA_TEST_CLASS(TimingButtonsTest, "timing_buttons_test")
#include "timing_buttons_test.moc"
