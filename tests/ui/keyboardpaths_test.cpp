// Everyday work done from the keyboard alone, counting the keys it takes: shifting the whole list
// and saving, and timing ten lines while the video plays.
#include <QLineEdit>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/rangecontroller.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::Milliseconds;

class KeyboardPathsTest : public QObject {
    Q_OBJECT

    struct Keys {
        WindowFixture &f;
        // Counts every key sent, so each test can log how many keys its path took.
        int count = 0;

        void press(QKeyCombination keys)
        {
            // Keys go to the widget that has Qt's focus, or to the window when no widget has it.
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : f.window.get();
            QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
            ++count;
        }
        void type(const QString &text)
        {
            // Sends one press per character, which suits digits because their Qt key codes equal
            // their character codes.
            for (const QChar c : text)
                press(QKeyCombination(Qt::Key(c.unicode())));
        }
        // Tab (or Shift+Tab) until the control named has the focus; at most a window's worth.
        void tabTo(const char *name, bool backwards = false)
        {
            // Gives up after 60 presses with qFatal, which ends the whole test run, instead of
            // cycling for ever.
            for (int i = 0; i < 60; ++i) {
                QWidget *focus = QApplication::focusWidget();
                if (focus && focus->objectName() == QLatin1String(name))
                    return;
                press(backwards ? (Qt::SHIFT | Qt::Key_Backtab) : QKeyCombination(Qt::Key_Tab));
            }
            qFatal("Tab never reaches %s", name);
        }
    };

    static QString open(WindowFixture &f, int count, bool withVideo) { return f.openActive(count, withVideo); }

private slots:
    void shiftEverythingByTwoAndAHalfSecondsAndSave()
    {
        WindowFixture f;
        const QString path = open(f, 240, false);
        // The key count starts from the table, where opening leaves the focus.
        QCOMPARE(QApplication::focusWidget(), f.window->table()); // where opening leaves the keys
        Keys keys{f};
        keys.tabTo("Text13", true); // the seconds
        keys.type(QStringLiteral("2"));
        keys.press(Qt::Key_Tab); // the milliseconds
        keys.type(QStringLiteral("500"));
        keys.tabTo("Command6"); // "Subtitle  Later (+)"
        // Space presses the focused Command6 button, shifting every subtitle by the 2.5 s typed.
        keys.press(Qt::Key_Space);
        keys.press(Qt::CTRL | Qt::Key_S);

        QCOMPARE(f.cell(1, Column::Start), QStringLiteral("00:00:05,500"));
        // Subtitle 240 ends at 240 × 3000 + 2000 ms, and the shift adds 2500 to that.
        QCOMPARE(f.cell(240, Column::End), timeCode(240 * 3000 + 2000 + 2500));
        QVERIFY(!f.window->files().hasUnsavedChanges());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file starts with subtitle 1 at its shifted times, which shows Ctrl+S wrote the
        // change.
        QVERIFY(saved.readAll().startsWith("1\r\n00:00:05,500 --> 00:00:07,500"));
        QVERIFY(f.messages.shown().isEmpty());
        qInfo("Shift by +2.5 s and save: %d keys", keys.count);
    }

    // The same with the offset's own keys: into the seconds, type, shift, save.
    void shiftWithTheOffsetKeys_data()
    {
        QTest::addColumn<QKeyCombination>("shift");
        QTest::addColumn<QString>("firstStart");
        // Later adds 2.5 s to subtitle 1's 3 s start, giving 5.5 s; earlier takes 2.5 s away,
        // giving 0.5 s.
        QTest::newRow("later") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Right) << QStringLiteral("00:00:05,500");
        QTest::newRow("earlier") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Left) << QStringLiteral("00:00:00,500");
    }

    void shiftWithTheOffsetKeys()
    {
        QFETCH(QKeyCombination, shift);
        QFETCH(QString, firstStart);
        WindowFixture f;
        const QString path = open(f, 240, false);
        Keys keys{f};
        // Ctrl+T puts the focus straight into Text13 without any Tab presses.
        keys.press(Qt::CTRL | Qt::Key_T);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text13"));
        keys.type(QStringLiteral("2"));
        keys.press(Qt::Key_Tab);
        keys.type(QStringLiteral("500"));
        keys.press(shift);
        keys.press(Qt::CTRL | Qt::Key_S);

        QCOMPARE(f.cell(1, Column::Start), firstStart);
        // The shift is a single undo step, and saving adds none.
        QCOMPARE(f.window->undoStack().count(), 1);
        QVERIFY(!f.window->files().hasUnsavedChanges());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("1\r\n" + firstStart.toLatin1()));
        QVERIFY(f.messages.shown().isEmpty());
        qInfo("Shift by 2.5 s with the offset keys and save: %d keys", keys.count);
    }

    void timeTenLinesWhileTheVideoPlays()
    {
        WindowFixture f;
        open(f, 12, true);
        Keys keys{f};
        keys.press(Qt::Key_Space);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
        for (int line = 1; line <= 10; ++line) {
            // Each line is heard a tenth of a second before its written start.
            f.player.advance(Milliseconds::clamped(line * 3'000LL - 100 - f.player.position().count()));
            keys.press(Qt::CTRL | Qt::Key_Return);
            // Ctrl+Return sets the highlighted line's start to the player position and moves on,
            // as the highlight on 11 after ten presses shows.
            QCOMPARE(f.cell(line, Column::Start), timeCode(f.player.position().count()));
        }
        keys.press(Qt::Key_Space);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Paused);
        // There is one undo step for each timed line.
        QCOMPARE(f.window->undoStack().count(), 10);
        QCOMPARE(f.window->range().highlightedRow(), 11);
        qInfo("Time ten lines while playing: %d keys", keys.count);
    }
};

VORKA_TEST_CLASS(KeyboardPathsTest, "keyboardpaths_test")
#include "keyboardpaths_test.moc"
