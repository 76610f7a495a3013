// What the timeline shows of the film under the subtitles: shot changes and speech.
#include <QAction>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>

#include "tests/support/testclasses.h"
#include "ui/timelineshots.h"
#include "ui/timelinestrip.h"
#include "ui/timelineview.h"
#include "ui/peakworker.h"
#include "windowfixture.h"

using vorka::TimelineView;

namespace {

// Times found against times meant: as many, each within one picture (40 ms).
bool withinAFrame(const std::vector<std::int64_t> &found, const std::vector<std::int64_t> &meant)
{
    // A different count fails at once, before any index is read.
    if (found.size() != meant.size())
        return false;
    // Times are paired by position, so both lists must be in the same order.
    for (std::size_t k = 0; k < meant.size(); ++k) {
        // 40 ms is one picture at the rate of 25 the films are made at: found 2430 against 2400
        // passes, 2450 fails.
        if (std::abs(found[k] - meant[k]) > 40)
            return false;
    }
    return true;
}

// Joins the times with spaces for the QVERIFY2 messages, so a failure shows what was found.
QString listed(const std::vector<std::int64_t> &times)
{
    QStringList all;
    for (const std::int64_t ms : times)
        all << QString::number(ms);
    return all.join(QLatin1Char(' '));
}

} // namespace

// initTestCase makes both films once into m_films, and the slots link them into their fixtures.
// XDG_CACHE_HOME points at m_cache, so what is cached goes there, and a second fixture can find
// what the first one stored.
class TimelineLayersTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_cache;
    // Holds the two films made by initTestCase; they are gone when the test object is destroyed.
    QTemporaryDir m_films;
    QString m_shotsFilm;
    QString m_toneFilm;

    // Returns true only if ffmpeg finished within 60 s and exited 0. A program that cannot start
    // or is still running at the deadline gives false. -nostdin keeps ffmpeg from reading the
    // terminal, and the log level keeps its output to errors.
    static bool makeFilm(const QStringList &arguments)
    {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                                           QStringLiteral("-nostdin")} + arguments);
        return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
    }

    // Five shots of test pictures cut at 2.4, 4, 7 and 8.2 s, keyframes at 0, 1.2, 5 and 9 s.
    static const inline std::vector<std::int64_t> kCuts{2400, 4000, 7000, 8200};
    // These match -force_key_frames 0,1.2,5,9 below, and kCuts are the running sums of the shot
    // lengths 2.4, 1.6, 3 and 1.2 s; the fifth shot of 2 s ends the film at 10.2 s.
    static const inline std::vector<std::int64_t> kKeyframes{0, 1200, 5000, 9000};

    // Unlike the gestures helper, this leaves the view start alone. qFatal ends the whole run,
    // since no slot here can go on without a shown timeline.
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
    void initTestCase()
    {
        // Both directories must exist before the cache is pointed at one and the films are written
        // to the other.
        QVERIFY(m_cache.isValid() && m_films.isValid());
        // Set before any fixture is made, so every window in this test reads and writes caches
        // under m_cache.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
        m_shotsFilm = m_films.filePath(QStringLiteral("shots.mp4"));
        // Substituted for %1 in each of the five sources, so all shots share one picture size and
        // rate.
        const QString s = QStringLiteral("size=320x180:rate=25");
        // Each shot comes from a different source, so the picture changes at each join, and concat
        // puts the joins at 2.4, 4, 7 and 8.2 s.
        const QString graph = QStringLiteral("testsrc=%1:duration=2.4[a];color=c=0x3060C0:%1:duration=1.6[b];testsrc2=%1:duration=3[c];"
                                             "smptebars=%1:duration=1.2[d];rgbtestsrc=%1:duration=2[e];[a][b][c][d][e]concat=n=5:v=1:a=0")
                                  .arg(s);
        // keyint=1000 and scenecut=0 keep x264 from placing keyframes of its own, so the only
        // keyframes are the forced ones, none on a cut. That lets the test tell keyframes from
        // found cuts.
        QVERIFY(makeFilm({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), graph, QStringLiteral("-force_key_frames"),
                          QStringLiteral("0,1.2,5,9"), QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-x264-params"),
                          QStringLiteral("keyint=1000:scenecut=0"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), m_shotsFilm}));
        // 20 s of quiet with a 1 kHz tone from 10 to 10.5 s, under a plain picture.
        m_toneFilm = m_films.filePath(QStringLiteral("tone.mkv"));
        // between(t,10,10.5) is 1 only from 10 to 10.5 s, so the sine has amplitude 0.5 there and
        // silence elsewhere. The audio is 16 kHz FLAC.
        QVERIFY(makeFilm({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=size=64x48:rate=5:duration=20"),
                          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                          QStringLiteral("aevalsrc=0.5*between(t\\,10\\,10.5)*sin(2*PI*1000*t):s=16000:d=20"), QStringLiteral("-c:v"),
                          QStringLiteral("mpeg4"), QStringLiteral("-c:a"), QStringLiteral("flac"), m_toneFilm}));
    }

    void shotChangesAndSpeechAreDrawnWhereTheyAreAtEachZoom()
    {
        WindowFixture f;
        // Peaks, cuts and speech are all set by hand here, so no film is read.
        TimelineView &view = openShown(f, 5); // subtitles at 3-5, 6-8, 9-11, 12-14 and 15-17 s
        // A silent film of 40 s (16 kHz, 32 samples a pair), so that the view reaches past the blocks.
        view.setPeaks(std::make_shared<const vorka::audio::PeakPyramid>(std::vector<vorka::audio::PeakPair>(40 * 500)));
        // Given out of order; the next lines show the view keeps them sorted.
        view.setShotChanges({12500, 10000});
        view.setSpeechSpans({{10600, 11200}, {9200, 9800}});
        QCOMPARE(view.shotChanges(), (std::vector<std::int64_t>{10000, 12500}));
        QCOMPARE(view.speechSpans().front().first, 9200);
        // Checked at two zooms, so the layers follow xOf at either scale.
        for (const double scale : {1.0, 0.25}) {
            view.zoomAround(0, scale);
            view.setViewStart(9000);
            const QImage image = view.grab().toImage();
            // The start must not have been moved, and 12600 must lie inside the grab for the
            // probes below.
            QVERIFY(view.viewStart() == 9000 && view.xOf(12600) < image.width());
            const int middle = image.height() / 2;
            // A shot line is a pixel clearly bluer than red at the time's x. The probe 4 px to its
            // right must not be, so the line stays narrow.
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
            // 9500 and 10700 fall inside the spans 9200-9800 and 10600-11200; 9900 and 11400 fall
            // between or after them.
            QVERIFY(speech(9500));
            QVERIFY(speech(10700));
            QVERIFY(!speech(9900));
            QVERIFY(!speech(11400));
        }
    }

    void keyframesShowAtOnceFoundCutsReplaceThemAndComeBackFromTheCache()
    {
        WindowFixture f;
        // The shots film is linked into the fixture's folder as film.mp4, without a copy.
        QFile::link(m_shotsFilm, f.path(QStringLiteral("film.mp4")));
        vorka::TimelineShots &shots = f.window->timeline().shots();
        QSignalSpy read(&shots, &vorka::TimelineShots::shotsRead);
        TimelineView &view = openShown(f, 3);
        // The first shotsRead brings the keyframes, and shotsAreCuts stays false until a search
        // has run.
        QVERIFY(read.wait(20000));
        QVERIFY2(withinAFrame(view.shotChanges(), kKeyframes), qPrintable(listed(view.shotChanges())));
        QVERIFY(!view.shotsAreCuts());

        auto *find = f.child<QAction>("actionFindShotChanges");
        QVERIFY(find->isEnabled());
        // While the search runs, the action's text offers to stop it and turns back when the cuts
        // arrive.
        find->trigger();
        QVERIFY(shots.isSearching());
        QCOMPARE(find->text(), QStringLiteral("Stop finding &shot changes"));
        QVERIFY(read.wait(60000));
        QVERIFY2(withinAFrame(view.shotChanges(), kCuts), qPrintable(listed(view.shotChanges())));
        QCOMPARE(view.shotStatus(), QString());
        QVERIFY(view.shotsAreCuts());
        QCOMPARE(find->text(), QStringLiteral("Find &shot changes"));

        // Asked again and stopped before it answers: the cuts shown stay, the strip says so.
        find->trigger();
        // The second trigger stops the search at once, so isSearching is false with no wait.
        find->trigger();
        QVERIFY(!shots.isSearching());
        QCOMPARE(view.shotStatus(), QStringLiteral("The search for shot changes was stopped"));
        // The stopped search keeps the earlier cuts, and only the status text changes.
        QVERIFY(withinAFrame(view.shotChanges(), kCuts));

        // The next time the film is opened, the cuts come from the cache.
        WindowFixture later;
        // A new window on the same film, under the same m_cache, gets the found cuts with no
        // search, and shotsAreCuts is true.
        QFile::link(m_shotsFilm, later.path(QStringLiteral("film.mp4"))); // the same film
        QSignalSpy laterRead(&later.window->timeline().shots(), &vorka::TimelineShots::shotsRead);
        TimelineView &laterView = openShown(later, 3);
        QVERIFY(laterRead.wait(20000));
        QVERIFY2(withinAFrame(laterView.shotChanges(), kCuts), qPrintable(listed(laterView.shotChanges())));
        QVERIFY(laterView.shotsAreCuts());
    }

    void theWaveformIsReportedBeforeTheSpeechIsLookedFor()
    {
        // On a film read for the first time, the peaks come in a pass of their own, so that the
        // picture of the sound does not wait for the speech detector.
        QTemporaryDir cache;
        // A fresh cache means nothing from the other slots can answer, so the worker reads the
        // film in full.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        vorka::PeakWorker worker(m_toneFilm.toStdString(), false, nullptr);
        QStringList order;
        bool peaksAtWaveform = false;
        // peaks() must already be set when waveformRead fires, not only at finished.
        connect(&worker, &vorka::PeakWorker::waveformRead, this, [&] {
            order << QStringLiteral("waveform");
            peaksAtWaveform = worker.peaks() != nullptr;
        });
        connect(&worker, &vorka::PeakWorker::speechProgressed, this, [&] {
            // speechProgressed may fire many times, and it is recorded once per run so the order
            // has a single speech entry.
            if (order.isEmpty() || order.last() != QStringLiteral("speech"))
                order << QStringLiteral("speech");
        });
        connect(&worker, &vorka::PeakWorker::finished, this, [&] { order << QStringLiteral("finished"); });
        QSignalSpy finished(&worker, &vorka::PeakWorker::finished);
        worker.start();
        QVERIFY(finished.wait(20000));
        // The shared cache is put back before the checks, so a failed comparison does not leave
        // later slots on the temporary one. A timed-out wait returns before this line.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
        QCOMPARE(order, (QStringList{QStringLiteral("waveform"), QStringLiteral("speech"), QStringLiteral("finished")}));
        QVERIFY(peaksAtWaveform);
        QVERIFY(worker.speechError().isEmpty());
    }

    void theSpectrogramShowsATonewhereItIsInPlaceOfTheWaveform()
    {
        WindowFixture f;
        // The tone film is linked under the name film.mp4.
        QFile::link(m_toneFilm, f.path(QStringLiteral("film.mp4")));
        QSignalSpy read(&f.window->timeline(), &vorka::TimelineStrip::peaksRead);
        TimelineView &view = openShown(f, 1);
        // The first peaksRead brings the waveform, and the spectrogram is only made after the
        // toggle, which fires peaksRead again.
        QVERIFY(read.wait(20000));
        QVERIFY(view.hasPeaks() && !view.hasSpectrogram());
        auto *toggle = f.child<QAction>("actionSpectrogram");
        toggle->trigger();
        QVERIFY(read.wait(20000));
        QVERIFY(view.hasSpectrogram() && view.spectrogramShown());
        // Checked at three zooms, including 4.0, where the view is closest.
        for (const double scale : {1.0, 0.25, 4.0}) {
            view.zoomAround(0, scale);
            view.setViewStart(9000);
            const QImage image = view.grab().toImage();
            QVERIFY2(view.viewStart() == 9000 && view.xOf(10800) < image.width(), qPrintable(QString::number(image.width())));
            // The brightest pixel of a column of the band, and whether any is the waveform's green.
            const auto brightest = [&](long long ms) {
                const int x = static_cast<int>(view.xOf(ms));
                int best = 0;
                // The scan goes from just inside the block band's top to 12 px above the foot,
                // which keeps the speech band out of it.
                for (int y = view.blockRect(1).top() + 1; y < image.height() - 12; ++y)
                    best = std::max(best, qGray(image.pixel(x, y)));
                return best;
            };
            // 10250 is inside the tone from 10 to 10.5 s, and 9700 and 10800 are 300 ms before and
            // after it, where the sound is silent.
            QVERIFY2(brightest(10250) > 150, qPrintable(QString::number(brightest(10250))));
            QVERIFY2(brightest(9700) < 60, qPrintable(QString::number(brightest(9700))));
            QVERIFY2(brightest(10800) < 60, qPrintable(QString::number(brightest(10800))));
        }
        // Off again, the waveform is back; the choice is kept.
        toggle->trigger();
        QVERIFY(!view.spectrogramShown());
        // A new fixture on the same settings file reads the toggle as off, so the choice is
        // stored.
        WindowFixture later(f.settings.path());
        QVERIFY(!later.child<QAction>("actionSpectrogram")->isChecked());
    }

    // The spoken film the sync's window test makes (the same one, made once): the band under the
    // waveform shows where its voices are.
    void theSpeechBandFollowsTheVoicesOfASpokenFilm()
    {
        // The generator is run with a fixed length, noise and seed.
        const QString films = QStringLiteral(VORKA_SPEECH_FILMS "/window");
        QProcess generator;
        generator.start(QStringLiteral(VORKA_SPEECH_FILM_GENERATOR),
                        {films, QStringLiteral("--seconds"), QStringLiteral("45"), QStringLiteral("--noise"), QStringLiteral("0.05"),
                         QStringLiteral("--seed"), QStringLiteral("21")});
        QVERIFY2(generator.waitForFinished(120000), "the film generator did not finish");
        QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());
        QFile truth(films + QStringLiteral("/truth.tsv"));
        QVERIFY(truth.open(QIODevice::ReadOnly));
        std::vector<std::pair<std::int64_t, std::int64_t>> voices;
        // Only lines with three tab-separated fields are kept, and the second and third give a
        // voice's start and end in ms.
        for (const QByteArray &line : truth.readAll().split('\n')) {
            if (const QList<QByteArray> fields = line.split('\t'); fields.size() == 3)
                voices.emplace_back(fields[1].toLongLong(), fields[2].toLongLong());
        }
        // At least eight voices, so the ratios below rest on more than one or two spans.
        QVERIFY(voices.size() >= 8);

        WindowFixture f;
        QFile::link(films + QStringLiteral("/film.mp4"), f.path(QStringLiteral("film.mp4")));
        QSignalSpy read(&f.window->timeline(), &vorka::TimelineStrip::peaksRead);
        TimelineView &view = openShown(f, 1);
        QVERIFY(read.wait(60000));
        const auto &spans = view.speechSpans();
        QVERIFY(!spans.empty());
        // The spans must come sorted by start.
        QVERIFY(std::is_sorted(spans.begin(), spans.end()));
        // Every voice is under the band for most of its length, and the band lies on voices
        // (a little before and after them at most).
        std::int64_t spoken = 0, covered = 0, band = 0, onVoices = 0;
        // Each voice's overlap with each span is summed, and max with 0 drops pairs that do not
        // meet. A voice of 1000-2000 and a span of 1500-2600 add 500.
        for (const auto &[start, end] : voices) {
            spoken += end - start;
            for (const auto &[from, to] : spans)
                covered += std::max<std::int64_t>(0, std::min(end, to) - std::max(start, from));
        }
        for (const auto &[from, to] : spans) {
            // The band is sampled every 10 ms. A sample is on a voice if it lies from 300 ms
            // before the voice's start to 300 ms after its end.
            for (std::int64_t ms = from; ms < to; ms += 10) {
                band += 10;
                if (std::any_of(voices.begin(), voices.end(), [ms](const auto &v) { return v.first - 300 <= ms && ms < v.second + 300; }))
                    onVoices += 10;
            }
        }
        // At least 80% of the spoken time must be covered, and over 90% of the band must lie on or
        // near voices.
        QVERIFY2(covered > spoken * 8 / 10, qPrintable(QStringLiteral("%1 of %2 ms").arg(covered).arg(spoken)));
        QVERIFY2(onVoices > band * 9 / 10, qPrintable(QStringLiteral("%1 of %2 ms").arg(onVoices).arg(band)));
    }

    void aFilmThatCannotBeReadSaysWhyItHasNoShots()
    {
        WindowFixture f;
        QSignalSpy read(&f.window->timeline().shots(), &vorka::TimelineShots::shotsRead);
        // The film opened here cannot be decoded, so the shots read must fail.
        f.openActive(3, true); // the stand-in film is one byte of text
        f.child<QAction>("actionTimeline")->trigger();
        // shotsRead still fires when reading fails, which is what the wait relies on.
        QVERIFY(read.wait(20000));
        const TimelineView &view = f.window->timeline().view();
        QVERIFY2(view.shotStatus().startsWith(QStringLiteral("No shot changes: ")), qPrintable(view.shotStatus()));
        QVERIFY(view.shotChanges().empty());
        // The failure is only in the strip's status: there are no shot changes and no message box.
        QVERIFY(f.messages.shown().isEmpty());
    }
};

VORKA_TEST_CLASS(TimelineLayersTest, "timelinelayers_test")
#include "timelinelayers_test.moc"
