// "Change frame rate..." in the Sync menu: the two rates picked or typed, the range retimed as one
// undo step, and rates or results that cannot be taken said without a change.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "modaldialog.h"
#include "ui/frameratedialog.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::FrameRateDialog;

class FrameRateTest : public QObject {
    Q_OBJECT

    // Subtitle n runs from 3n s to 3n + 2 s.
    static void open(WindowFixture &f)
    {
        const QString srt = f.write(QStringLiteral("film.srt"), generatedSrt(4));
        f.window->files().OpenFromCommandLine(srt);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Clears the messages from opening so each test counts only what the change shows.
        f.messages.clear();
    }

    static void type(QComboBox *box, const QString &text)
    {
        // Selecting first makes the typed text replace the box's current text instead of adding to
        // it.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }

    // Records what the dialog showed: whether it opened, the rates listed in its from box, and
    // whether it was still visible after Apply.
    struct Seen {
        bool opened = false;
        QStringList rates;
        bool openAfterApply = false;
    };

    // Types the rates into the dialog that the menu item opens and presses Apply.
    static Seen change(WindowFixture &f, const QString &from, const QString &to)
    {
        Seen seen;
        // withModal runs the trigger and then the lambda on the dialog it opens; the result says
        // whether such a dialog appeared.
        seen.opened = withModal<FrameRateDialog>(
            [&f] { f.child<QAction>("actionChangeFrameRate")->trigger(); },
            [&seen, from, to](FrameRateDialog &dialog) {
                // The list is read before typing, so it holds the offered rates and not the typed
                // one.
                for (int k = 0; k < dialog.fromBox()->count(); ++k)
                    seen.rates << dialog.fromBox()->itemText(k);
                type(dialog.fromBox(), from);
                type(dialog.toBox(), to);
                QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
                // Apply closes the dialog on success, while refusals leave it open, which
                // refusalsChangeNothing relies on.
                seen.openAfterApply = dialog.isVisible();
            });
        return seen;
    }

    static void selectRange(WindowFixture &f, int first, int last)
    {
        // Each bound is picked by moving the slider to the subtitle and then clicking Command4 for
        // the first bound or Command5 for the last.
        f.window->slider()->setValue(first);
        f.click("Command4");
        f.window->slider()->setValue(last);
        f.click("Command5");
    }

private slots:
    // 24 to 25 frames a second: every time of the range becomes t * 24 / 25.
    void changesTheRangeAsOneStep()
    {
        WindowFixture f;
        open(f);
        selectRange(f, 2, 3);
        const QStringList before = f.times();
        // With the range 2 to 3, subtitle 2's 6 s to 8 s becomes 5.76 s to 7.68 s and subtitle 3's
        // 9 s to 11 s becomes 8.64 s to 10.56 s, while subtitles 1 and 4 keep their times.
        const Seen seen = change(f, QStringLiteral("24"), QStringLiteral("25"));
        QVERIFY(seen.opened);
        QCOMPARE(seen.rates, (QStringList{QStringLiteral("23.976"), QStringLiteral("24"), QStringLiteral("25"),
                                          QStringLiteral("29.97"), QStringLiteral("30"), QStringLiteral("50"),
                                          QStringLiteral("59.94")}));
        QVERIFY(!seen.openAfterApply);
        QCOMPARE(f.times(), (QStringList{QStringLiteral("00:00:03,000-00:00:05,000"), QStringLiteral("00:00:05,760-00:00:07,680"),
                                        QStringLiteral("00:00:08,640-00:00:10,560"), QStringLiteral("00:00:12,000-00:00:14,000")}));
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.window->undoStack().undoText(), QStringLiteral("Frame rate 24 to 25"));
        // LabelEnd shows the start of the range's last subtitle, so it follows both the change and
        // its undo.
        QCOMPARE(f.text("LabelEnd"), QStringLiteral("00:00:08,640"));
        f.window->undoStack().undo();
        QCOMPARE(f.times(), before);
        QCOMPARE(f.text("LabelEnd"), QStringLiteral("00:00:09,000"));
    }

    // A typed rate with a decimal comma and the NTSC name are read as the batch tool reads them:
    // 25 to 30000/1001 makes 3 s into 2502.5 ms, kept as 2503 (halves away from zero).
    void typedRatesAreRead()
    {
        WindowFixture f;
        open(f);
        change(f, QStringLiteral("25,0"), QStringLiteral("ntsc"));
        // 14 s, the end of subtitle 4, becomes 14000 × 25 × 1001 / 30000 ≈ 11678.33 ms, which is
        // kept as 11678.
        QCOMPARE(f.cell(1, Column::Start), QStringLiteral("00:00:02,503"));
        QCOMPARE(f.cell(4, Column::End), QStringLiteral("00:00:11,678"));
        // The undo text repeats the rates as they were typed, not as they were read.
        QCOMPARE(f.window->undoStack().undoText(), QStringLiteral("Frame rate 25,0 to ntsc"));
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a rate") << QStringLiteral("abc") << QStringLiteral("25")
                                    << QStringLiteral("\"abc\" is not a frame rate. Type a number of frames a second, "
                                                      "such as 23.976 or 25.");
        QTest::newRow("zero") << QStringLiteral("25") << QStringLiteral("0")
                              << QStringLiteral("\"0\" is not a frame rate. Type a number of frames a second, "
                                                "such as 23.976 or 25.");
        // 999999 to 0.001 multiplies every time by about 10^9, so subtitle 1's 3 s lands past the
        // largest time and the whole change is refused.
        QTest::newRow("past the largest time")
            << QStringLiteral("999999") << QStringLiteral("0.001")
            << QStringLiteral("The new start of subtitle 1 would fall past 596:31:23,647, the largest time a subtitle "
                              "can have; nothing was changed.");
    }

    void refusalsChangeNothing()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        WindowFixture f;
        open(f);
        const QStringList before = f.times();
        const Seen seen = change(f, from, to);
        // Every refusal keeps the dialog open, shows exactly one message and pushes no undo step.
        QVERIFY(seen.openAfterApply);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().text, message);
        QCOMPARE(f.times(), before);
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    void withoutARangeNothingChanges()
    {
        WindowFixture f;
        open(f);
        // Only the first bound is set, so there is no range, and the change is turned down with a
        // message.
        f.click("Command4");
        change(f, QStringLiteral("24"), QStringLiteral("25"));
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().text, QStringLiteral("You must select title range."));
        QCOMPARE(f.window->undoStack().count(), 0);
    }
};

VORKA_TEST_CLASS(FrameRateTest, "framerate_test")
#include "framerate_test.moc"
