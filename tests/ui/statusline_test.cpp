// The status bar: the open file and its modified mark, the count, the range, and the last outcome.
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/statusline.h"
#include "windowfixture.h"

using vorka::Column;

// Each slot builds its own window, opens a generated file where it needs one, and reads the bar
// through StatusLine's accessors or its labels by object name.
class StatusLineTest : public QObject {
    Q_OBJECT

    static vorka::StatusLine &status(WindowFixture &f) { return f.window->statusLine(); }

    static void open(WindowFixture &f, int count)
    {
        // Messages are cleared after the window is shown, so later checks count only what the slot
        // itself causes.
        f.window->files().OpenFromCommandLine(f.write(QStringLiteral("film.srt"), generatedSrt(count)));
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.messages.clear();
    }

    static void setOffset(WindowFixture &f, const char *seconds, const char *ms)
    {
        // "Text13" holds the seconds and "Text16" the milliseconds of the offset that the shift
        // commands use.
        f.child<QLineEdit>("Text13")->setText(QString::fromLatin1(seconds));
        f.child<QLineEdit>("Text16")->setText(QString::fromLatin1(ms));
    }

    // Fills the modal Replace dialog from inside its loop and presses Replace.
    static void replace(WindowFixture &f, const QString &find, const QString &with)
    {
        // answered stays false if no modal dialog was up when the timer fired, and then the check
        // below fails.
        bool answered = false;
        // The Replace dialog is modal, so f.click does not return until it closes; the zero timer
        // runs inside the dialog's loop.
        QTimer::singleShot(0, f.window.get(), [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(find);
            dialog->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(with);
            dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            answered = true;
        });
        f.click("Command15");
        QVERIFY(answered);
    }

private slots:
    void showsTheFileItsMarkTheCountAndTheRange()
    {
        WindowFixture f;
        // Before any file is open the name is empty and there is no range.
        QCOMPARE(status(f).fileText(), QString());
        QCOMPARE(status(f).rangeText(), QStringLiteral("No range"));
        open(f, 4);
        QCOMPARE(status(f).fileText(), QStringLiteral("film.srt"));
        QCOMPARE(status(f).countText(), QStringLiteral("4 subtitles"));
        QCOMPARE(status(f).rangeText(), QStringLiteral("Range 1-4"));

        // An edit marks the file modified with a trailing " *".
        QVERIFY(f.setCell(2, Column::Text, QStringLiteral("Edited")));
        QCOMPARE(status(f).fileText(), QStringLiteral("film.srt *"));
        // The last message is the text of the undo command the edit made.
        QCOMPARE(status(f).lastMessage(), f.window->undoStack().text(0));
        f.window->undoStack().undo();
        QCOMPARE(status(f).fileText(), QStringLiteral("film.srt"));
        QVERIFY(status(f).lastMessage().startsWith(QStringLiteral("Undone: ")));

        f.window->undoStack().redo();
        // Redo makes the file modified again, and saving then clears the mark.
        f.window->files().saveToCurrentFileCommand();
        QCOMPARE(status(f).fileText(), QStringLiteral("film.srt"));
        QCOMPARE(status(f).lastMessage(), QStringLiteral("Saved film.srt"));
    }

    void showsTheEncodingAndLineEndsAsReadThenAsSaved()
    {
        WindowFixture f;
        QCOMPARE(status(f).formatText(), QString());
        // The file starts with the UTF-8 byte order mark and uses LF line ends only.
        const QString path = f.write(QStringLiteral("lf.srt"),
                                     "\xEF\xBB\xBF" "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n"
                                     "2\n00:00:03,000 --> 00:00:04,000\nTwo\n");
        f.window->files().OpenFromCommandLine(path);
        QCOMPARE(status(f).formatText(), QStringLiteral("UTF-8 with BOM, LF"));
        f.window->files().saveToCurrentFileCommand();
        // After saving, the bar reports CR LF, the line ends the save wrote, and keeps the BOM.
        QCOMPARE(status(f).formatText(), QStringLiteral("UTF-8 with BOM, CR LF"));

        // A file that cannot be read leaves no format behind.
        f.window->files().OpenFromCommandLine(f.path(QStringLiteral("missing.srt")));
        // QTRY_COMPARE retries until the one error message has been shown.
        QTRY_COMPARE(f.messages.shown().size(), 1);
        QCOMPARE(status(f).formatText(), QString());
    }

    // A long name and a message in a window of its smallest size: they give way; the format, the
    // count and the range stay whole inside the window.
    void aNarrowBarCutsTheMessageAndTheNameNeverTheRange()
    {
        WindowFixture f;
        // The name alone is far wider than the smallest window.
        const QString name = QStringLiteral("The Long Title of a Film Series - Season 01 Episode 07 - "
                                            "The Episode With a Rather Longer Name Than Most.srt");
        f.window->files().OpenFromCommandLine(f.write(name, generatedSrt(20)));
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // These keys give a 2-second offset and shift all 20 subtitles later, which leaves the
        // long message checked next.
        f.press(Qt::CTRL | Qt::Key_T);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
        f.press(Qt::CTRL | Qt::SHIFT | Qt::Key_Right);
        QCOMPARE(status(f).lastMessage(), QStringLiteral("Shifted 20 subtitles by +00:00:02,000"));
        // The window is at its minimum size, the narrowest case.
        QCOMPARE(f.window->size(), f.window->minimumSize());

        // Whole and inside the window once the bar, and then the window, have laid out again.
        for (int level = 0; level < 3; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // A label is whole when it sits inside the window and its contents are at least as wide as
        // its text.
        const auto whole = [&f](const char *name) {
            auto *label = f.child<QLabel>(name);
            const QRect inWindow(label->mapTo(f.window.get(), QPoint(0, 0)), label->size());
            return f.window->rect().contains(inWindow)
                   && label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text());
        };
        QVERIFY(whole("statusRange"));
        QVERIFY(whole("statusCount"));
        QVERIFY(whole("statusFormat"));
        QCOMPARE(f.text("statusRange"), QStringLiteral("Range 1-20"));
        // The message and the name share what is left.
        for (const char *name : {"statusMessage", "statusFile"})
            QVERIFY2(f.child(name)->width() > 0, name);
    }

    void theRangeFollowsSelectStartAndSelectEnd()
    {
        WindowFixture f;
        open(f, 6);
        // The slider picks subtitle 2; Command4 makes it the range's start, then Command5 makes
        // subtitle 5 its end.
        f.window->slider()->setValue(2);
        f.click("Command4");
        f.window->slider()->setValue(5);
        f.click("Command5");
        QCOMPARE(status(f).rangeText(),
                 QStringLiteral("Range %1-%2").arg(f.window->range().startTitle()).arg(f.window->range().endTitle()));
        QCOMPARE(f.window->range().startTitle(), 2);
    }

    void commandsThatChangeNothingSaySo_data()
    {
        // The rows press Command6 for later, Command3 for earlier and Command7 for shrink.
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("later") << QByteArray("Command6");
        QTest::newRow("earlier") << QByteArray("Command3");
        QTest::newRow("shrink") << QByteArray("Command7");
    }

    void commandsThatChangeNothingSaySo()
    {
        QFETCH(QByteArray, button);
        WindowFixture f;
        open(f, 3);
        f.click(button.constData());
        QCOMPARE(status(f).lastMessage(), QStringLiteral("The offset is 0: nothing was changed"));
        // A zero offset also leaves no undo step.
        QCOMPARE(f.window->undoStack().count(), 0);

        // A 2 s 500 ms offset, after which the message gives the count, the sign and the full
        // time.
        setOffset(f, "02", "500");
        f.click("Command6");
        QCOMPARE(status(f).lastMessage(), QStringLiteral("Shifted 3 subtitles by +00:00:02,500"));
    }

    void aReplacementWithoutAMatchSaysSo()
    {
        WindowFixture f;
        open(f, 3);
        replace(f, QStringLiteral("no such words"), QStringLiteral("x"));
        QCOMPARE(status(f).lastMessage(), QStringLiteral("Nothing to replace"));
        // An empty search text also counts as nothing to replace.
        replace(f, QString(), QStringLiteral("x"));
        QCOMPARE(status(f).lastMessage(), QStringLiteral("Nothing to replace"));
        replace(f, QStringLiteral("Subtitle"), QStringLiteral("Line"));
        // All the replacements together make a single undo step.
        QCOMPARE(f.window->undoStack().count(), 1);
        QCOMPARE(status(f).lastMessage(), QStringLiteral("2 replacements"));
    }
};

VORKA_TEST_CLASS(StatusLineTest, "statusline_test")
#include "statusline_test.moc"
