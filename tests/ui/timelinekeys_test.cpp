// The Timing menu's keys on the highlighted subtitle: nudges, the half seconds around its edges,
// snapping to the film, and Go to time.
#include <QAction>
#include <QLineEdit>
#include <QUndoStack>

#include "modaldialog.h"
#include "tests/support/testclasses.h"
#include "ui/gototimedialog.h"
#include "ui/keymap.h"
#include "ui/statusline.h"
#include "ui/timelinestrip.h"
#include "ui/timelineview.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::MediaPlayer;
using vorka::Milliseconds;

// Each slot builds its own WindowFixture and calls open, so no highlight, key binding or undo
// history carries from one slot into the next.
class TimelineKeysTest : public QObject {
    Q_OBJECT

    // Subtitle n runs from 3n s to 3n + 2 s; subtitle 2 (6-8 s) is highlighted. The stand-in
    // video runs at 25 frames a second.
    static void open(WindowFixture &f, int count = 3, bool withVideo = true)
    {
        f.openActive(count, withVideo);
        // Row 2 is the 6-8 s subtitle, and every key below acts on it unless a slot highlights
        // another row first.
        f.window->range().highlightRow(2);
        f.window->table()->setFocus(); // where the keys are pressed most
    }

private slots:
    void nudgesMoveOneEdgeOneStepEach_data()
    {
        // Each row gives a key combination, the edge it should move and that edge's time
        // afterwards; the other edge must keep its time.
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<int>("edge");
        QTest::addColumn<long long>("expected");
        // Ctrl alone steps one frame: at 25 frames a second that is 40 ms, so 6000 becomes 6040
        // and 8000 becomes 7960.
        QTest::newRow("start a frame later") << (Qt::CTRL | Qt::Key_K) << int(Column::Start) << 6040LL;
        QTest::newRow("start a frame earlier") << (Qt::CTRL | Qt::Key_J) << int(Column::Start) << 5960LL;
        QTest::newRow("end a frame earlier") << (Qt::CTRL | Qt::Key_B) << int(Column::End) << 7960LL;
        QTest::newRow("end a frame later") << (Qt::CTRL | Qt::Key_N) << int(Column::End) << 8040LL;
        // Ctrl+Shift steps 10 ms instead of a frame, as in 6000 to 6010.
        QTest::newRow("start 10 ms later") << (Qt::CTRL | Qt::SHIFT | Qt::Key_K) << int(Column::Start) << 6010LL;
        QTest::newRow("start 10 ms earlier") << (Qt::CTRL | Qt::SHIFT | Qt::Key_J) << int(Column::Start) << 5990LL;
        QTest::newRow("end 10 ms earlier") << (Qt::CTRL | Qt::SHIFT | Qt::Key_B) << int(Column::End) << 7990LL;
        QTest::newRow("end 10 ms later") << (Qt::CTRL | Qt::SHIFT | Qt::Key_N) << int(Column::End) << 8010LL;
    }

    void nudgesMoveOneEdgeOneStepEach()
    {
        QFETCH(QKeyCombination, keys);
        QFETCH(int, edge);
        QFETCH(long long, expected);
        WindowFixture f;
        open(f);
        const QStringList before = f.times();
        const int steps = f.window->undoStack().count();
        f.press(keys);
        const auto moved = static_cast<Column>(edge);
        QCOMPARE(f.cell(2, moved), timeCode(expected));
        // The edge the row does not name is worked out here and checked against its opening time,
        // 06,000 or 08,000.
        const Column other = moved == Column::Start ? Column::End : Column::Start;
        QCOMPARE(f.cell(2, other), other == Column::Start ? QStringLiteral("00:00:06,000") : QStringLiteral("00:00:08,000"));
        // One key press makes exactly one undo step, and undoing it brings all times back.
        QCOMPARE(f.window->undoStack().count(), steps + 1);
        f.window->undoStack().undo();
        QCOMPARE(f.times(), before);
    }

    // 06,013 lies off the 40 ms grid, and Ctrl+K takes it to the next grid point, 06,040, not to
    // 06,053.
    void aFrameNudgeLandsOnTheFrameGridAndNeverEmptiesTheSubtitle()
    {
        WindowFixture f;
        open(f);
        QVERIFY(f.setCell(2, Column::Start, QStringLiteral("00:00:06,013")));
        f.press(Qt::CTRL | Qt::Key_K);
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:06,040"));
        QVERIFY(f.setCell(2, Column::End, QStringLiteral("00:00:06,070")));
        const int steps = f.window->undoStack().count();
        // From 06,070, one frame earlier is 06,030, which is at or before the start at 06,040, so
        // the step is refused.
        f.press(Qt::CTRL | Qt::Key_B); // onto 06,040, the start
        QCOMPARE(f.cell(2, Column::End), QStringLiteral("00:00:06,070"));
        // A refused nudge leaves the end as it was, adds no undo step, and tells the status line
        // rather than a message box.
        QCOMPARE(f.window->undoStack().count(), steps);
        QCOMPARE(f.window->statusLine().lastMessage(), QStringLiteral("The end of subtitle 2 must come after its start"));
        QVERIFY(f.messages.shown().isEmpty());
    }

    // Here the window opens with no video, so a frame nudge has no frame length to step by.
    void withoutAVideoFramesAreRefusedAndMillisecondsWork()
    {
        WindowFixture f;
        open(f, 3, false);
        f.press(Qt::CTRL | Qt::Key_K);
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:06,000"));
        // The refusal is only told in the status line, and the start keeps 06,000.
        QVERIFY(f.window->statusLine().lastMessage().contains(QStringLiteral("no frame steps")));
        f.press(Qt::CTRL | Qt::SHIFT | Qt::Key_K);
        // The 10 ms nudge needs no video and still works: 6000 becomes 6010.
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:06,010"));
    }

    void theHalfSecondsAroundTheEdgesPlay_data()
    {
        // Each row gives the function key, where the player should seek and where it should pause,
        // half a second before or after one of subtitle 2's edges at 6000 and 8000 ms.
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<long long>("from");
        QTest::addColumn<long long>("to");
        QTest::newRow("before the start") << QKeyCombination(Qt::Key_F9) << 5500LL << 6000LL;
        QTest::newRow("after the start") << QKeyCombination(Qt::Key_F10) << 6000LL << 6500LL;
        QTest::newRow("before the end") << QKeyCombination(Qt::Key_F11) << 7500LL << 8000LL;
        QTest::newRow("after the end") << QKeyCombination(Qt::Key_F12) << 8000LL << 8500LL;
    }

    void theHalfSecondsAroundTheEdgesPlay()
    {
        QFETCH(QKeyCombination, keys);
        QFETCH(long long, from);
        QFETCH(long long, to);
        WindowFixture f;
        open(f);
        f.press(keys);
        QCOMPARE(f.player.positionsSet().last(), from);
        QCOMPARE(f.player.playState(), MediaPlayer::PlayState::Playing);
        // Advancing to 40 ms short of the stop leaves it playing, and the next 40 ms pauses it.
        // For F9 that is a seek to 5500, 460 ms still playing, then a pause at 6000, so the pause
        // comes at the edge and not before.
        f.player.advance(Milliseconds::clamped(to - from - 40));
        QCOMPARE(f.player.playState(), MediaPlayer::PlayState::Playing);
        f.player.advance(Milliseconds(40));
        QCOMPARE(f.player.playState(), MediaPlayer::PlayState::Paused);
    }

    void snapTakesTheEdgesToSpeechOrACutWithinASecond()
    {
        WindowFixture f;
        open(f);
        vorka::TimelineView &view = f.window->timeline().view();
        // No speech or cuts are known yet, so the first Ctrl+E only reports that in the status
        // line.
        f.press(Qt::CTRL | Qt::Key_E);
        QVERIFY(f.window->statusLine().lastMessage().startsWith(QStringLiteral("No speech or shot changes known")));
        // The start goes to where speech starts, the end to where it ends or to a nearer cut.
        view.setSpeechSpans({{5000, 5800}, {6300, 7700}});
        // For 6000-8000 the speech start at 6300 is 300 ms away, and for the end the cut at 8200
        // is 200 ms away against 300 ms to the speech end at 7700, so the result is 06,300-08,200.
        view.setShotChanges({8200});
        f.press(Qt::CTRL | Qt::Key_E);
        QCOMPARE(f.times().at(1), QStringLiteral("00:00:06,300-00:00:08,200"));
        // The snap is one undo step, named after the subtitle.
        QCOMPARE(f.window->undoStack().undoText(), QStringLiteral("Snap subtitle 2 to the film"));
        f.window->undoStack().undo();
        QCOMPARE(f.times().at(1), QStringLiteral("00:00:06,000-00:00:08,000"));
        // Nothing within a second of subtitle 1 (3-5 s) once the speech before 6 s is gone.
        view.setSpeechSpans({{6300, 7700}});
        f.window->range().highlightRow(1);
        f.press(Qt::CTRL | Qt::Key_E);
        // With nothing near enough, the times stay and the status line names the subtitle.
        QCOMPARE(f.times().at(0), QStringLiteral("00:00:03,000-00:00:05,000"));
        QCOMPARE(f.window->statusLine().lastMessage(),
                 QStringLiteral("No speech or shot change within a second of subtitle 1's edges"));
    }

    // Edit → Settings → Keyboard takes the commands the window had when its menus were done.
    void theKeysCanBeChangedInTheKeyboardSettings()
    {
        WindowFixture f;
        open(f);
        auto *later = f.child<QAction>("actionStartLater");
        // actionStartLater defaults to Ctrl+Shift+K, the 10 ms start nudge from the rows above.
        QCOMPARE(vorka::keymap::defaults(*later), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K)});
        QCOMPARE(vorka::keymap::defaults(*f.child<QAction>("actionGoToTime")),
                 QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_G)});
        // After Ctrl+Shift+L is assigned, pressing it must run the same command and move the start
        // from 6000 to 6010.
        vorka::keymap::assign(*later, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)});
        f.press(Qt::CTRL | Qt::SHIFT | Qt::Key_L);
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:06,010"));
        // The default binding is assigned back before the slot ends, in case the assignment
        // outlives this window.
        vorka::keymap::assign(*later, vorka::keymap::defaults(*later));
    }

    void goToTimeMovesTheVideoAndTheTimeline()
    {
        WindowFixture f;
        // Sixty subtitles run to 182 s, so 125 s falls among them.
        open(f, 60);
        f.child<QAction>("actionTimeline")->trigger();
        vorka::TimelineView &view = f.window->timeline().view();
        QVERIFY(QTest::qWaitFor([&] { return view.isVisible() && view.width() > 100; }));
        // shown must be true below, and the second lambda works the dialog's time field once it is
        // open.
        const bool shown = withModal<vorka::GoToTimeDialog>([&] { f.press(Qt::CTRL | Qt::Key_G); },
                                                             [](vorka::GoToTimeDialog &dialog) {
            // Typed over the time it opened at, with a dot; Enter takes it.
            auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("goTime"));
            // 0:2:5.025 is 2 minutes and 5.025 seconds, 2 × 60000 + 5025 = 125025 ms, the position
            // checked below.
            QTest::keyClicks(field, QStringLiteral("0:2:5.025"));
            QTest::keyClick(field, Qt::Key_Return);
        });
        QVERIFY(shown);
        QCOMPARE(f.player.positionsSet().last(), 125025);
        // The timeline has scrolled so that the new position lies strictly inside what it shows.
        QVERIFY(view.viewStart() < 125025 && 125025 < view.viewStart() + view.visibleSpan());
    }
};

VORKA_TEST_CLASS(TimelineKeysTest, "timelinekeys_test")
#include "timelinekeys_test.moc"
