// The libmpv player with the generated test videos: 320x240, 25 frames per second, 12 seconds,
// one file per container the window looks for.
#include <QApplication>
#include <QOpenGLWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

#include "tests/support/testclasses.h"
#include "platform/mpvplayer.h"

using vorka::MediaPlayer;
using vorka::Milliseconds;
using vorka::MpvPlayer;
using PlayState = vorka::MediaPlayer::PlayState;

namespace {

Milliseconds ms(double seconds)
{
    return Milliseconds{qRound(seconds * 1000)};
}

double seconds(Milliseconds time)
{
    return static_cast<double>(time.count()) / 1000.0;
}

constexpr double kFrame = 0.04;
constexpr double kLength = 12.0;

QString video(const char *extension)
{
    return QStringLiteral(VORKA_TEST_VIDEOS "/test.") + QLatin1String(extension);
}

// Opens path and waits until its first frame is decoded, so seeks go out at once.
std::unique_ptr<MpvPlayer> openedPlayer(const QString &path)
{
    auto player = std::make_unique<MpvPlayer>(MpvPlayer::Output::Headless);
    QSignalSpy loaded(player.get(), &MediaPlayer::loaded);
    if (!player->open(path) || !loaded.wait(10000))
        return nullptr;
    return player;
}

// Seeks and waits for mpv to report the frame it landed on.
bool seekAndWait(MpvPlayer &player, double target)
{
    QSignalSpy finished(&player, &MpvPlayer::seekFinished);
    return player.setPosition(ms(target)) && finished.wait(10000);
}

void addContainers()
{
    QTest::addColumn<QString>("path");
    for (const char *extension : {"avi", "mpg", "mp4", "mkv"})
        QTest::newRow(extension) << video(extension);
}

} // namespace

class MpvPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *extension : {"avi", "mpg", "mp4", "mkv"})
            QVERIFY2(QFileInfo::exists(video(extension)), qPrintable(video(extension)));
        QVERIFY(MpvPlayer(MpvPlayer::Output::Headless).isValid());
    }

    void openLoadsWithoutPlaying_data() { addContainers(); }
    void openLoadsWithoutPlaying()
    {
        QFETCH(QString, path);
        MpvPlayer player(MpvPlayer::Output::Headless);
        QSignalSpy loaded(&player, &MediaPlayer::loaded);
        QVERIFY(player.open(path));
        QCOMPARE(player.fileName(), path); // at once, before loading completes
        QCOMPARE(player.playState(), PlayState::Stopped);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.first().first().toString(), path);
        // Nothing starts by itself: polled for a while, the state never leaves Stopped.
        QVERIFY(!QTest::qWaitFor([&] { return player.playState() != PlayState::Stopped; }, 400));
        QCOMPARE(player.playState(), PlayState::Stopped);
        QVERIFY(seconds(player.position()) < kFrame); // the first frame (MPEG streams do not start at 0)
    }

    // A target between two frames shows the frame on show at that time, the one before it, and
    // reads back as that frame's time; in both directions and across key frames (one every two
    // seconds).
    void seekLandsWithinOneFrame_data() { addContainers(); }
    void seekLandsWithinOneFrame()
    {
        QFETCH(QString, path);
        auto player = openedPlayer(path);
        QVERIFY(player);
        for (double target : {7.37, 3.17, 3.98, 10.51, 0.61, 5.13, 6.0}) {
            QVERIFY(player->setPosition(ms(target)));
            QCOMPARE(player->position(), ms(target)); // reads the target until the seek is done
            QSignalSpy finished(player.get(), &MpvPlayer::seekFinished);
            QVERIFY(finished.wait(10000));
            const double landed = seconds(player->position());
            QVERIFY2(landed <= target + 0.0005 && target - landed < kFrame - 0.0005,
                     qPrintable(QStringLiteral("target %1, landed %2").arg(target).arg(landed)));
            QCOMPARE(seconds(finished.first().first().value<Milliseconds>()), landed);
        }
        QCOMPARE(player->playState(), PlayState::Stopped);
    }

    // The frame rate the frame steps go by, and the positions bounded playback follows: frame by
    // frame while playing, the target at once on a seek.
    void toldFrameRateAndPositions_data() { addContainers(); }
    void toldFrameRateAndPositions()
    {
        QFETCH(QString, path);
        auto player = openedPlayer(path);
        QVERIFY(player);
        QCOMPARE(player->frameRate(), 25.0);
        QSignalSpy moved(player.get(), &MediaPlayer::positionChanged);
        QVERIFY(player->setPosition(ms(4.0)));
        QTRY_VERIFY(!player->isSeeking());
        // The last position told is where the video stands.
        QTRY_COMPARE(moved.constLast().first().value<Milliseconds>(), player->position());
        QVERIFY(player->play());
        QTRY_VERIFY_WITH_TIMEOUT(moved.size() >= 10, 5000);
        QVERIFY(player->pause());
        Milliseconds previous{0};
        for (const QList<QVariant> &signal : moved) {
            const auto position = signal.first().value<Milliseconds>();
            QVERIFY(position >= previous);
            previous = position;
        }
        QVERIFY(previous > ms(4.0));
        player->unload();
        QCOMPARE(player->frameRate(), 0.0);
    }

    void speedIsTakenWithoutStoppingPlayback()
    {
        auto player = openedPlayer(video("mkv"));
        QVERIFY(player);
        QVERIFY(player->setSpeed(1.5));
        QCOMPARE(player->speed(), 1.5);
        QVERIFY(!player->setSpeed(0));
        QCOMPARE(player->speed(), 1.5);
        QVERIFY(player->play());
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > ms(0.5), 5000);
        QCOMPARE(player->playState(), PlayState::Playing);
    }

    void seekDuringLoadingIsDoneOnceLoaded()
    {
        MpvPlayer player(MpvPlayer::Output::Headless);
        QSignalSpy finished(&player, &MpvPlayer::seekFinished);
        QVERIFY(player.open(video("mkv")));
        QVERIFY(player.setPosition(ms(5.5)));
        QCOMPARE(player.position(), ms(5.5));
        QVERIFY(finished.wait(10000));
        QVERIFY(qAbs(seconds(player.position()) - 5.5) < kFrame);
    }

    // A file replaced before it finished loading: only the second one counts.
    void openReplacesAFileStillLoading()
    {
        MpvPlayer player(MpvPlayer::Output::Headless);
        QSignalSpy loaded(&player, &MediaPlayer::loaded);
        QSignalSpy finished(&player, &MpvPlayer::seekFinished);
        QVERIFY(player.open(video("avi")));
        QVERIFY(player.setPosition(ms(1.0)));
        // mpv loads the first file meanwhile; its events wait in the queue.
        QThread::msleep(300);
        QVERIFY(player.open(video("mpg")));
        QVERIFY(player.setPosition(ms(6.61)));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.size(), 1);
        QVERIFY2(qAbs(seconds(player.position()) - 6.61) < kFrame, qPrintable(QString::number(seconds(player.position()))));
        QCOMPARE(loaded.last().first().toString(), video("mpg"));
        QCOMPARE(player.fileName(), video("mpg"));
    }

    // Seeks asked for while one runs (a dragged slider) end at the last one.
    void rapidSeeksEndAtTheLast()
    {
        auto player = openedPlayer(video("mp4"));
        QVERIFY(player);
        QSignalSpy finished(player.get(), &MpvPlayer::seekFinished);
        for (double target = 1.0; target < 9.0; target += 0.52)
            QVERIFY(player->setPosition(ms(target)));
        QVERIFY(player->setPosition(ms(8.33)));
        QTRY_VERIFY_WITH_TIMEOUT(!player->isSeeking(), 10000);
        QVERIFY(qAbs(seconds(player->position()) - 8.33) < kFrame);
        QVERIFY(!finished.isEmpty());
        QVERIFY(finished.size() < 16);
    }

    void playAndPause_data() { addContainers(); }
    void playAndPause()
    {
        QFETCH(QString, path);
        auto player = openedPlayer(path);
        QVERIFY(player);
        QVERIFY(seekAndWait(*player, 2.0));
        QSignalSpy states(player.get(), &MediaPlayer::playStateChanged);
        QVERIFY(player->play());
        QCOMPARE(player->playState(), PlayState::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(seconds(player->position()) > 2.5, 5000);
        QVERIFY(player->pause());
        QCOMPARE(player->playState(), PlayState::Paused);
        const double pausedAt = seconds(player->position());
        QVERIFY(pausedAt < 6.0);
        // Polled for a while, the paused position never moves on.
        QVERIFY(!QTest::qWaitFor([&] { return qAbs(seconds(player->position()) - pausedAt) >= kFrame; }, 400));
        QCOMPARE(states.size(), 2);
        QCOMPARE(states.at(0).first().value<PlayState>(), PlayState::Playing);
        QCOMPARE(states.at(1).first().value<PlayState>(), PlayState::Paused);
    }

    // What the jump buttons hand over: five seconds on, five back, and targets beyond either
    // end, which the player clamps (mpv itself would count a negative target from the end).
    void jumpsAndTargetsOutsideTheVideo()
    {
        auto player = openedPlayer(video("avi"));
        QVERIFY(player);
        QVERIFY(seekAndWait(*player, 1.3));
        const double start = seconds(player->position());
        QVERIFY(seekAndWait(*player, start + 5.0));
        QVERIFY(qAbs(seconds(player->position()) - 6.3) < kFrame);
        QVERIFY(seekAndWait(*player, seconds(player->position()) - 5.0));
        QVERIFY(qAbs(seconds(player->position()) - 1.3) < kFrame);
        QVERIFY(seekAndWait(*player, seconds(player->position()) - 5.0));
        QVERIFY(seconds(player->position()) < kFrame);
        QVERIFY(seekAndWait(*player, kLength + 5.0));
        QVERIFY(seconds(player->position()) > kLength - 1.0);
        QVERIFY(seconds(player->position()) <= kLength + kFrame);
    }

    // At the end the player stops; playing again starts from the beginning.
    void endOfVideoStopsAndPlayRestarts()
    {
        auto player = openedPlayer(video("mkv"));
        QVERIFY(player);
        QSignalSpy noticed(player.get(), &MediaPlayer::noticed);
        QVERIFY(seekAndWait(*player, kLength - 0.5));
        QSignalSpy states(player.get(), &MediaPlayer::playStateChanged);
        QVERIFY(player->play());
        QTRY_COMPARE_WITH_TIMEOUT(player->playState(), PlayState::Stopped, 5000);
        // The whole of it played: nothing to tell.
        QCOMPARE(noticed.size(), 0);
        QVERIFY(player->play());
        QCOMPARE(player->playState(), PlayState::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(!player->isSeeking(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(seconds(player->position()) > 0.2 && seconds(player->position()) < 3.0, 5000);
        QCOMPARE(player->playState(), PlayState::Playing);
    }

    // A file cut short (its length stated whole, half its bytes there): a seek past the cut lands
    // at the cut, and that is told once, with where the picture stops.
    void aFileCutShortIsToldWhereItEnds()
    {
        QTemporaryDir dir;
        QFile whole(video("mkv"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QString cut = dir.filePath(QStringLiteral("cut.mkv"));
        QFile part(cut);
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write(whole.read(whole.size() / 2));
        part.close();

        auto player = openedPlayer(cut);
        QVERIFY(player);
        QSignalSpy noticed(player.get(), &MediaPlayer::noticed);
        QVERIFY(seekAndWait(*player, 3.0));
        QCOMPARE(noticed.size(), 0);
        QVERIFY(player->setPosition(ms(kLength - 1.0)));
        QVERIFY(noticed.wait(10000));
        const double end = seconds(player->position());
        QVERIFY2(end > 2.0 && end < kLength - 2.0, qPrintable(QString::number(end)));
        const QString message = noticed.at(0).at(0).toString();
        QVERIFY2(message.contains(QStringLiteral("cut.mkv ends at %1").arg(QString::fromStdString(formatTimeCode(player->position()))))
                     && message.contains(QStringLiteral("runs to 00:00:12,")),
                 qPrintable(message));
        QVERIFY(seekAndWait(*player, kLength - 0.5));
        QCOMPARE(noticed.size(), 1);
    }

    void stopAndUnload()
    {
        auto player = openedPlayer(video("mp4"));
        QVERIFY(player);
        QVERIFY(player->play());
        player->stop();
        QCOMPARE(player->playState(), PlayState::Stopped);
        const double stoppedAt = seconds(player->position());
        QVERIFY(!QTest::qWaitFor([&] { return qAbs(seconds(player->position()) - stoppedAt) >= kFrame; }, 300));
        player->unload();
        QCOMPARE(player->fileName(), QString());
        QCOMPARE(player->position(), Milliseconds{0});
        QVERIFY(!player->play());
        QVERIFY(!player->pause());
        QVERIFY(!player->setPosition(ms(1.0)));
        QCOMPARE(player->playState(), PlayState::Stopped);
    }

    void missingAndBrokenFiles()
    {
        MpvPlayer player(MpvPlayer::Output::Headless);
        QVERIFY(!player.open(QStringLiteral(VORKA_TEST_VIDEOS "/absent.avi")));
        QCOMPARE(player.fileName(), QString());

        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("broken.mp4"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1\n00:00:01,000 --> 00:00:02,000\nnot a video\n");
        file.close();
        QSignalSpy errors(&player, &MediaPlayer::errorOccurred);
        QVERIFY(player.open(broken));
        QCOMPARE(player.fileName(), broken);
        QVERIFY(errors.wait(10000));
        QCOMPARE(player.fileName(), QString());
        QCOMPARE(player.playState(), PlayState::Stopped);

        // The player is still usable afterwards.
        QSignalSpy loaded(&player, &MediaPlayer::loaded);
        QVERIFY(player.open(video("mpg")));
        QVERIFY(loaded.wait(10000));
    }

    // With a picture: the frame after a seek reaches the widget, also when the file was opened
    // before the widget was first shown (as the window does when it opens a file at start).
    void pictureIsDrawn()
    {
        QWidget window;
        auto player = std::make_unique<MpvPlayer>();
        QSignalSpy finished(player.get(), &MpvPlayer::seekFinished);
        auto *picture = qobject_cast<QOpenGLWidget *>(player->videoWidget(&window));
        QVERIFY(picture);
        QCOMPARE(player->videoWidget(&window), picture);
        (new QVBoxLayout(&window))->addWidget(picture);
        QVERIFY(player->open(video("mp4")));
        QVERIFY(player->setPosition(ms(4.5)));
        QCOMPARE(player->fileName(), video("mp4"));
        window.resize(320, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(finished.wait(10000));
        // The test pattern has a white bar at the right edge and is never black all over.
        QTRY_VERIFY_WITH_TIMEOUT(brightPixels(picture->grabFramebuffer()) > 1000, 5000);

        // mpv may end before the widget (the program does so when it quits): the widget then
        // shows black and the player refuses everything.
        player->shutdown();
        QVERIFY(!player->isValid());
        QCOMPARE(player->fileName(), QString());
        QCOMPARE(player->position(), Milliseconds{0});
        QVERIFY(!player->open(video("mp4")));
        QVERIFY(!player->play());
        picture->update();
        QTRY_COMPARE_WITH_TIMEOUT(brightPixels(picture->grabFramebuffer()), 0, 2000);
        player.reset();
        picture->update();
        QTRY_COMPARE_WITH_TIMEOUT(brightPixels(picture->grabFramebuffer()), 0, 2000);
    }

    // The window may go before the player (the program ends that way): the player keeps working
    // without a picture and ends cleanly.
    void widgetMayGoFirst()
    {
        MpvPlayer player;
        auto window = std::make_unique<QWidget>();
        QWidget *picture = player.videoWidget(window.get());
        (new QVBoxLayout(window.get()))->addWidget(picture);
        window->resize(320, 240);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QSignalSpy loaded(&player, &MediaPlayer::loaded);
        QVERIFY(player.open(video("avi")));
        QVERIFY(loaded.wait(10000));
        QVERIFY(player.play());
        // The window goes while the video really plays.
        QTRY_VERIFY_WITH_TIMEOUT(player.position().count() > 0, 5000);
        window.reset();
        QVERIFY(seekAndWait(player, 3.0));
        QVERIFY(player.pause());
        QCOMPARE(player.playState(), PlayState::Paused);
    }

private:
    static int brightPixels(const QImage &image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                count += qGray(image.pixel(x, y)) > 128;
        return count;
    }
};

VORKA_TEST_CLASS(MpvPlayerTest, "player_tests")
#include "mpvplayertest.moc"
