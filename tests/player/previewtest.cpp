// The subtitle preview, the position labels, the picture toggle and the jumps, over the player's
// stand-in: the test sets the position and runs the timer ticks itself.
#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "tests/support/testclasses.h"
#include "tests/support/testsettings.h"
#include "tests/doubles/fakefiledialog.h"
#include "tests/doubles/fakemediaplayer.h"
#include "tests/doubles/fakemessageboxes.h"
#include "platform/nullplayer.h"
#include "ui/filecommands.h"
#include "ui/mainwindow.h"
#include "ui/rangeslider.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/videopreview.h"

using vorka::MediaPlayer;
using vorka::Milliseconds;
using PlayState = vorka::MediaPlayer::PlayState;

namespace {

const QByteArray kSubtitles = "1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst\r\n\r\n"
                              "2\r\n00:00:03,000 --> 00:00:20,000\r\nlong\r\nsecond line\r\n\r\n"
                              "3\r\n00:00:20,000 --> 00:00:21,000\r\nthird\r\n\r\n"
                              "4\r\n00:00:30,000 --> 00:00:31,000\r\nfourth\r\n\r\n";

struct PreviewFixture {
    TestSettings settings;
    vorka::FakeMediaPlayer player;
    vorka::FakeFileDialog dialog;
    vorka::FakeMessageBoxes messages;
    QTemporaryDir folder;
    std::unique_ptr<vorka::MainWindow> window;
    vorka::VideoPreview *preview = nullptr;

    explicit PreviewFixture(bool withVideo = true)
        : window(std::make_unique<vorka::MainWindow>(player, dialog, messages))
    {
        write(QStringLiteral("film.srt"), kSubtitles);
        if (withVideo)
            write(QStringLiteral("film.mp4"), "stand-in");
        window->show();
        window->files().OpenFromCommandLine(folder.filePath(QStringLiteral("film.srt")));
        preview = window->findChild<vorka::VideoPreview *>();
    }

    void write(const QString &name, const QByteArray &content) const
    {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        file.write(content);
    }

    // One Timer1 tick at a position.
    void tickAt(int ms)
    {
        player.setPosition(Milliseconds{ms});
        preview->Timer1Tick();
    }
    QString label(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name))->text(); }
    QTimer *timer(const char *name) const { return window->findChild<QTimer *>(QLatin1String(name)); }
    void click(const char *name) const
    {
        QTest::mouseClick(window->findChild<QWidget *>(QLatin1String(name)), Qt::LeftButton);
    }
    int sliderValue() const { return window->slider()->value(); }
};

} // namespace

class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void positionLabelsFollowThePlayer()
    {
        PreviewFixture f;
        QVERIFY(f.preview);
        QVERIFY(f.timer("Timer1")->isActive());
        f.tickAt(61050);
        QCOMPARE(f.label("Label9"), QStringLiteral("00:01:01,050"));
        QCOMPARE(f.label("Label15"), QStringLiteral("00:01:01,050"));
        f.player.unload();
        f.preview->Timer1Tick();
        QCOMPARE(f.label("Label9"), QString());
        QCOMPARE(f.label("Label15"), QStringLiteral("00:00:00,000"));
    }

    // The subtitle whose span holds the position is shown, also when playback jumps into the
    // middle of it, and cleared once the position has left it, however far.
    void playingShowsTheSubtitleOnShow()
    {
        PreviewFixture f;
        f.player.setPosition(Milliseconds{500}); // play from the gap before the first one
        f.click("Label2");
        QCOMPARE(f.player.playState(), PlayState::Playing);
        const struct {
            int ms;
            const char *timer; // the tick that runs at that position
            QString shown;
            int slider;
        } steps[] = {
            {500, "Timer1", QString(), 1},
            {1500, "Timer1", QStringLiteral("first"), 1},
            {2500, "Timer1", QStringLiteral("first"), 1}, // Timer1 leaves the text...
            {2500, "Timer2", QString(), 1},               // ...Timer2 clears it
            {11000, "Timer1", QStringLiteral("long\nsecond line"), 2},
            {20000, "Timer1", QStringLiteral("third"), 3}, // ends are not on show, starts are
            {25000, "Timer2", QString(), 3},              // four seconds past the end
            {10000, "Timer1", QStringLiteral("long\nsecond line"), 2}, // back into the long one
            {1200, "Timer1", QStringLiteral("first"), 1},
        };
        for (const auto &step : steps) {
            if (qstrcmp(step.timer, "Timer1") == 0) {
                f.tickAt(step.ms);
            } else {
                f.player.setPosition(Milliseconds{step.ms});
                f.preview->Timer1Tick();
                f.preview->Timer2Tick();
            }
            QCOMPARE(f.label("Label10"), step.shown);
            QCOMPARE(f.sliderValue(), step.slider);
        }
        QVERIFY(f.timer("Timer2")->isActive());
        QCOMPARE(f.window->table()->currentIndex().row() + 1, 1); // the table follows the slider
    }

    void editsReachThePreview()
    {
        PreviewFixture f;
        f.click("Label2");
        f.tickAt(1500);
        QCOMPARE(f.label("Label10"), QStringLiteral("first"));
        f.window->model().setData(f.window->model().indexOf(1, vorka::Column::Text), QStringLiteral("changed"));
        f.tickAt(1600);
        QCOMPARE(f.label("Label10"), QStringLiteral("changed"));
        f.window->model().setData(f.window->model().indexOf(4, vorka::Column::Start), QStringLiteral("00:00:01,400"));
        f.tickAt(1700);
        QCOMPARE(f.label("Label10"), QStringLiteral("fourth"));
    }

    void pausedShowsTheRowUnderTheSliderAndStoppedShowsNothing()
    {
        PreviewFixture f;
        f.click("Label2");
        f.click("Label2");
        QCOMPARE(f.player.playState(), PlayState::Paused);
        f.window->slider()->setValue(3);
        f.tickAt(0);
        QCOMPARE(f.label("Label10"), QStringLiteral("third"));
        f.window->slider()->setValue(4);
        f.preview->Timer1Tick();
        QCOMPARE(f.label("Label10"), QStringLiteral("fourth"));
        // Timer2 does not undo the paused preview, wherever the position is.
        f.preview->Timer2Tick();
        QCOMPARE(f.label("Label10"), QStringLiteral("fourth"));
        QVERIFY(!f.timer("Timer2")->isActive());
        // Playing from a gap, the text of the paused preview goes at the first tick.
        f.player.setPosition(Milliseconds{25000});
        f.click("Label2");
        f.preview->Timer1Tick();
        QCOMPARE(f.label("Label10"), QString());
        f.player.stop();
        f.window->slider()->setValue(3);
        f.preview->Timer1Tick();
        QCOMPARE(f.label("Label10"), QString());
    }

    // Paused, the box shows the subtitle on the picture; the highlighted row's text only where
    // none is.
    void pausedInsideASubtitleShowsThatSubtitle()
    {
        PreviewFixture f;
        f.click("Label2");
        f.click("Label2");
        QCOMPARE(f.player.playState(), PlayState::Paused);
        f.window->slider()->setValue(4);
        f.tickAt(5000);
        QCOMPARE(f.label("Label10"), QStringLiteral("long\nsecond line"));
        QCOMPARE(f.sliderValue(), 4);
        f.tickAt(25000);
        QCOMPARE(f.label("Label10"), QStringLiteral("fourth"));
        f.tickAt(20500);
        QCOMPARE(f.label("Label10"), QStringLiteral("third"));
        // A step back moves the box with the picture, into the subtitle before.
        f.window->findChild<QAction *>(QStringLiteral("actionStepBack"))->trigger();
        QVERIFY(f.player.position() < Milliseconds{20000});
        f.preview->Timer1Tick();
        QCOMPARE(f.label("Label10"), QStringLiteral("long\nsecond line"));
    }

    void pictureClickPlaysAndPauses()
    {
        PreviewFixture f;
        const PlayState expected[] = {PlayState::Playing, PlayState::Paused, PlayState::Playing};
        for (PlayState state : expected) {
            f.click("Label2");
            QCOMPARE(f.player.playState(), state);
        }
        f.player.unload();
        f.player.clearCalls();
        f.click("Label2");
        QVERIFY(f.player.calls().isEmpty());
    }

    // Exactly five seconds either way; before the start is handed over as it is.
    void jumps()
    {
        PreviewFixture f;
        const struct {
            int from;
            const char *button;
            qint64 to;
        } cases[] = {
            {12345, "Command18", 17345}, {12345, "Command16", 7345}, {0, "Command18", 5000},
            {5000, "Command16", 0},      {3000, "Command16", -2000}, {1234, "Command16", -3766},
        };
        for (const auto &c : cases) {
            f.player.setPosition(Milliseconds{c.from});
            f.click(c.button);
            QCOMPARE(f.player.positionsSet().last(), c.to);
        }
    }

    // The preview follows a change of the play state at once, not at the next tick.
    void playStateChangesReachThePreviewAtOnce()
    {
        PreviewFixture f;
        f.window->slider()->setValue(3);
        f.player.setPosition(Milliseconds{25000}); // a gap: playing moves no slider
        f.player.play();
        f.player.pause();
        QCOMPARE(f.label("Label10"), QStringLiteral("third"));
        f.player.stop();
        QCOMPARE(f.label("Label10"), QString());
    }

    // A video that fails after it was opened is told once, in the player's words.
    void lateLoadErrorIsToldOnce()
    {
        PreviewFixture f;
        const QString message = QStringLiteral("The video film.mp4 cannot be played: unrecognized file format.");
        f.player.failLater(message);
        f.player.failLater(message);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().kind, QStringLiteral("information"));
        QCOMPARE(f.messages.shown().first().text, message);
        f.preview->Timer1Tick();
        QCOMPARE(f.label("Label9"), QString());
    }

    // Without a working player the first video offered says why it is not shown, and only that one.
    void missingPlayerIsToldOnce()
    {
        vorka::NullPlayer player(QStringLiteral("libmpv could not be started"));
        vorka::FakeFileDialog dialog;
        vorka::FakeMessageBoxes messages;
        TestSettings settings;
        QTemporaryDir folder;
        QFile(folder.filePath(QStringLiteral("film.mp4"))).open(QIODevice::WriteOnly);
        QFile srt(folder.filePath(QStringLiteral("film.srt")));
        QVERIFY(srt.open(QIODevice::WriteOnly));
        srt.write(kSubtitles);
        srt.close();
        vorka::MainWindow window(player, dialog, messages);
        window.show();
        for (int round = 0; round < 2; ++round) {
            window.files().OpenFromCommandLine(srt.fileName());
            QTRY_COMPARE(messages.shown().size(), 1);
            QVERIFY(!window.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        }
        const QString text = messages.shown().first().text;
        QVERIFY2(text.contains(QStringLiteral("libmpv could not be started")) && text.contains(QStringLiteral("film.mp4")),
                 qPrintable(text));
        // Nothing queued behind it says the same again.
        QVERIFY(!QTest::qWaitFor([&messages] { return messages.shown().size() > 1; }, 200));
    }

    void withoutAVideo()
    {
        PreviewFixture f(false);
        QCOMPARE(f.player.fileName(), QString());
        QVERIFY(!f.window->preview().isVideoEnabled());
        QVERIFY(!f.timer("Timer1")->isActive());
        QVERIFY(!f.window->findChild<QWidget *>(QStringLiteral("Command16"))->isVisible());
        QVERIFY(!f.window->findChild<QWidget *>(QStringLiteral("Command18"))->isVisible());
        QCOMPARE(f.label("Label15"), QStringLiteral("00:00:00,000"));
    }
};

VORKA_TEST_CLASS(PreviewTest, "preview_tests")
#include "previewtest.moc"
