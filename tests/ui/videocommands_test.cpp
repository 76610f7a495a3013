// The Video menu: its keys move the video and set subtitle times from it, one undo step each.
#include <QAction>
#include <QMenu>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/rangecontroller.h"
#include "ui/statusline.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::Milliseconds;

// Each test opens four subtitles; the presses are sent to the window and checked against the
// player and the undo stack.
class VideoCommandsTest : public QObject {
    Q_OBJECT

    static void open(WindowFixture &f, bool withVideo = true)
    {
        // The slider takes the focus, so every press in these tests starts from the same widget.
        f.openActive(4, withVideo);
        f.window->slider()->setFocus();
    }

    // The player is moved directly rather than through the window's commands, so a seek adds
    // nothing to the undo stack.
    static void seek(WindowFixture &f, long long ms) { f.player.setPosition(Milliseconds::clamped(ms)); }

private slots:
    // Subtitle n runs from 3n s to 3n + 2 s.
    void keysMoveTheVideo_data()
    {
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<long long>("from");
        QTest::addColumn<long long>("expected");
        // With row 2 highlighted, Ctrl+3 goes to 3 × 2 = 6 s and Ctrl+4 goes to 6 + 2 = 8 s.
        QTest::newRow("to the start") << (Qt::CTRL | Qt::Key_3) << 0LL << 6'000LL;
        QTest::newRow("to the end") << (Qt::CTRL | Qt::Key_4) << 0LL << 8'000LL;
        // Standing still at 25 frames a second, half a second is 12.5 frames: 13, either way.
        QTest::newRow("back 500 ms") << (Qt::SHIFT | Qt::Key_Left) << 10'000LL << 9'480LL;
        // Thirteen frames of 40 ms make 520 ms, so 10,000 becomes 10,520 going forward and 9,480
        // going back.
        QTest::newRow("forward 500 ms") << (Qt::SHIFT | Qt::Key_Right) << 10'000LL << 10'520LL;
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
        f.press(keys);
        QCOMPARE(f.player.position().count(), expected);
        // Moving the video changes no subtitle, so it must leave the undo stack empty.
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    void spacePlaysAndPauses()
    {
        WindowFixture f;
        open(f);
        f.press(Qt::Key_Space);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
        f.press(Qt::Key_Space);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Paused);
    }

    void spaceOnAFocusedButtonPressesIt()
    {
        WindowFixture f;
        open(f);
        f.child("Command6")->setFocus();
        // With the button focused, Space clicks the button instead of playing; the player stays
        // stopped, and the status line shows the button's own result for a zero offset.
        f.press(Qt::Key_Space);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Stopped);
        QCOMPARE(f.window->statusLine().lastMessage(), QStringLiteral("The offset is 0: nothing was changed"));
    }

    void setStartAndEndFromThePositionAreOneStepEach()
    {
        WindowFixture f;
        open(f);
        f.window->range().highlightRow(2);
        seek(f, 5'500);
        // Ctrl+1 sets the start from the position, 5,500 ms, and Ctrl+2 then sets the end from
        // 8,750 ms: two separate undo steps.
        f.press(Qt::CTRL | Qt::Key_1);
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:05,500"));
        seek(f, 8'750);
        f.press(Qt::CTRL | Qt::Key_2);
        QCOMPARE(f.cell(2, Column::End), QStringLiteral("00:00:08,750"));
        QCOMPARE(f.window->undoStack().count(), 2);
        // One undo takes back only the later step, so the end returns to 8,000 while the start
        // keeps 5,500.
        f.window->undoStack().undo();
        QCOMPARE(f.cell(2, Column::End), QStringLiteral("00:00:08,000"));
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:05,500"));
    }

    // Subtitle 2 runs from 6 s to 8 s: a time that would leave it no length is refused.
    void anEndAtOrBeforeTheStartIsRefused_data()
    {
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<long long>("at");
        QTest::newRow("end before the start") << (Qt::CTRL | Qt::Key_2) << 4'000LL;
        QTest::newRow("end on the start") << (Qt::CTRL | Qt::Key_2) << 6'000LL;
        QTest::newRow("start on the end") << (Qt::CTRL | Qt::Key_1) << 8'000LL;
        // Ctrl+Return sets the start and moves on, but a refused time must also leave the
        // highlight on row 2.
        QTest::newRow("start on the end, going on") << (Qt::CTRL | Qt::Key_Return) << 8'000LL;
    }

    void anEndAtOrBeforeTheStartIsRefused()
    {
        QFETCH(QKeyCombination, keys);
        QFETCH(long long, at);
        WindowFixture f;
        open(f);
        f.window->range().highlightRow(2);
        seek(f, at);
        f.press(keys);
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:06,000"));
        QCOMPARE(f.cell(2, Column::End), QStringLiteral("00:00:08,000"));
        QCOMPARE(f.window->undoStack().count(), 0);
        // Each refusal gives exactly one message and no undo step, and both times stay as they
        // were.
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.window->range().highlightedRow(), 2);
    }

    void setStartAndGoToNextMovesTheHighlight()
    {
        WindowFixture f;
        open(f);
        f.window->range().highlightRow(1);
        seek(f, 2'500);
        // Row 1's start becomes 2,500 ms, and the highlight then moves on to row 2.
        f.press(Qt::CTRL | Qt::Key_Return);
        QCOMPARE(f.cell(1, Column::Start), QStringLiteral("00:00:02,500"));
        QCOMPARE(f.window->range().highlightedRow(), 2);
    }

    void withoutAVideoTheKeysDoNothing()
    {
        WindowFixture f;
        open(f, false);
        f.window->range().highlightRow(2);
        f.press(Qt::CTRL | Qt::Key_1);
        // Without a video neither Ctrl+1 nor Space has any effect: the stack stays empty and the
        // player stays stopped.
        f.press(Qt::Key_Space);
        QCOMPARE(f.window->undoStack().count(), 0);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Stopped);
    }

    // Opening the menu before there is a video greys its items; closing it must light them again,
    // or the keys stay dead once a video is loaded.
    void keysWorkAfterTheMenuWasOpenedWithoutAVideo()
    {
        WindowFixture f;
        QMenu *menu = f.child<QMenu>("menuVideo");
        // The menu's signals are emitted directly, so no popup has to open; greying and
        // re-enabling hang on these two signals alone.
        emit menu->aboutToShow();
        QVERIFY(!f.child<QAction>("actionSetStart")->isEnabled());
        emit menu->aboutToHide();
        open(f);
        f.window->range().highlightRow(2);
        seek(f, 5'500);
        f.press(Qt::CTRL | Qt::Key_1);
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:05,500"));
    }

    void frameStepsPauseAndMoveByOneFrame_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<long long>("from");
        QTest::addColumn<long long>("expected");
        QTest::addColumn<QString>("said");
        // At 25 frames a second a frame lasts 40 ms, so 10,000 + 40 = 10,040, and 10,040 / 40 =
        // 251 gives the frame number; going back, 9,960 / 40 = 249.
        QTest::newRow("25 forward") << 25.0 << (Qt::ALT | Qt::Key_Right) << 10'000LL << 10'040LL
                                    << QStringLiteral("Frame 251 at 00:00:10,040");
        QTest::newRow("25 back") << 25.0 << (Qt::ALT | Qt::Key_Left) << 10'000LL << 9'960LL
                                 << QStringLiteral("Frame 249 at 00:00:09,960");
        // The frame's start, 1001 ms and a third, is asked for just inside the frame.
        QTest::newRow("NTSC forward") << 30000.0 / 1001.0 << (Qt::ALT | Qt::Key_Right) << 1'001LL << 1'035LL
                                      << QStringLiteral("Frame 31 at 00:00:01,034");
    }

    void frameStepsPauseAndMoveByOneFrame()
    {
        QFETCH(double, fps);
        QFETCH(QKeyCombination, keys);
        QFETCH(long long, from);
        QFETCH(long long, expected);
        QFETCH(QString, said);
        WindowFixture f;
        open(f);
        f.player.setFrameRate(fps);
        // The video is playing when the step is pressed, so the test shows that a frame step also
        // pauses it.
        f.player.play();
        seek(f, from);
        f.press(keys);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Paused);
        QCOMPARE(f.player.position().count(), expected);
        QCOMPARE(f.window->statusLine().lastMessage(), said);
    }

    void aVideoWithoutAFrameRateIsNotStepped()
    {
        WindowFixture f;
        open(f);
        // A frame rate of 0 gives no frame length, so the position stays at 1,000 and the status
        // line names the frame rate.
        f.player.setFrameRate(0);
        seek(f, 1'000);
        f.press(Qt::ALT | Qt::Key_Right);
        QCOMPARE(f.player.position().count(), 1'000);
        QVERIFY(f.window->statusLine().lastMessage().contains(QStringLiteral("frame rate")));
    }

    void playSubtitlePlaysFromItsStartAndPausesAtItsEnd()
    {
        WindowFixture f;
        open(f);
        f.window->range().highlightRow(2); // 6 s to 8 s
        seek(f, 30'000);
        // From 30 s, Ctrl+P goes back to subtitle 2's start at 6,000 and plays.
        f.press(Qt::CTRL | Qt::Key_P);
        QCOMPARE(f.player.position().count(), 6'000);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
        // Nine steps of 200 ms reach 7,800, still inside the subtitle; the tenth step reaches
        // 8,000, and the video pauses exactly there.
        for (int i = 0; i < 9; ++i)
            f.player.advance(Milliseconds{200});
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
        f.player.advance(Milliseconds{200});
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Paused);
        QCOMPARE(f.player.position().count(), 8'000);
        // Played on from there, the video does not stop at the next subtitle's end.
        f.press(Qt::Key_Space);
        // 8,000 + 5,000 = 13,000 passes subtitle 3's end at 11 s, and the video is still playing.
        f.player.advance(Milliseconds{5'000});
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
    }

    void aPauseDuringTheSubtitleEndsTheBoundedPlay()
    {
        WindowFixture f;
        open(f);
        f.window->range().highlightRow(2);
        f.press(Qt::CTRL | Qt::Key_P);
        f.player.advance(Milliseconds{500});
        f.press(Qt::Key_Space);
        f.press(Qt::Key_Space);
        // Playback starts at 6,000, runs to 6,500, is paused and resumed, then runs 3,000 more to
        // 9,500, past the 8,000 end; it is still playing because the pause dropped the bound.
        f.player.advance(Milliseconds{3'000});
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
    }

    void speedItemsAreExclusiveAndReachThePlayer()
    {
        WindowFixture f;
        open(f);
        auto *half = f.window->findChild<QAction *>(QStringLiteral("actionSpeedHalf"));
        auto *normal = f.window->findChild<QAction *>(QStringLiteral("actionSpeedNormal"));
        QVERIFY(half && normal);
        QVERIFY(normal->isChecked());
        // Triggering one speed item unchecks the other and sets the player's speed to 0.5;
        // triggering normal brings it back to 1.0.
        half->trigger();
        QCOMPARE(f.player.speed(), 0.5);
        QVERIFY(half->isChecked());
        QVERIFY(!normal->isChecked());
        normal->trigger();
        QCOMPARE(f.player.speed(), 1.0);
    }

    void aDoubleClickOnANumberSeeksToItsStart()
    {
        WindowFixture f;
        open(f);
        vorka::SubtitleTableView *table = f.window->table();
        // The signal is emitted directly with row 3's number cell, and row 3 starts at 3 × 3 = 9
        // s.
        emit table->doubleClicked(f.window->model().indexOf(3, Column::Number));
        QCOMPARE(f.player.position().count(), 9'000);
    }
};

VORKA_TEST_CLASS(VideoCommandsTest, "videocommands_test")
#include "videocommands_test.moc"
