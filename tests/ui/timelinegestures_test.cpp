// The timeline's drags that change times: a block moved whole, a neighbour's edge taken along,
// edges snapping to what the film holds, and a new subtitle made with Ctrl.
#include <QAction>
#include <QMouseEvent>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/statusline.h"
#include "ui/timelinestrip.h"
#include "ui/timelineview.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::Milliseconds;
using vorka::TimelineView;

class TimelineGesturesTest : public QObject {
    Q_OBJECT

    // Subtitles 3-5 s, 6-8 s, 9-11 s, the strip shown from 0.
    static TimelineView &openShown(WindowFixture &f, bool withVideo = false)
    {
        f.openActive(3, withVideo);
        f.child<QAction>("actionTimeline")->trigger();
        TimelineView &view = f.window->timeline().view();
        if (!QTest::qWaitFor([&] { return view.isVisible() && view.height() > 40; }))
            qFatal("the timeline did not show");
        view.setViewStart(0);
        return view;
    }

    static void send(TimelineView &view, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, held, modifiers);
        QApplication::sendEvent(&view, &event);
    }

    // A drag from one point to another in a few moves, the keys held throughout.
    static void drag(TimelineView &view, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        send(view, QEvent::MouseButtonPress, from, modifiers);
        for (int step = 1; step <= 4; ++step)
            send(view, QEvent::MouseMove, from + (to - from) * step / 4, modifiers);
        send(view, QEvent::MouseButtonRelease, to, modifiers);
    }

    // The point halfway down the band at a time.
    static QPoint at(TimelineView &view, long long ms)
    {
        return {static_cast<int>(std::lround(view.xOf(ms))), view.blockRect(1).center().y()};
    }

    // How far a drag from time `from` to the pixel of `to` moves a time when nothing snaps.
    static long long moved(TimelineView &view, long long from, long long to)
    {
        return view.timeAt(at(view, to).x()) - view.timeAt(at(view, from).x());
    }

private slots:
    void aDraggedMiddleMovesTheBlockInOneNamedStep()
    {
        WindowFixture f;
        TimelineView &view = openShown(f);
        const QStringList before = f.times();
        const int steps = f.window->undoStack().count();
        // From the middle of 6-8 s to 1.2 s later: over the start of subtitle 3, far from any edge.
        const long long by = moved(view, 7000, 8200);
        drag(view, at(view, 7000), at(view, 8200));
        QCOMPARE(f.cell(2, Column::Start), timeCode(6000 + by));
        QCOMPARE(f.cell(2, Column::End), timeCode(8000 + by));
        QCOMPARE(f.times().at(2), before.at(2));
        QCOMPARE(f.window->undoStack().count(), steps + 1);
        QCOMPARE(f.window->undoStack().undoText(), QStringLiteral("Move subtitle 2"));
        QCOMPARE(f.window->range().highlightedRow(), 2);
        // The overlap it made is told, as the table marks it.
        QCOMPARE(f.window->statusLine().lastMessage(), QStringLiteral("Subtitle 2 now overlaps subtitle 3"));
        f.window->undoStack().undo();
        QCOMPARE(f.times(), before);

        // A click on a block without a drag changes nothing.
        QTest::mouseClick(&view, Qt::LeftButton, {}, at(view, 7000));
        QCOMPARE(f.times(), before);
        QCOMPARE(f.window->undoStack().index(), steps);
    }

    void edgesSnapToCutsSpeechAndNeighboursUnlessAltIsHeld_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("edge");
        QTest::addColumn<long long>("from");
        QTest::addColumn<long long>("to");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<long long>("expected"); // -1: where the pointer left it
        // 4 ms a pixel: the snapping distance is 24 ms.
        QTest::newRow("start to a cut") << 2 << int(Column::Start) << 6000LL << 6515LL << false << 6500LL;
        QTest::newRow("start past a cut with Alt") << 2 << int(Column::Start) << 6000LL << 6515LL << true << -1LL;
        QTest::newRow("end to the end of speech") << 2 << int(Column::End) << 8000LL << 7415LL << false << 7400LL;
        QTest::newRow("end to the next one's start") << 1 << int(Column::End) << 5000LL << 5985LL << false << 6000LL;
        QTest::newRow("start to the previous one's end") << 3 << int(Column::Start) << 9000LL << 8015LL << false << 8000LL;
        QTest::newRow("far from everything") << 2 << int(Column::End) << 8000LL << 7800LL << false << -1LL;
        // 6515-8515: the end lies nearer to the cut at 8520 than the start to the one at 6500.
        QTest::newRow("a block by its nearer edge") << 2 << int(Column::Number) << 7000LL << 7515LL << false << 8520LL;
    }

    void edgesSnapToCutsSpeechAndNeighboursUnlessAltIsHeld()
    {
        QFETCH(int, row);
        QFETCH(int, edge);
        QFETCH(long long, from);
        QFETCH(long long, to);
        QFETCH(bool, alt);
        QFETCH(long long, expected);
        WindowFixture f;
        TimelineView &view = openShown(f);
        view.setShotChanges({6500, 8520});
        view.setSpeechSpans({{7000, 7400}});
        // Close enough for a few pixels to span the distances above.
        view.zoomAround(0, 4.0 / view.msPerPixel());
        view.setViewStart(from - 1000); // the whole drag in sight
        const Column part = static_cast<Column>(edge);
        const long long was = part == Column::End ? 5000 + 3000 * (row - 1) : 3000 + 3000 * (row - 1);
        const long long raw = was + moved(view, from, to);
        drag(view, at(view, from), at(view, to), alt ? Qt::AltModifier : Qt::NoModifier);
        if (part == Column::Number) {
            QCOMPARE(f.cell(row, Column::End), timeCode(expected));
            QCOMPARE(f.cell(row, Column::Start), timeCode(expected - 2000));
        } else {
            QCOMPARE(f.cell(row, part), timeCode(expected < 0 ? raw : expected));
        }
    }

    void shiftTakesTheTouchingEdgeAlongInTheSameStep()
    {
        WindowFixture f;
        TimelineView &view = openShown(f);
        QVERIFY(f.setCell(1, Column::End, QStringLiteral("00:00:06,000"))); // 1 ends where 2 starts
        const QStringList before = f.times();
        const int steps = f.window->undoStack().count();
        const long long by = moved(view, 6000, 6800);
        drag(view, at(view, 6000), at(view, 6800), Qt::ShiftModifier);
        QCOMPARE(f.cell(2, Column::Start), timeCode(6000 + by));
        QCOMPARE(f.cell(1, Column::End), timeCode(6000 + by));
        QCOMPARE(f.window->undoStack().count(), steps + 1);
        f.window->undoStack().undo();
        QCOMPARE(f.times(), before);
        // Without Shift the neighbour stays.
        drag(view, at(view, 6000), at(view, 6800));
        QCOMPARE(f.cell(1, Column::End), QStringLiteral("00:00:06,000"));
    }

    void ctrlDragInAnEmptyPartMakesASubtitleInTheFreeTime()
    {
        WindowFixture f;
        TimelineView &view = openShown(f);
        const int steps = f.window->undoStack().count();
        // Between subtitles 1 and 2, dragged on past the start of 2: it stops there.
        drag(view, at(view, 5300), at(view, 7500), Qt::ControlModifier);
        QCOMPARE(f.rows() - 1, 4);
        QCOMPARE(f.cell(2, Column::Start), timeCode(view.timeAt(at(view, 5300).x())));
        QCOMPARE(f.cell(2, Column::End), QStringLiteral("00:00:06,000"));
        QCOMPARE(f.cell(2, Column::Text), QStringLiteral("--- new title ---"));
        QCOMPARE(f.cell(3, Column::Start), QStringLiteral("00:00:06,000"));
        QCOMPARE(f.window->range().highlightedRow(), 2);
        QCOMPARE(f.window->undoStack().count(), steps + 1);
        QCOMPARE(f.window->undoStack().undoText(), QStringLiteral("Add subtitle 2"));
        f.window->undoStack().undo();
        QCOMPARE(f.rows() - 1, 3);

        // After the last one, backwards; a plain drag there only scrolls.
        drag(view, at(view, 14000), at(view, 12000), Qt::ControlModifier);
        QCOMPARE(f.rows() - 1, 4);
        QCOMPARE(f.cell(4, Column::End), timeCode(view.timeAt(at(view, 14000).x())));
        drag(view, at(view, 15000), at(view, 16000));
        QCOMPARE(f.rows() - 1, 4);
    }

    void aDragPastTheEndScrollsTheViewAfterIt()
    {
        WindowFixture f;
        TimelineView &view = openShown(f);
        view.zoomAround(0, 4000.0 / view.visibleSpan()); // 4 s across
        view.setViewStart(8000); // as far as it goes: the last end, 11 s, at the right
        const long long start = view.viewStart();
        const QPoint edge = at(view, 11000); // the end of subtitle 3
        const QPoint beyond(view.width() + 40, edge.y());
        send(view, QEvent::MouseButtonPress, edge, {});
        for (int move = 0; move < 3; ++move)
            send(view, QEvent::MouseMove, beyond, {});
        send(view, QEvent::MouseButtonRelease, beyond, {});
        QVERIFY(view.viewStart() > start);
        // The edge lies where the pointer let go, past what the view showed at the press.
        QCOMPARE(f.cell(3, Column::End), timeCode(view.timeAt(beyond.x())));
        QVERIFY(view.timeAt(beyond.x()) > start + 4000);
    }

    void aDragWhoseSubtitlesWentEndsQuietly()
    {
        WindowFixture f;
        TimelineView &view = openShown(f);
        send(view, QEvent::MouseButtonPress, at(view, 10000), {});
        send(view, QEvent::MouseMove, at(view, 10500), {});
        // The file is replaced under the drag, by one subtitle.
        vorka::SubtitleDocument one;
        one.append({Milliseconds(1000), Milliseconds(2000), "one"});
        f.window->model().setDocument(std::move(one));
        send(view, QEvent::MouseMove, at(view, 11000), {});
        send(view, QEvent::MouseButtonRelease, at(view, 11000), {});
        QCOMPARE(f.times(), QStringList{QStringLiteral("00:00:01,000-00:00:02,000")});
    }

    void theViewPagesAfterThePlayheadOrKeepsItCentred()
    {
        WindowFixture f;
        f.openActive(60, true);
        f.child<QAction>("actionTimeline")->trigger();
        TimelineView &view = f.window->timeline().view();
        QVERIFY(QTest::qWaitFor([&] { return view.isVisible() && view.width() > 100; }));
        view.zoomAround(0, 20000.0 / view.visibleSpan());
        const long long span = view.visibleSpan();
        const auto play = [&f](long long ms) { f.player.setPosition(Milliseconds::clamped(ms)); };
        play(100000);
        QCOMPARE(view.viewStart(), 100000 - span / 20);
        play(100000 + span / 2); // still in sight: the view stays
        QCOMPARE(view.viewStart(), 100000 - span / 20);

        f.child<QAction>("actionCentred")->trigger();
        play(120000);
        QCOMPARE(view.viewStart(), 120000 - span / 2);
        play(121000);
        QCOMPARE(view.viewStart(), 121000 - span / 2);
        WindowFixture later(f.settings.path());
        QVERIFY(later.child<QAction>("actionCentred")->isChecked());
    }

    void aDoubleClickPlaysTheBlock()
    {
        WindowFixture f;
        TimelineView &view = openShown(f, true);
        QTest::mouseDClick(&view, Qt::LeftButton, {}, view.blockRect(2).center());
        QCOMPARE(f.player.positionsSet().last(), 6000);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
        // It pauses at the block's end.
        f.player.advance(Milliseconds(1900));
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
        f.player.advance(Milliseconds(200));
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Paused);
    }
};

VORKA_TEST_CLASS(TimelineGesturesTest, "timelinegestures_test")
#include "timelinegestures_test.moc"
