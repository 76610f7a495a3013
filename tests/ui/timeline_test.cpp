// View → Timeline: the strip under the form, its edge drags, clicks, zoom, waveform and setting.
#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QUndoStack>
#include <QWheelEvent>

#include "tests/support/testclasses.h"
#include "ui/formpanel.h"
#include "ui/timelinestrip.h"
#include "ui/timelineview.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::TimelineStrip;
using vorka::TimelineView;

// Drives the timeline strip inside a full window: edge drags that become one undo step, clamping
// of a dragged edge, clicks that choose or seek, Ctrl+wheel zoom, the waveform drawn from given
// peaks, a film with no readable sound, and the strip's shown state and height kept across
// windows.
class TimelineTest : public QObject {
    Q_OBJECT

    // Subtitles 1..count from generatedSrt (3-5 s, 6-8 s, 9-11 s...), the strip shown.
    static TimelineView &openShown(WindowFixture &f, int count, bool withVideo = false)
    {
        f.openActive(count, withVideo);
        f.child<QAction>("actionTimeline")->trigger();
        TimelineView &view = f.window->timeline().view();
        // The wait processes events until the layout has given the view some height; block
        // positions are meaningless before that, so a strip that never shows stops the whole run
        // through qFatal.
        if (!QTest::qWaitFor([&] { return view.isVisible() && view.height() > 40; }))
            qFatal("the timeline did not show");
        // With the view starting at 0 ms, pixel positions map onto the times of the generated
        // subtitles.
        view.setViewStart(0);
        return view;
    }

    // A drag of the pointer from one point of the view to another, in a few moves.
    static void drag(TimelineView &view, QPoint from, QPoint to)
    {
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        // The four moves land at a quarter, half, three quarters and the whole of the way; with 40
        // px these are 10, 20, 30 and 40 px from the press.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(&view, from + (to - from) * step / 4);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    }

    // Where a subtitle's edge is drawn, halfway down its block.
    static QPoint edgePoint(TimelineView &view, int row, Column edge)
    {
        // The start edge is the block's left pixel and any other column gives its right pixel,
        // both at the block's vertical middle.
        const QRect block = view.blockRect(row);
        return {edge == Column::Start ? block.left() : block.right(), block.center().y()};
    }

private slots:
    void aDraggedEdgeSetsTheTimeAndUndoesInOneStep()
    {
        WindowFixture f;
        TimelineView &view = openShown(f, 3);
        const QStringList before = f.times();
        const int steps = f.window->undoStack().count();
        const QPoint from = edgePoint(view, 1, Column::End);
        const QPoint to = from + QPoint(40, 0);
        // The edge moves as far as the pointer, from the time it had.
        const long long expected = 5000 + view.timeAt(to.x()) - view.timeAt(from.x());
        drag(view, from, to);
        QCOMPARE(f.cell(1, Column::End), timeCode(expected));
        QCOMPARE(f.cell(1, Column::Start), QStringLiteral("00:00:03,000"));
        // The four moves of the drag still make a single undo step, and the dragged subtitle
        // becomes the highlighted one.
        QCOMPARE(f.window->undoStack().count(), steps + 1);
        QCOMPARE(f.window->range().highlightedRow(), 1);
        f.window->undoStack().undo();
        QCOMPARE(f.times(), before);
    }

    void anEdgeStopsAtTheOtherEdge_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("times");
        // Subtitle 2 runs from 6 to 8 s; 200 px either way goes past its other edge, so both edges
        // end up at the edge that was not dragged and the subtitle lasts zero time instead of
        // running backwards.
        QTest::newRow("start dragged past the end")
            << int(Column::Start) << 200 << QStringLiteral("00:00:08,000-00:00:08,000");
        QTest::newRow("end dragged past the start")
            << int(Column::End) << -200 << QStringLiteral("00:00:06,000-00:00:06,000");
    }

    void anEdgeStopsAtTheOtherEdge()
    {
        QFETCH(int, edge);
        QFETCH(int, pixels);
        QFETCH(QString, times);
        WindowFixture f;
        TimelineView &view = openShown(f, 3);
        const int steps = f.window->undoStack().count();
        const QPoint from = edgePoint(view, 2, static_cast<Column>(edge));
        drag(view, from, from + QPoint(pixels, 0));
        // times() lists each subtitle as start-end, and index 1 is subtitle 2.
        QCOMPARE(f.times().at(1), times);
        QCOMPARE(f.window->undoStack().count(), steps + 1);
    }

    void aClickChoosesTheSubtitleADoubleClickMovesTheVideo()
    {
        WindowFixture f;
        TimelineView &view = openShown(f, 3, true);
        // A single click only highlights; the double click on subtitle 2 seeks to its start, 6000
        // ms.
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.blockRect(3).center());
        QCOMPARE(f.window->range().highlightedRow(), 3);
        QTest::mouseDClick(&view, Qt::LeftButton, {}, view.blockRect(2).center());
        QCOMPARE(f.player.positionsSet().last(), 6000);
        // A click off the blocks takes the video there; the playhead follows the video.
        const QPoint empty(static_cast<int>(view.xOf(12500)), view.blockRect(1).center().y());
        QTest::mouseClick(&view, Qt::LeftButton, {}, empty);
        QCOMPARE(f.player.positionsSet().last(), view.timeAt(empty.x()));
        QCOMPARE(view.playhead(), view.timeAt(empty.x()));
    }

    void aFilmThatCannotBeReadLeavesANoteAndNoMessage()
    {
        WindowFixture f;
        // The spy is attached before the strip opens so the signal cannot be missed; reading may
        // take up to 20 s, and a film it cannot read must leave a note in the view, no peaks and
        // no message box.
        QSignalSpy read(&f.window->timeline(), &TimelineStrip::peaksRead);
        TimelineView &view = openShown(f, 3, true); // the stand-in film is one byte of text
        QVERIFY(read.wait(20000));
        QVERIFY2(view.note().startsWith(QStringLiteral("No waveform: ")), qPrintable(view.note()));
        QVERIFY(!view.hasPeaks());
        QVERIFY(f.messages.shown().isEmpty());
    }

    void ctrlWheelZoomsAroundThePointer()
    {
        WindowFixture f;
        TimelineView &view = openShown(f, 60);
        view.setViewStart(30000);
        const QPointF at(view.width() * 0.3, view.height() / 2.0);
        // Sixty subtitles leave room to start at 30 s; two steps in, one large step out and one
        // more out must each change the scale while the time under the pointer moves by at most 1
        // ms plus one pixel's worth.
        for (const int delta : {120, 120, -360, -120}) {
            const long long under = view.timeAt(at.x());
            const double scale = view.msPerPixel();
            QWheelEvent wheel(at, view.mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::ControlModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
            QVERIFY(view.msPerPixel() != scale);
            QVERIFY(qAbs(view.timeAt(at.x()) - under) <= 1 + view.msPerPixel());
        }
        // A plain wheel scrolls.
        const long long start = view.viewStart();
        // A negative delta without Ctrl moves the view later in time instead of zooming.
        QWheelEvent wheel(at, view.mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
        QVERIFY(view.viewStart() > start);
    }

    void theWaveformShowsASoundWhereItIs()
    {
        WindowFixture f;
        TimelineView &view = openShown(f, 3);
        // Silence with a loud 200 ms burst at 10 s (16 kHz, 32 samples a pair).
        std::vector<vorka::audio::PeakPair> pairs(20 * 500);
        for (int k = 10 * 500; k < 10 * 500 + 100; ++k)
            pairs[k] = {-20000, 20000};
        view.setPeaks(std::make_shared<const vorka::audio::PeakPyramid>(std::move(pairs)));
        for (const double scale : {1.0, 0.25}) {
            view.zoomAround(0, scale);
            view.setViewStart(9000);
            const QImage image = view.grab().toImage();
            // The view start is set again after each zoom, and 10400 ms must still fall inside the
            // grabbed image, so all three probes land on drawn pixels.
            QVERIFY(view.viewStart() == 9000 && view.xOf(10400) < image.width());
            // Low in the band, under the blocks' text: green over the burst alone.
            const int y = image.height() - 12;
            auto green = [&](long long ms) {
                // The probe is one pixel right of the time's x; a pixel counts as green when its
                // green exceeds its red by more than 40.
                const QColor colour = image.pixelColor(static_cast<int>(view.xOf(ms)) + 1, y);
                return colour.green() > colour.red() + 40;
            };
            QVERIFY(green(10100));
            QVERIFY(!green(9700));
            QVERIFY(!green(10400));
        }
    }

    void theViewItemShowsAndHidesAndIsKeptAndTakesNoneOfTheSmallestSize()
    {
        WindowFixture f;
        f.openActive(3);
        // The smallest window size taken before the strip shows must not change, and the form
        // keeps its full height, so the strip's height is added on top.
        const QSize smallest = f.window->minimumSize();
        auto *strip = &f.window->timeline();
        QVERIFY(!strip->isVisible());
        f.child<QAction>("actionTimeline")->trigger();
        QVERIFY(strip->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return strip->height() >= TimelineStrip::kPreferredHeight; }));
        QCOMPARE(f.window->minimumSize(), smallest);
        QCOMPARE(f.window->form().height(), vorka::FormPanel::fullSize().height());

        // Each new window reads the checked state the last one left: checked, then shown on
        // opening a file, then unchecked and read back by a third window.
        WindowFixture later(f.settings.path());
        QVERIFY(later.child<QAction>("actionTimeline")->isChecked());
        later.openActive(3);
        QVERIFY(later.window->timeline().isVisible());
        later.child<QAction>("actionTimeline")->trigger();
        QVERIFY(!later.window->timeline().isVisible());
        WindowFixture third(f.settings.path());
        QVERIFY(!third.child<QAction>("actionTimeline")->isChecked());
    }

    void aStripKeptShownGetsItsHeightWhenTheNextWindowOpensAFile()
    {
        // Shown before any file, in the compact window: no size with the strip is kept.
        WindowFixture f;
        // The action is checked with no file open; the next window must still give the strip its
        // preferred height once it opens a file.
        f.child<QAction>("actionTimeline")->trigger();
        WindowFixture later(f.settings.path());
        later.openActive(3);
        const TimelineStrip &strip = later.window->timeline();
        QVERIFY(QTest::qWaitFor([&] { return strip.height() >= TimelineStrip::kPreferredHeight; }));
        QCOMPARE(later.window->form().height(), vorka::FormPanel::fullSize().height());
    }
};

VORKA_TEST_CLASS(TimelineTest, "timeline_test")
#include "timeline_test.moc"
