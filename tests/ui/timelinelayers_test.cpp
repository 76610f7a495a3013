// What the timeline shows of the film under the subtitles: shot changes and speech.
#include <QAction>
#include <QImage>

#include "tests/support/testclasses.h"
#include "ui/timelinestrip.h"
#include "ui/timelineview.h"
#include "windowfixture.h"

using vorka::TimelineView;

class TimelineLayersTest : public QObject {
    Q_OBJECT

    static TimelineView &openShown(WindowFixture &f, int count)
    {
        f.openActive(count);
        f.child<QAction>("actionTimeline")->trigger();
        TimelineView &view = f.window->timeline().view();
        if (!QTest::qWaitFor([&] { return view.isVisible() && view.height() > 40; }))
            qFatal("the timeline did not show");
        return view;
    }

private slots:
    void shotChangesAndSpeechAreDrawnWhereTheyAreAtEachZoom()
    {
        WindowFixture f;
        TimelineView &view = openShown(f, 5); // subtitles at 3-5, 6-8, 9-11, 12-14 and 15-17 s
        // A silent film of 40 s (16 kHz, 32 samples a pair), so that the view reaches past the blocks.
        view.setPeaks(std::make_shared<const vorka::audio::PeakPyramid>(std::vector<vorka::audio::PeakPair>(40 * 500)));
        view.setShotChanges({12500, 10000});
        view.setSpeechSpans({{10600, 11200}, {9200, 9800}});
        QCOMPARE(view.shotChanges(), (std::vector<std::int64_t>{10000, 12500}));
        QCOMPARE(view.speechSpans().front().first, 9200);
        for (const double scale : {1.0, 0.25}) {
            view.zoomAround(0, scale);
            view.setViewStart(9000);
            const QImage image = view.grab().toImage();
            QVERIFY(view.viewStart() == 9000 && view.xOf(12600) < image.width());
            const int middle = image.height() / 2;
            auto shot = [&](long long ms, int dx) {
                const QColor colour = image.pixelColor(static_cast<int>(std::lround(view.xOf(ms))) + dx, middle);
                return colour.blue() > colour.red() + 60;
            };
            QVERIFY(shot(10000, 0));
            QVERIFY(shot(12500, 0));
            QVERIFY(!shot(10000, 4));
            QVERIFY(!shot(11500, 0));
            // The speech band, at the foot of the strip.
            const int y = image.height() - 6;
            auto speech = [&](long long ms) {
                const QColor colour = image.pixelColor(static_cast<int>(view.xOf(ms)), y);
                return colour.red() > colour.blue() + 60;
            };
            QVERIFY(speech(9500));
            QVERIFY(speech(10700));
            QVERIFY(!speech(9900));
            QVERIFY(!speech(11400));
        }
    }
};

VORKA_TEST_CLASS(TimelineLayersTest, "timelinelayers_test")
#include "timelinelayers_test.moc"
