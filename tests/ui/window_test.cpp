// The window driven as a user does: start-up, opening, saving, joining, unsaved work, About.
#include <QAbstractButton>
#include <QDialog>
#include <QTimer>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "core/srtwriter.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::FakeMessageBoxes;
using vorka::FileDialog;
using vorka::MainWindow;
using SaveChoice = vorka::MessageBoxes::SaveChoice;

// Each test sets the answers for the dialog and the message boxes before the click that needs
// them, then checks the uses and boxes that were recorded.
class WindowTest : public QObject {
    Q_OBJECT

private:
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as an empty QByteArray, so a missing output fails the
        // comparison instead of stopping here.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens name through "Open .srt" and the dialog.
    static void openByDialog(WindowFixture &f, const QString &path)
    {
        // The answer has to be in place before the click, because the click opens the dialog at
        // once.
        f.dialog.answer(path);
        f.click("Command14");
    }

private slots:
    void startsCompactWithOnlyTheFileCommandsThatNeedNoFile()
    {
        WindowFixture f;
        // An empty command line is the same as starting with no file.
        f.window->files().OpenFromCommandLine(QString());
        QCOMPARE(f.window->objectName(), QStringLiteral("Form1"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Vorka SRT ver.1.0"));
        QCOMPARE(f.window->clientSize(), vorka::FormPanel::compactSize());
        // Its smallest size; compact, it may get wider but not taller.
        QCOMPARE(f.window->minimumSize(), f.window->size());
        QCOMPARE(f.window->maximumHeight(), f.window->height());
        QCOMPARE(f.window->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
        // The slider is painted in the window's grey.
        QCOMPARE(f.window->slider()->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
        QVERIFY(f.window->slider()->autoFillBackground());

        // Before any file, only Command14, Command9 and Command2 are enabled; Command1, Command11
        // and Command12 are off.
        QVERIFY(f.enabled("Command14"));
        QVERIFY(f.enabled("Command9"));
        QVERIFY(f.enabled("Command2"));
        QVERIFY(!f.enabled("Command1"));
        QVERIFY(!f.enabled("Command11"));
        QVERIFY(!f.enabled("Command12"));
        QVERIFY(f.window->table()->isHidden());
        QCOMPARE(f.rows(), 1); // the header alone
        QCOMPARE(f.text("Text1"), QString());
        QCOMPARE(f.window->range().startTitle(), 0);
        QCOMPARE(f.window->range().endTitle(), 0);
        QCOMPARE(f.window->slider()->value(), 1);
        // The captions are compared with their exact spacing, so any change to the padding fails
        // these checks.
        QCOMPARE(f.child<vorka::PictureButton>("Command6")->text(), QStringLiteral("Subtitle  Later (+)"));
        QCOMPARE(f.child<vorka::PictureButton>("Command7")->text(), QStringLiteral("   Shrink                "));
        QCOMPARE(f.text("Label1"), QStringLiteral("S U B T I T L E     R A N G E"));
    }

    void commandLineOpensAnSrtPath_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<bool>("opens");
        // Quotes around the path are removed, and the .srt extension matches in any case, but only
        // at the end of the name: film.srt.bak does not open.
        QTest::newRow("plain path") << "film.srt" << false << true;
        QTest::newRow("quotes still there") << "film.srt" << true << true;
        QTest::newRow("upper-case extension") << "x.SRT" << false << true;
        QTest::newRow("not an srt file") << "film.txt" << false << false;
        QTest::newRow("srt inside the name") << "film.srt.bak" << false << false;
    }

    void commandLineOpensAnSrtPath()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, quoted);
        QFETCH(bool, opens);
        WindowFixture f;
        const QString path = f.write(fileName, generatedSrt(3));
        f.window->files().OpenFromCommandLine(quoted ? QLatin1Char('"') + path + QLatin1Char('"') : path);

        QCOMPARE(f.window->form().isExpanded(), opens);
        QCOMPARE(f.window->clientSize(), opens ? vorka::FormPanel::fullSize() : vorka::FormPanel::compactSize());
        QCOMPARE(f.text("Text1"), opens ? path : QString());
        // Three subtitles plus the header row give 4 rows; a file that is not opened leaves only
        // the header.
        QCOMPARE(f.rows(), opens ? 4 : 1);
        // The window may never have been shown, and then isVisible is false even for a shown
        // table, so not being hidden also counts.
        QCOMPARE(f.window->table()->isVisible() || !f.window->table()->isHidden(), opens);
        QCOMPARE(f.enabled("Command1"), opens);
        QCOMPARE(f.enabled("Command11"), opens);
        QCOMPARE(f.enabled("Command12"), opens);
        // An opened file makes its whole list the range, here subtitles 1 to 3.
        QCOMPARE(f.window->range().startTitle(), opens ? 1 : 0);
        QCOMPARE(f.window->range().endTitle(), opens ? 3 : 0);
    }

    void commandLineLoadsTheFirstMatchingVideoAtTheFirstSubtitle()
    {
        WindowFixture f;
        const QString srt = f.write("film.srt", generatedSrt(5));
        f.write("film.mkv", "x");
        const QString avi = f.write("film.avi", "x");
        f.window->files().OpenFromCommandLine(srt);

        // film.avi is the one loaded, even though film.mkv was written first.
        QCOMPARE(f.player.fileName(), avi);
        QVERIFY(f.window->preview().isVideoEnabled());
        QVERIFY(f.child<QTimer>("Timer1")->isActive());
        QVERIFY(!f.child("Command16")->isHidden());
        QVERIFY(!f.child("Command18")->isHidden());
        QCOMPARE(f.window->slider()->value(), 1);
        // Subtitle 1 of a generated file starts at 3,000 ms; the video is moved there but stays
        // stopped.
        QCOMPARE(f.window->preview().seekTime(), vorka::Milliseconds{3000});
        QCOMPARE(f.player.position(), vorka::Milliseconds{3000});
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Stopped);
    }

    void withoutAVideoThePlayerStaysEmpty()
    {
        WindowFixture f;
        f.window->files().OpenFromCommandLine(f.write("film.srt", generatedSrt(5)));
        QCOMPARE(f.player.fileName(), QString());
        QVERIFY(!f.window->preview().isVideoEnabled());
        QVERIFY(!f.child<QTimer>("Timer1")->isActive());
        QVERIFY(f.child("Command16")->isHidden());
        // With no video, Label15 shows a zero time.
        QCOMPARE(f.text("Label15"), QStringLiteral("00:00:00,000"));
    }

    void openCommandSetsTheDialogAndLoadsTheFile()
    {
        WindowFixture f;
        f.window->show();
        // Values typed into Text15 and Text16 before the open are reset to 00 and 000 when the
        // file loads.
        f.child<QLineEdit>("Text15")->setText(QStringLiteral("05"));
        f.child<QLineEdit>("Text16")->setText(QStringLiteral("250"));
        openByDialog(f, f.write("a.srt", generatedSrt(50)));

        QCOMPARE(f.dialog.uses().size(), 1);
        const auto &use = f.dialog.uses().constFirst();
        QCOMPARE(use.mode, FileDialog::Open);
        QCOMPARE(use.title, QStringLiteral("Select .srt file"));
        QCOMPARE(use.filter, QStringLiteral("List Files|*.srt"));
        QCOMPARE(use.initDir, QStringLiteral("My Documents"));
        QVERIFY(use.cancelError);
        // The player is stopped as part of the open, before the new file loads.
        QVERIFY(f.player.calls().contains(QStringLiteral("stop")));

        QCOMPARE(f.window->clientSize(), vorka::FormPanel::fullSize());
        QVERIFY(f.window->table()->isVisible());
        // Fifty subtitles plus the header make 51 rows.
        QCOMPARE(f.rows(), 51);
        QCOMPARE(f.text("Text15"), QStringLiteral("00"));
        QCOMPARE(f.text("Text16"), QStringLiteral("000"));
        // The whole list is the range; the table is back at its first subtitle.
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), 50);
        QCOMPARE(f.window->table()->currentRow(), 1);
        QCOMPARE(f.window->table()->topRow(), 1);
        QVERIFY(f.enabled("Command1"));
        QVERIFY(f.messages.shown().isEmpty());

        // A second file replaces the first and the range covers it.
        openByDialog(f, f.write("b.srt", generatedSrt(7)));
        QCOMPARE(f.rows(), 8);
        QCOMPARE(f.window->range().endTitle(), 7);
        // Label5 shows the new file's count, 7.
        QCOMPARE(f.text("Label5"), QStringLiteral("Position : 7"));
        // The second open dialog starts at the file that was opened before, a.srt.
        QCOMPARE(f.dialog.uses().at(1).startName, f.path("a.srt"));
    }

    void cancellingTheFirstOpenEnablesTheFileButtons()
    {
        WindowFixture f;
        // Cancelling the very first open still enables the file buttons, but the form stays
        // compact and no file is set.
        f.dialog.answerCancel();
        f.click("Command14");
        QVERIFY(f.enabled("Command14"));
        QVERIFY(f.enabled("Command1"));
        QVERIFY(f.enabled("Command11"));
        QVERIFY(f.enabled("Command12"));
        QVERIFY(!f.window->form().isExpanded());
        QVERIFY(f.window->table()->isHidden());
        QCOMPARE(f.window->files().subtitleFile(), QString());
        QVERIFY(f.messages.shown().isEmpty());
    }

    void afterACancelledFirstOpenSaveAndJoinStillMakeSense()
    {
        WindowFixture f;
        f.dialog.answerCancel();
        f.click("Command14");
        f.click("Command1");
        QCOMPARE(f.messages.shown().size(), 1);
        // The text is compared with its trailing spaces.
        QCOMPARE(f.messages.shown().constFirst().text, QStringLiteral("Nothing to save.    "));

        // With nothing before it, the joined file keeps its own times.
        f.dialog.answer(f.write("part2.srt", "1\r\n00:00:02,000 --> 00:00:04,500\r\nC\r\n\r\n"));
        f.click("Command11");
        QCOMPARE(f.rows(), 2);
        QCOMPARE(f.cell(1, Column::Number), QStringLiteral("1"));
        QCOMPARE(f.cell(1, Column::Start), QStringLiteral("00:00:02,000"));
        QCOMPARE(f.window->range().endTitle(), 1);
        QVERIFY(f.window->table()->isVisible());
        // The join adds no message of its own, so the count stays at the one from the refused
        // save.
        QCOMPARE(f.messages.shown().size(), 1);
    }

    void anEmptyNameLeavesTheFileButtonsOff()
    {
        WindowFixture f;
        // A name made only of spaces counts as no name, and unlike a cancel it leaves Command14
        // and Command1 off.
        f.dialog.answer(QStringLiteral("  "));
        f.click("Command14");
        QVERIFY(!f.enabled("Command14"));
        QVERIFY(!f.enabled("Command1"));
        QCOMPARE(f.text("Text1"), QString());
    }

    void anUnreadableFileIsNamedWithTheReason()
    {
        WindowFixture f;
        const QString missing = f.path("missing.srt");
        openByDialog(f, missing);
        QCOMPARE(f.messages.shown().size(), 1);
        const FakeMessageBoxes::Shown &box = f.messages.shown().constFirst();
        QCOMPARE(box.kind, QStringLiteral("information"));
        QCOMPARE(box.title, QStringLiteral("Vorka SRT"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Cannot read ") + missing + QStringLiteral(": ")), qPrintable(box.text));
        // After the path and the colon there must be a reason, so the text is longer than that
        // prefix.
        QVERIFY(box.text.size() > (QStringLiteral("Cannot read ") + missing + QStringLiteral(": ")).size());
        QCOMPARE(f.rows(), 1);
        QVERIFY(f.window->table()->isHidden());
        QVERIFY(f.enabled("Command14"));
        QVERIFY(f.enabled("Command1"));
        // Text1 keeps the path even though reading failed, and the file buttons stay on.
        QCOMPARE(f.text("Text1"), missing);
    }

    void aCommandLineFileIsTheFirstSaveStartAndItsErrorComesAfterTheWindow()
    {
        {
            // The inner scope ends this fixture before the second one is built, so the two windows
            // never exist together.
            WindowFixture f;
            f.window->files().OpenFromCommandLine(f.write("in.srt", generatedSrt(4)));
            // The save dialog is cancelled; only the name it started with is checked.
            f.dialog.answerCancel();
            f.click("Command1");
            QCOMPARE(f.dialog.uses().constLast().mode, FileDialog::Save);
            QCOMPARE(f.dialog.uses().constLast().startName, f.path("in.srt"));
        }
        WindowFixture f;
        f.window->hide();
        f.window->files().OpenFromCommandLine(f.path("missing.srt"));
        // While the window is hidden the read error is held back; QTRY_COMPARE then waits for it
        // to appear after the window is shown.
        QVERIFY(f.messages.shown().isEmpty());
        f.window->show();
        QTRY_COMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().constFirst().text.startsWith(QStringLiteral("Cannot read ")));
    }

    void repairsAreListedOnceAfterOpening()
    {
        WindowFixture f;
        // The second block lacks its number line.
        const QString path = f.write("mended.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n"
                                                   "00:00:03,000 --> 00:00:04,000\r\nTwo\r\n\r\n");
        openByDialog(f, path);
        QCOMPARE(f.rows(), 3);
        QCOMPARE(f.messages.shown().size(), 1);
        const FakeMessageBoxes::Shown &box = f.messages.shown().constFirst();
        QCOMPARE(box.kind, QStringLiteral("list"));
        QVERIFY(box.text.contains(path));
        QCOMPARE(box.items.size(), 1);
        QVERIFY2(box.items.constFirst().startsWith(QStringLiteral("Line 5: ")), qPrintable(box.items.constFirst()));

        // Not again on the next command.
        f.dialog.answerCancel();
        // Cancelling the join dialog runs another command, and the repair list is not shown a
        // second time.
        f.click("Command11");
        QCOMPARE(f.messages.shown().size(), 1);
    }

    void theRepairCountIsTheTrueOneBeyondTheListedNotes()
    {
        // 6,000 blocks without their number line: more repairs than the reader lists one by one.
        WindowFixture f;
        QByteArray content;
        for (int k = 0; k < 6000; ++k)
            content += QByteArray("00:00:01,000 --> 00:00:02,000\r\nText\r\n\r\n");
        const QString path = f.write("many.srt", content);
        openByDialog(f, path);
        QCOMPARE(f.rows(), 6001);
        const FakeMessageBoxes::Shown &box = f.messages.shown().constFirst();
        QCOMPARE(box.kind, QStringLiteral("list"));
        // Only the summary text is checked here: it must give the full count of 6000.
        QVERIFY2(box.text.contains(QStringLiteral("read with 6000 repair(s)")), qPrintable(box.text));
    }

    void saveWritesTheNameWithItsSrtSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // .srt is added when the name has no extension, .SRT becomes .srt, and any other extension
        // is kept with .srt added after it.
        QTest::newRow("no extension") << "film" << "film.srt";
        QTest::newRow("upper-case extension") << "film.SRT" << "film.srt";
        QTest::newRow("another extension") << "film.txt" << "film.txt.srt";
    }

    void saveWritesTheNameWithItsSrtSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        WindowFixture f;
        openByDialog(f, f.write("in.srt", generatedSrt(4)));
        f.dialog.answer(f.path(typed));
        f.click("Command1");

        const auto &use = f.dialog.uses().constLast();
        QCOMPARE(use.mode, FileDialog::Save);
        QCOMPARE(use.title, QStringLiteral("Select .srt file"));
        // The save filter is compared as its own exact string, *.SRT, which differs from the open
        // dialog's *.srt.
        QCOMPARE(use.filter, QStringLiteral("SRT Files|*.SRT"));
        QCOMPARE(use.flags, FileDialog::OverwritePrompt);
        QCOMPARE(use.startName, f.path("in.srt"));
        // The file written must match formatSrt of the model's document byte for byte.
        QCOMPARE(readAll(f.path(written)),
                 QByteArray::fromStdString(vorka::formatSrt(f.window->model().document())));
        // After the save the written path becomes the window's subtitle file, and the current row
        // is 0.
        QCOMPARE(f.window->files().subtitleFile(), f.path(written));
        QCOMPARE(f.window->table()->currentRow(), 0);
        QVERIFY(f.messages.shown().isEmpty());
    }

    void aTextTheEncodingCannotHoldIsSavedAsUtf8WhenTheUserAgrees()
    {
        WindowFixture f;
        // A Czech windows-1250 file; the edited text gains a Cyrillic letter it cannot hold.
        openByDialog(f, f.write("cz.srt", QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\n"
                                                      "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl\r\n\r\n")));
        QVERIFY(f.setCell(1, vorka::Column::Text, QStringLiteral("\u0436 ") + f.cell(1, vorka::Column::Text)));

        f.dialog.answer(f.path("refused.srt"));
        // The first save stops at the question; refused.srt is not written.
        f.click("Command1");
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().constLast().kind, QStringLiteral("question"));
        QVERIFY2(f.messages.shown().constLast().text.contains(QStringLiteral("Save it as UTF-8 instead?")),
                 qPrintable(f.messages.shown().constLast().text));
        QVERIFY(!QFile::exists(f.path("refused.srt")));

        // Once the question is answered yes, the file is written and the document's encoding
        // becomes UTF-8.
        f.messages.answerQuestion(true);
        f.dialog.answer(f.path("utf8.srt"));
        f.click("Command1");
        const QByteArray saved = readAll(f.path("utf8.srt"));
        QVERIFY2(saved.contains("\xD0\xB6 P\xC5\x99\xC3\xAD"), saved.constData());
        QCOMPARE(f.window->model().document().encoding().name, std::string("UTF-8"));
    }

    void theOverwriteQuestionNamesTheFileThatIsReplaced()
    {
        WindowFixture f;
        openByDialog(f, f.write("in.srt", generatedSrt(4)));
        f.write("film.srt", "old");
        f.dialog.answer(f.path("film"));
        f.dialog.answerOverwrite(false);
        // The dialog answer is film with no suffix, and the overwrite question must name film.srt.
        // The queued cancel ends the save after the refusal, so film.srt keeps its old bytes.
        f.dialog.answerCancel();
        f.click("Command1");
        QCOMPARE(f.dialog.overwriteQuestions(), QStringList{f.path("film.srt")});
        QCOMPARE(readAll(f.path("film.srt")), QByteArray("old"));

        f.dialog.answer(f.path("film"));
        f.dialog.answerOverwrite(true);
        f.click("Command1");
        // With the overwrite accepted, film.srt now starts with the first subtitle's number line.
        QCOMPARE(readAll(f.path("film.srt")).left(3), QByteArray("1\r\n"));
    }

    void aFailedSaveShowsTheFileAndTheReason()
    {
        WindowFixture f;
        openByDialog(f, f.write("in.srt", generatedSrt(2)));
        // The folder does not exist, so the save fails, the message starts with the target path,
        // and no file is created.
        const QString target = f.path("no-such-folder/out.srt");
        f.dialog.answer(target);
        f.click("Command1");
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY2(f.messages.shown().constFirst().text.startsWith(QStringLiteral("Cannot save ") + target),
                 qPrintable(f.messages.shown().constFirst().text));
        QVERIFY(!QFile::exists(target));
    }

    void nothingToSaveWithoutSubtitles()
    {
        WindowFixture f;
        openByDialog(f, f.path("missing.srt"));
        // Clearing removes the read error, so the next box counted comes from the save.
        f.messages.clear();
        const int uses = f.dialog.uses().size();
        f.click("Command1");
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().constFirst().text, QStringLiteral("Nothing to save.    "));
        // With no subtitles, no save dialog is opened at all.
        QCOMPARE(f.dialog.uses().size(), uses);
    }

    void joinAppendsTheSecondPartAfterTheLastEnd()
    {
        WindowFixture f;
        openByDialog(f, f.write("part1.srt", "1\r\n01:10:03,000 --> 01:10:04,000\r\nA\r\n\r\n"
                                             "2\r\n01:10:05,200 --> 01:10:07,000\r\nB\r\n\r\n"));
        f.dialog.answer(f.write("part2.srt", "1\r\n00:00:02,000 --> 00:00:04,500\r\nC\r\n\r\n"
                                             "2\r\n00:00:05,000 --> 00:00:06,000 X1:10 X2:90\r\nD\r\nE\r\n\r\n"));
        // Part 2 is shifted by part 1's last end, 01:10:07,000: 00:00:02,000 becomes 01:10:09,000
        // and 00:00:04,500 becomes 01:10:11,500.
        f.click("Command11");

        const auto &use = f.dialog.uses().constLast();
        QCOMPARE(use.title, QStringLiteral("Select .srt file to join"));
        QCOMPARE(use.filter, QStringLiteral("SRT Files|*.srt"));
        QCOMPARE(use.initDir, QStringLiteral("My Documents"));
        QCOMPARE(f.rows(), 5);
        // The numbers carry on after part 1's two subtitles, starting at 3.
        QCOMPARE(f.cell(3, Column::Number), QStringLiteral("3"));
        QCOMPARE(f.cell(3, Column::Start), QStringLiteral("01:10:09,000"));
        QCOMPARE(f.cell(3, Column::End), QStringLiteral("01:10:11,500"));
        // The two text lines are kept, joined by CRLF.
        QCOMPARE(f.cell(4, Column::Text), QStringLiteral("D\r\nE"));
        // The two-line subtitle gets the taller row.
        QCOMPARE(f.window->table()->rowHeight(3), vorka::twips(440));
        QCOMPARE(f.window->table()->rowHeight(2), vorka::twips(260));
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), 4);
        // Text1 still names part1.srt, so the joined file does not become the open one.
        QCOMPARE(f.text("Text1"), f.path("part1.srt"));
        QVERIFY(f.window->files().hasUnsavedChanges());

        // Undone and redone with the keys.
        f.window->show();
        // The window has to be active before the shortcuts can reach it through QTest::keyClick.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.rows(), 3);
        QCOMPARE(f.window->range().endTitle(), 2);
        // Undoing the join returns to the state just after opening, which counts as saved.
        QVERIFY(!f.window->files().hasUnsavedChanges());
        QTest::keyClick(f.window.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.rows(), 5);
        QCOMPARE(f.cell(3, Column::Start), QStringLiteral("01:10:09,000"));
        QCOMPARE(f.window->range().endTitle(), 4);

        // A save marks the document clean; its dialog starts at the open file, not the joined one.
        f.dialog.answer(f.path("whole.srt"));
        f.click("Command1");
        QCOMPARE(f.dialog.uses().constLast().startName, f.path("part1.srt"));
        QVERIFY(!f.window->files().hasUnsavedChanges());
        // The joined part's position after its time line is kept.
        QFile saved(f.path("whole.srt"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The shift gives 00:00:05,000 + 01:10:07,000 = 01:10:12,000.
        QVERIFY(saved.readAll().contains("01:10:12,000 --> 01:10:13,000 X1:10 X2:90\r\nD"));
    }

    void anUnreadableJoinFileChangesNothing()
    {
        WindowFixture f;
        openByDialog(f, f.write("part1.srt", generatedSrt(3)));
        f.dialog.answer(f.path("missing.srt"));
        f.click("Command11");
        QCOMPARE(f.rows(), 4);
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().constFirst().text.startsWith(QStringLiteral("Cannot read ") + f.path("missing.srt")));
        // A join that cannot be read leaves the rows, the saved state and the undo stack as they
        // were.
        QVERIFY(!f.window->files().hasUnsavedChanges());
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    void unsavedWorkIsOfferedForSavingBeforeOpening()
    {
        WindowFixture f;
        openByDialog(f, f.write("part1.srt", generatedSrt(3)));
        f.dialog.answer(f.write("part2.srt", generatedSrt(2)));
        f.click("Command11");
        // Three subtitles plus two joined ones, plus the header, make 6 rows.
        QCOMPARE(f.rows(), 6);
        const int uses = f.dialog.uses().size();

        // Cancel: nothing happens, not even the dialog.
        f.messages.answerSaveChanges(SaveChoice::Cancel);
        f.click("Command14");
        // The question names part1.srt, the open file, not the joined one.
        QCOMPARE(f.messages.shown().constLast().text, QStringLiteral("Save changes to %1?").arg(f.path("part1.srt")));
        QCOMPARE(f.dialog.uses().size(), uses);
        QCOMPARE(f.rows(), 6);
        QVERIFY(f.enabled("Command1"));

        // Save: the save dialog, then the open dialog.
        f.messages.answerSaveChanges(SaveChoice::Save);
        // The two answers are used in order: the first by the save dialog, the second by the open
        // dialog that follows it.
        f.dialog.answer(f.path("joined.srt"));
        f.dialog.answer(f.write("other.srt", generatedSrt(9)));
        f.click("Command14");
        QCOMPARE(f.dialog.uses().at(uses).mode, FileDialog::Save);
        QCOMPARE(f.dialog.uses().at(uses + 1).mode, FileDialog::Open);
        QVERIFY(readAll(f.path("joined.srt")).contains("Subtitle 2\r\n\r\n\r\n"));
        // other.srt's nine subtitles plus the header make 10 rows.
        QCOMPARE(f.rows(), 10);

        // A cancelled save keeps the window's work.
        f.dialog.answer(f.write("more.srt", generatedSrt(1)));
        f.click("Command11");
        f.messages.answerSaveChanges(SaveChoice::Save);
        f.dialog.answerCancel();
        // The save dialog is cancelled, so the open never happens: the 11 rows and the unsaved
        // state remain.
        f.click("Command14");
        QCOMPARE(f.rows(), 11);
        QVERIFY(f.window->files().hasUnsavedChanges());

        // Discard: straight to the open dialog.
        f.messages.answerSaveChanges(SaveChoice::Discard);
        f.dialog.answer(f.path("other.srt"));
        f.click("Command14");
        // With Discard, other.srt opens again without a save, giving 10 rows and a clean document.
        QCOMPARE(f.rows(), 10);
        QVERIFY(!f.window->files().hasUnsavedChanges());
    }

    void exitAndTheCloseBoxAskAboutUnsavedWork()
    {
        WindowFixture f;
        f.window->show();
        openByDialog(f, f.write("part1.srt", generatedSrt(3)));
        f.dialog.answer(f.write("part2.srt", generatedSrt(2)));
        f.click("Command11");

        f.messages.answerSaveChanges(SaveChoice::Cancel);
        f.click("Command2");
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.messages.shown().constLast().kind, QStringLiteral("saveChanges"));

        f.messages.answerSaveChanges(SaveChoice::Cancel);
        // Refusing in the question makes close() return false, and the window stays visible.
        QVERIFY(!f.window->close());
        QVERIFY(f.window->isVisible());

        // Clearing the calls first means the stop checked below can only come from the exit.
        f.player.clearCalls();
        f.messages.answerSaveChanges(SaveChoice::Discard);
        f.click("Command2");
        QVERIFY(!f.window->isVisible());
        QVERIFY(f.player.calls().contains(QStringLiteral("stop")));
    }

    void closingWithoutChangesAsksNothing()
    {
        WindowFixture f;
        f.window->show();
        openByDialog(f, f.write("a.srt", generatedSrt(3)));
        // A document with no changes closes at once and shows no question.
        QVERIFY(f.window->close());
        QVERIFY(f.messages.shown().isEmpty());
    }

    void aboutShowsTheBoxWithoutBlockingTheWindow()
    {
        WindowFixture f;
        f.window->show();
        f.click("Command9");
        auto *about = f.window->findChild<QDialog *>(QStringLiteral("frmAbout"));
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(!about->isModal());
        QCOMPARE(about->windowTitle(), QStringLiteral("Vorka SRT ver.1.0"));
        QTest::mouseClick(about->findChild<QAbstractButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QVERIFY(!about->isVisible());
        f.click("Command9");
        // A second click shows the same dialog again instead of creating another, so there is only
        // one frmAbout child.
        QCOMPARE(f.window->findChildren<QDialog *>(QStringLiteral("frmAbout")).size(), 1);
        QVERIFY(about->isVisible());

        // It takes the keys: Escape and Enter close it, wherever it was opened from.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            f.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
            f.child("Command9")->setFocus();
            // Space on the focused Command9 opens the box; QTRY_COMPARE waits until it becomes
            // active, so the key goes to a widget inside it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QVERIFY(about->isVisible());
            QTRY_COMPARE(QApplication::activeWindow(), about);
            QTest::keyClick(QApplication::focusWidget(), key);
            QVERIFY(!about->isVisible());
        }
    }
};

VORKA_TEST_CLASS(WindowTest, "window_test")
#include "window_test.moc"
