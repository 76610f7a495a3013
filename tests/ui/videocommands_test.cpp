// The Video menu: its keys move the video and set subtitle times from it, one undo step each.
#include <QAction>
#include <QUndoStack>

#include "ui/rangecontroller.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::Milliseconds;

class VideoCommandsTest : public QObject {
    Q_OBJECT

    static void open(WindowFixture &f, bool withVideo = true)
    {
        const QString srt = f.write(QStringLiteral("film.srt"), generatedSrt(4));
        if (withVideo)
            f.write(QStringLiteral("film.mp4"), "x");
        f.window->OpenFromCommandLine(srt);
        f.window->activateWindow();
        if (!QTest::qWaitForWindowActive(f.window.get()))
            qFatal("the window did not become active");
        f.window->slider()->setFocus();
        f.messages.clear();
    }

    static void press(WindowFixture &f, QKeyCombination keys)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : f.window.get();
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    }

    static void seek(WindowFixture &f, long long ms) { f.player.setPosition(Milliseconds::clamped(ms)); }

private slots:
    // Subtitle n runs from 3n s to 3n + 2 s.
    void keysMoveTheVideo_data()
    {
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<long long>("from");
        QTest::addColumn<long long>("expected");
        QTest::newRow("to the start") << (Qt::CTRL | Qt::Key_3) << 0LL << 6'000LL;
        QTest::newRow("to the end") << (Qt::CTRL | Qt::Key_4) << 0LL << 8'000LL;
        QTest::newRow("back 500 ms") << (Qt::SHIFT | Qt::Key_Left) << 10'000LL << 9'500LL;
        QTest::newRow("forward 500 ms") << (Qt::SHIFT | Qt::Key_Right) << 10'000LL << 10'500LL;
    }

    void keysMoveTheVideo()
    {
        QFETCH(QKeyCombination, keys);
        QFETCH(long long, from);
        QFETCH(long long, expected);
        WindowFixture f;
        open(f);
        f.window->range().highlightRow(2);
        seek(f, from);
        press(f, keys);
        QCOMPARE(f.player.position().count(), expected);
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    void spacePlaysAndPauses()
    {
        WindowFixture f;
        open(f);
        press(f, Qt::Key_Space);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
        press(f, Qt::Key_Space);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Paused);
    }

    void setStartAndEndFromThePositionAreOneStepEach()
    {
        WindowFixture f;
        open(f);
        f.window->range().highlightRow(2);
        seek(f, 5'500);
        press(f, Qt::CTRL | Qt::Key_1);
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:05,500"));
        seek(f, 8'750);
        press(f, Qt::CTRL | Qt::Key_2);
        QCOMPARE(f.cell(2, Column::End), QStringLiteral("00:00:08,750"));
        QCOMPARE(f.window->undoStack().count(), 2);
        f.window->undoStack().undo();
        QCOMPARE(f.cell(2, Column::End), QStringLiteral("00:00:08,000"));
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:05,500"));
    }

    void anEndBeforeTheStartIsRefused()
    {
        WindowFixture f;
        open(f);
        f.window->range().highlightRow(2);
        seek(f, 4'000);
        press(f, Qt::CTRL | Qt::Key_2);
        QCOMPARE(f.cell(2, Column::End), QStringLiteral("00:00:08,000"));
        QCOMPARE(f.window->undoStack().count(), 0);
        QCOMPARE(f.messages.shown().size(), 1);
    }

    void setStartAndGoToNextMovesTheHighlight()
    {
        WindowFixture f;
        open(f);
        f.window->range().highlightRow(1);
        seek(f, 2'500);
        press(f, Qt::CTRL | Qt::Key_Return);
        QCOMPARE(f.cell(1, Column::Start), QStringLiteral("00:00:02,500"));
        QCOMPARE(f.window->range().highlightedRow(), 2);
    }

    void withoutAVideoTheKeysDoNothing()
    {
        WindowFixture f;
        open(f, false);
        f.window->range().highlightRow(2);
        press(f, Qt::CTRL | Qt::Key_1);
        press(f, Qt::Key_Space);
        QCOMPARE(f.window->undoStack().count(), 0);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Stopped);
    }

    void aDoubleClickOnARowSeeksToItsStart()
    {
        WindowFixture f;
        open(f);
        vorka::SubtitleTableView *table = f.window->table();
        emit table->doubleClicked(f.window->model().indexOf(3, Column::Text));
        QCOMPARE(f.player.position().count(), 9'000);
    }
};

QTEST_MAIN(VideoCommandsTest)
#include "videocommands_test.moc"
