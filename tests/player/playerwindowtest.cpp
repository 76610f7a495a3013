// The window with the libmpv player and the generated videos: finding the video beside the .srt
// file, the first seek, the picture toggle, the jumps and the preview while the video really plays
// (headless); and, on a display, the picture itself, a replay after the end, an idle window that
// draws nothing, a quiet standard error, and the window under a decimal-comma locale.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <memory>

#include "tests/support/testclasses.h"
#include "core/timecode.h"
#include "tests/doubles/fakefiledialog.h"
#include "tests/doubles/fakemessageboxes.h"
#include "platform/mpvplayer.h"
#include "tests/player/probes.h"
#include "tests/support/testsettings.h"
#include "ui/filecommands.h"
#include "ui/videopreview.h"
#include "ui/mainwindow.h"
#include "ui/rangeslider.h"
#include "ui/twips.h"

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

constexpr double kFrame = 0.04; // the test videos run at 25 frames per second

// Row 1 starts between two frames (2.16 and 2.20); row 2 is long; row 3 comes after a gap.
const QByteArray kSubtitles = "1\r\n00:00:02,170 --> 00:00:02,700\r\none\r\n\r\n"
                              "2\r\n00:00:03,500 --> 00:00:09,000\r\nlong\r\n\r\n"
                              "3\r\n00:00:10,000 --> 00:00:11,000\r\nthree\r\n\r\n";

QString testVideo(const QString &extension)
{
    return QStringLiteral(VORKA_TEST_VIDEOS "/test.") + extension;
}

struct PlayerWindow {
    TestSettings settings;
    MpvPlayer player;
    vorka::FakeFileDialog dialog;
    vorka::FakeMessageBoxes messages;
    QTemporaryDir folder;
    std::unique_ptr<vorka::MainWindow> window;

    // Puts film.srt and a video for each extension beside it, then opens film.srt. With a
    // picture, the file is opened before the window is shown, as the program does with the
    // file named on its command line.
    explicit PlayerWindow(const QStringList &extensions, MpvPlayer::Output output = MpvPlayer::Output::Headless)
        : player(output)
    {
        QFile srt(folder.filePath(QStringLiteral("film.srt")));
        if (!srt.open(QIODevice::WriteOnly) || srt.write(kSubtitles) != kSubtitles.size())
            qFatal("cannot write film.srt");
        srt.close();
        for (const QString &extension : extensions)
            QFile::link(testVideo(extension), videoPath(extension));
        window = std::make_unique<vorka::MainWindow>(player, dialog, messages);
        if (output == MpvPlayer::Output::Headless)
            window->show();
        window->files().OpenFromCommandLine(folder.filePath(QStringLiteral("film.srt")));
        window->show();
    }

    QString write(const QString &name, const QByteArray &content) const
    {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(name));
        return file.fileName();
    }
    QString videoPath(const QString &extension) const { return folder.filePath(QStringLiteral("film.") + extension); }
    QString label(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name))->text(); }
    QWidget *control(const char *name) const { return window->findChild<QWidget *>(QLatin1String(name)); }
    void click(const char *name) const { QTest::mouseClick(control(name), Qt::LeftButton); }
    bool settled() { return QTest::qWaitFor([this] { return !player.isSeeking(); }, 10000); }
};

} // namespace

class PlayerWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensTheVideoBesideTheFile_data()
    {
        QTest::addColumn<QString>("extension");
        for (const char *extension : {"avi", "mpg", "mp4", "mkv"})
            QTest::newRow(extension) << QString::fromLatin1(extension);
    }
    void opensTheVideoBesideTheFile()
    {
        QFETCH(QString, extension);
        PlayerWindow w({extension});
        QCOMPARE(w.player.fileName(), w.videoPath(extension));
        QVERIFY(w.window->preview().isVideoEnabled());
        QVERIFY(w.control("Command16")->isVisible());
        QVERIFY(w.control("Command18")->isVisible());
        QVERIFY(w.window->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
        QCOMPARE(w.window->preview().seekTime(), QStringLiteral("2,170"));
        // The first subtitle's start lies between two frames (2.16 and 2.20 s; the MPEG program
        // stream's frames are 10 ms later): the picture is the frame on show at 2.17 s, and the
        // player gives that frame's time.
        QVERIFY(w.settled());
        const auto landed = w.player.position().count();
        QVERIFY2(landed <= 2170 && landed > 2170 - 40, qPrintable(QString::number(landed)));
        if (extension != QLatin1String("mpg"))
            QCOMPARE(landed, 2160);
        QTRY_COMPARE(w.label("Label9"), QString::fromStdString(vorka::ConvertMillisecondsToTime(w.player.position())));
        QCOMPARE(w.player.playState(), PlayState::Stopped);
        QTRY_VERIFY(w.label("Label9").startsWith(QStringLiteral("00:00:02,")));
        QCOMPARE(w.label("Label15"), w.label("Label9"));
    }

    void aGrownWindowShapesThePictureLikeTheFilm()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs a display with OpenGL");
        PlayerWindow w({QStringLiteral("mp4")}, MpvPlayer::Output::Picture);
        QTRY_COMPARE_WITH_TIMEOUT(w.player.videoSize(), QSize(320, 240), 5000);
        w.window->resize(w.window->size() + QSize(300, 200));
        const QWidget *picture = w.control("MediaPlayer1");
        QVERIFY(picture);
        QVERIFY2(std::abs(picture->width() * 3 - picture->height() * 4) <= 4,
                 qPrintable(QStringLiteral("%1x%2").arg(picture->width()).arg(picture->height())));
        QVERIFY(picture->height() > vorka::twips(3765));
    }

    void aviComesBeforeMkv()
    {
        PlayerWindow w({QStringLiteral("mkv"), QStringLiteral("avi")});
        QCOMPARE(w.player.fileName(), w.videoPath(QStringLiteral("avi")));
    }

    void pictureTogglesPlayback()
    {
        PlayerWindow w({QStringLiteral("mp4")});
        QVERIFY(w.settled());
        w.click("Label2");
        QCOMPARE(w.player.playState(), PlayState::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(seconds(w.player.position()) > 2.5, 5000);
        w.click("Label2");
        QCOMPARE(w.player.playState(), PlayState::Paused);
        const double pausedAt = seconds(w.player.position());
        QVERIFY(!QTest::qWaitFor([&] { return qAbs(seconds(w.player.position()) - pausedAt) >= kFrame; }, 300));
    }

    void jumpsMoveFiveSeconds()
    {
        PlayerWindow w({QStringLiteral("mkv")});
        QVERIFY(w.settled());
        const double start = seconds(w.player.position()); // about 2.17
        w.click("Command18");
        QVERIFY(w.settled());
        QVERIFY(qAbs(seconds(w.player.position()) - (start + 5.0)) < kFrame);
        w.click("Command16");
        QVERIFY(w.settled());
        QVERIFY(qAbs(seconds(w.player.position()) - start) < kFrame);
        // Back past the start: the player goes to the start, not an hour on.
        w.click("Command16");
        QVERIFY(w.settled());
        QVERIFY(seconds(w.player.position()) < kFrame);
    }

    void commandLineOpenShowsThePicture()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs a display with OpenGL");
        PlayerWindow w({QStringLiteral("mp4")}, MpvPlayer::Output::Picture);
        auto *picture = w.window->findChild<QOpenGLWidget *>(QStringLiteral("MediaPlayer1"));
        QVERIFY(picture);
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.settled());
        QVERIFY(qAbs(seconds(w.player.position()) - 2.17) < kFrame);
        // The test pattern's colour bars, not a black or empty picture.
        QTRY_VERIFY_WITH_TIMEOUT(colourfulPixels(picture->grabFramebuffer()) > 1000, 5000);
    }

    // Playing in real time: the preview shows each subtitle and clears it in the gaps; a jump
    // into the middle of the long subtitle shows it at once.
    void previewFollowsPlayback()
    {
        PlayerWindow w({QStringLiteral("mp4")});
        QVERIFY(w.settled());
        w.click("Label2");
        QTRY_COMPARE_WITH_TIMEOUT(w.label("Label10"), QStringLiteral("one"), 1500);
        QCOMPARE(w.window->slider()->value(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(w.label("Label10"), QString(), 1500); // the gap after 2.7 s
        QVERIFY(seconds(w.player.position()) < 3.5);
        QTRY_COMPARE_WITH_TIMEOUT(w.label("Label10"), QStringLiteral("long"), 1500);
        QCOMPARE(w.window->slider()->value(), 2);

        // Back into the gap before "long", then five seconds on into its middle.
        w.player.setPosition(ms(3.0));
        QTRY_COMPARE_WITH_TIMEOUT(w.label("Label10"), QString(), 1500);
        w.click("Command18");
        QTRY_COMPARE_WITH_TIMEOUT(w.label("Label10"), QStringLiteral("long"), 1000);
        QVERIFY(seconds(w.player.position()) > 7.5);
        QTRY_COMPARE_WITH_TIMEOUT(w.label("Label10"), QStringLiteral("three"), 3000);
        QCOMPARE(w.window->slider()->value(), 3);

        // Paused inside a subtitle, the preview keeps showing it, wherever the slider goes.
        w.click("Label2");
        QCOMPARE(w.player.playState(), PlayState::Paused);
        w.window->slider()->setValue(1);
        w.window->preview().Timer1Tick();
        QCOMPARE(w.label("Label10"), QStringLiteral("three"));
    }

    // Opening a file without a video, or with one that cannot be played, leaves no old picture.
    void pictureGoesWithTheVideo()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs a display with OpenGL");
        PlayerWindow w({QStringLiteral("mp4")}, MpvPlayer::Output::Picture);
        auto *picture = w.window->findChild<QOpenGLWidget *>(QStringLiteral("MediaPlayer1"));
        QVERIFY(picture);
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(colourfulPixels(onScreen(picture)) > 1000, 5000);

        const QString alone = w.write(QStringLiteral("alone.srt"), kSubtitles);
        w.dialog.answer(alone);
        w.click("Command14");
        QCOMPARE(w.player.fileName(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(colourfulPixels(onScreen(picture)), 0, 2000);

        w.dialog.answer(w.folder.filePath(QStringLiteral("film.srt")));
        w.click("Command14");
        QTRY_VERIFY_WITH_TIMEOUT(colourfulPixels(onScreen(picture)) > 1000, 5000);
        const QString broken = w.write(QStringLiteral("broken.srt"), kSubtitles);
        w.write(QStringLiteral("broken.mp4"), "not a video");
        w.dialog.answer(broken);
        w.click("Command14");
        QTRY_COMPARE_WITH_TIMEOUT(w.messages.shown().size(), 1, 10000);
        QVERIFY2(w.messages.shown().first().text.contains(QStringLiteral("broken.mp4")),
                 qPrintable(w.messages.shown().first().text));
        QCOMPARE(w.player.fileName(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(colourfulPixels(onScreen(picture)), 0, 2000);
    }

    // A stopped or paused window with a video draws nothing while the preview timer ticks: no
    // label is set to the text it already has, and the picture is drawn only for a new frame.
    void idleWindowDrawsNothing()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs a display with OpenGL");
        PlayerWindow w({QStringLiteral("mp4")}, MpvPlayer::Output::Picture);
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.settled());
        auto *timer1 = w.window->findChild<QTimer *>(QStringLiteral("Timer1"));
        for (bool paused : {false, true}) {
            if (paused) {
                w.click("Label2");
                w.click("Label2");
                QCOMPARE(w.player.playState(), PlayState::Paused);
            }
            QSignalSpy ticks(timer1, &QTimer::timeout);
            QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, 2000); // the picture and labels settle
            PaintCounter paints({w.control("MediaPlayer1"), w.control("Label9"), w.control("Label10"),
                                 w.control("Label15")});
            ticks.clear();
            QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 5, 3000);
            QVERIFY2(paints.counts().isEmpty(), qPrintable(paints.counts().join(QStringLiteral(", "))));
        }
    }

    // What the libraries say while the window starts its first video (probing for a sound card,
    // say) may be said once; nothing is said again for each file, play, pause or jump.
    void nothingRepeatsOnStandardError()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs a display with OpenGL");
        PlayerWindow w({QStringLiteral("mp4")}, MpvPlayer::Output::Picture);
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.settled());
        const QString alone = w.write(QStringLiteral("alone.srt"), kSubtitles);
        const QString film = w.folder.filePath(QStringLiteral("film.srt"));
        w.click("Label2");
        QTRY_VERIFY_WITH_TIMEOUT(w.player.position() > Milliseconds{2400}, 5000);
        w.click("Label2");

        ErrorOutput output;
        for (int round = 0; round < 2; ++round) {
            for (const QString &file : {alone, film}) {
                w.dialog.answer(file);
                w.click("Command14");
            }
            QSignalSpy loaded(&w.player, &MediaPlayer::loaded);
            QVERIFY(loaded.wait(10000));
            QVERIFY(w.settled());
            w.click("Label2");
            QTRY_VERIFY_WITH_TIMEOUT(w.player.position() > Milliseconds{2400}, 5000);
            w.click("Command18");
            QVERIFY(w.settled());
            QTRY_VERIFY_WITH_TIMEOUT(w.player.position() > Milliseconds{7500}, 5000);
            w.click("Label2");
            QCOMPARE(w.player.playState(), PlayState::Paused);
            w.click("Command16");
            QVERIFY(w.settled());
        }
        const QStringList lines = output.finish();
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // Played to its end, a click on the picture plays the video again from the start.
    void clickAfterTheEndPlaysFromTheStart()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs a display with OpenGL");
        PlayerWindow w({QStringLiteral("mp4")}, MpvPlayer::Output::Picture);
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.settled());
        QVERIFY(w.player.setPosition(ms(11.5)));
        QVERIFY(w.settled());
        w.click("Label2");
        QTRY_COMPARE_WITH_TIMEOUT(w.player.playState(), PlayState::Stopped, 5000);
        // The user clicks once mpv stands paused on the last frame (11.96 s of the 12 s, 25 fps
        // video); a click at the very moment the end is reported does not show the fault.
        QTRY_VERIFY_WITH_TIMEOUT(w.player.position() >= ms(11.96), 5000);
        w.click("Label2");
        QCOMPARE(w.player.playState(), PlayState::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(seconds(w.player.position()) > 0.5 && seconds(w.player.position()) < 5.0, 5000);
        const Milliseconds moving = w.player.position();
        QTRY_VERIFY_WITH_TIMEOUT(w.player.position() > moving, 2000);
        QCOMPARE(w.player.playState(), PlayState::Playing);
    }

    // Under a desktop language that writes numbers with a decimal comma (CTest runs this one
    // under de_DE.UTF-8 as player_window_tests_de_DE): the player starts, and every number the
    // window reads or writes is the same as under the C locale.
    void worksUnderACommaLocale()
    {
        const QByteArray expected = qgetenv("VORKA_TEST_LOCALE");
        if (expected.isEmpty())
            QSKIP("runs as player_window_tests_de_DE");
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs a display with OpenGL");
        QVERIFY2(QByteArray(std::setlocale(LC_CTYPE, nullptr)).startsWith(expected),
                 "the locale is not installed: scripts/install-deps.sh generates it");
        QCOMPARE(vorka::numericValue("2.5 s"), 2.5);
        PlayerWindow w({QStringLiteral("mp4")}, MpvPlayer::Output::Picture);
        QVERIFY2(w.player.isValid(), qPrintable(w.player.failureReason()));
        QVERIFY(w.messages.shown().isEmpty());
        QCOMPARE(w.player.fileName(), w.videoPath(QStringLiteral("mp4")));
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QCOMPARE(w.window->preview().seekTime(), QStringLiteral("2,170"));
        QVERIFY(w.settled());
        QVERIFY(qAbs(seconds(w.player.position()) - 2.17) < kFrame);
        QTRY_VERIFY(w.label("Label9").startsWith(QStringLiteral("00:00:02,")));
        w.click("Command18");
        QVERIFY(w.settled());
        QVERIFY(qAbs(seconds(w.player.position()) - 7.17) < kFrame);
    }

private:
    // What the display shows of widget; unlike grabbing the widget, this draws nothing anew.
    static QImage onScreen(QWidget *widget)
    {
        const QPoint topLeft = widget->mapTo(widget->window(), QPoint(0, 0));
        return widget->screen()
            ->grabWindow(widget->window()->winId(), topLeft.x(), topLeft.y(), widget->width(), widget->height())
            .toImage();
    }

    static int colourfulPixels(const QImage &image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                count += c.saturation() > 128 && c.value() > 128;
            }
        return count;
    }
};

VORKA_TEST_CLASS(PlayerWindowTest, "player_window_tests")
#include "playerwindowtest.moc"
