// The stopwatch: its reading on a stand-in clock, copying it into the offset fields, and the
// video it starts and pauses.
#include <QTimer>

#include "tests/support/testclasses.h"
#include "ui/stopwatch.h"
#include "windowfixture.h"

class StopwatchTest : public QObject {
    Q_OBJECT

private:
    // Watch joins a window to a clock whose time the test moves by hand; the stopwatch reads the
    // Watch's now, so moving now moves the reading.
    struct Watch {
        WindowFixture f;
        // The clock starts far from zero, so the zero reading after a start shows the time is
        // measured from that start.
        std::chrono::milliseconds now{1'000'000};
        vorka::Stopwatch *stopwatch = nullptr;

        Watch()
        {
            stopwatch = f.window->findChild<vorka::Stopwatch *>(QStringLiteral("Stopwatch"));
            if (!stopwatch)
                qFatal("no stopwatch");
            stopwatch->setClock([this] { return now; });
        }
        void tick(int milliseconds)
        {
            // tick moves the clock first and then runs Timer3Tick, the same handler the timer
            // calls.
            now += std::chrono::milliseconds(milliseconds);
            stopwatch->Timer3Tick();
        }
        QString caption() const { return f.child<QAbstractButton>("cmdStart")->text(); }
        QStringList offset() const
        {
            // The fields in order are hours, minutes, seconds and milliseconds, as the 01, 01, 03,
            // 484 reading shows.
            return {f.text("Text15"), f.text("Text14"), f.text("Text13"), f.text("Text16")};
        }
    };

    static void openWithVideo(WindowFixture &f)
    {
        // A video with the subtitle file's base name is written beside it, so opening the
        // subtitles gives the player a file name.
        f.write("film.mp4", "x");
        f.window->files().OpenFromCommandLine(f.write("film.srt", generatedSrt(5)));
        QVERIFY(!f.player.fileName().isEmpty());
    }

private slots:
    void startStopAndCopyTheReading()
    {
        Watch w;
        auto *timer = w.f.window->findChild<QTimer *>(QStringLiteral("Timer3"));
        w.f.click("cmdStart");
        QCOMPARE(w.caption(), QStringLiteral("Stop"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 100);
        // Copying the reading with Command13 is disabled while the watch runs.
        QVERIFY(!w.f.enabled("Command13"));
        // 35 ticks of 100 ms make 3,500 ms, shown as 00:00:03,500.
        for (int tick = 0; tick < 35; ++tick)
            w.tick(100);
        QCOMPARE(w.f.text("Label11"), QStringLiteral("00:00:03,500"));
        w.f.click("cmdStart");
        QCOMPARE(w.caption(), QStringLiteral("Start"));
        QVERIFY(!timer->isActive());
        QVERIFY(w.f.enabled("Command13"));
        // Stopping keeps the last reading on the label.
        QCOMPARE(w.f.text("Label11"), QStringLiteral("00:00:03,500"));

        w.f.click("Command13");
        QCOMPARE(w.offset(), (QStringList{"00", "00", "03", "500"}));

        // Every start begins at zero; Timer3 itself refreshes the reading.
        w.f.click("cmdStart");
        QCOMPARE(w.f.text("Label11"), QStringLiteral("00:00:00,000"));
        w.now += std::chrono::milliseconds(1500);
        // No tick is called here, so only Timer3 firing on its own, within the 1,000 ms allowed,
        // can refresh the label.
        QTRY_COMPARE_WITH_TIMEOUT(w.f.text("Label11"), QStringLiteral("00:00:01,500"), 1000);
    }

    void theReadingIsTheTimeElapsedWhateverTheTicks()
    {
        Watch w;
        w.f.click("cmdStart");
        // A busy window: one late tick after 2.25 s, then the stop 1.234 s later with no tick.
        w.tick(2250);
        QCOMPARE(w.f.text("Label11"), QStringLiteral("00:00:02,250"));
        // The clock moves 3,661,234 ms more with no tick, so the total is 2,250 + 3,661,234 =
        // 3,663,484 ms, which is 1 h 1 min 3 s 484 ms.
        w.now += std::chrono::milliseconds(61'234 + 3'600'000);
        w.f.click("cmdStart");
        // Stop takes its reading from the clock, not from the last tick.
        QCOMPARE(w.f.text("Label11"), QStringLiteral("01:01:03,484"));
        w.f.click("Command13");
        QCOMPARE(w.offset(), (QStringList{"01", "01", "03", "484"}));
    }

    void theCopiedReadingIsTheOffsetOfTheNextShift()
    {
        Watch w;
        w.f.window->files().OpenFromCommandLine(w.f.write("film.srt", generatedSrt(5)));
        w.f.click("cmdStart");
        w.tick(1250);
        w.f.click("cmdStart");
        w.f.click("Command13");
        w.f.click("Command6"); // Subtitle Later (+)
        // The copied 1,250 ms moves both the start of subtitle 1 and the end of subtitle 5.
        QCOMPARE(w.f.cell(1, vorka::Column::Start), QStringLiteral("00:00:04,250"));
        QCOMPARE(w.f.cell(5, vorka::Column::End), QStringLiteral("00:00:18,250"));
    }

    void beforeTheFirstStartTheCopyIsZero()
    {
        Watch w;
        // The 42 typed first shows that the copy overwrites the fields with zero.
        w.f.child<QLineEdit>("Text13")->setText(QStringLiteral("42"));
        w.f.click("Command13");
        QCOMPARE(w.offset(), (QStringList{"00", "00", "00", "000"}));
    }

    void withoutAVideoThePlayerIsNotTouched()
    {
        Watch w;
        // Calls are cleared so only those made by this slot are counted.
        w.f.player.clearCalls();
        w.f.click("cmdStart");
        w.tick(100);
        w.f.click("cmdStart");
        QCOMPARE(w.f.player.calls(), QStringList());
    }

    void startPlaysAPausedVideoAndStopPausesIt()
    {
        Watch w;
        openWithVideo(w.f);
        // The video is not playing before the start.
        QVERIFY(w.f.player.playState() != vorka::MediaPlayer::PlayState::Playing);
        w.f.click("cmdStart");
        QCOMPARE(w.f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
        w.f.click("cmdStart");
        QCOMPARE(w.f.player.playState(), vorka::MediaPlayer::PlayState::Paused);
    }

    void aPlayingVideoPlaysOnUntilStop()
    {
        Watch w;
        openWithVideo(w.f);
        w.f.player.play();
        // The video already plays before the start, and its calls are cleared so the start's own
        // are counted.
        w.f.player.clearCalls();
        w.f.click("cmdStart");
        QCOMPARE(w.f.player.calls(), QStringList());
        QCOMPARE(w.f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
        w.f.click("cmdStart");
        QCOMPARE(w.f.player.playState(), vorka::MediaPlayer::PlayState::Paused);
        // Stop with the video stopped meanwhile leaves it alone.
        w.f.click("cmdStart");
        // The player is stopped while the watch runs, and the later stop of the watch must not
        // call it.
        w.f.player.stop();
        w.f.player.clearCalls();
        w.f.click("cmdStart");
        QCOMPARE(w.f.player.calls(), QStringList());
    }
};

VORKA_TEST_CLASS(StopwatchTest, "stopwatch_test")
#include "stopwatch_test.moc"
