// The window's settings file: kept only in a regular file, read only when small, and a saved
// window place fitted to the screens there are.
#include <chrono>
#include <future>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

#include <QFile>
#include <QScreen>
#include <QSettings>

#include "tests/support/testclasses.h"
#include "ui/settings.h"
#include "windowfixture.h"

namespace settings = vorka::settings;

// Each slot makes a fresh TestSettings first and writes through it, and settings::setFilePath
// points later reads and writes at a path, so calling it again with the same path makes the next
// reads come from that file, as a later run would.
class SettingsTest : public QObject {
    Q_OBJECT

    // Reads the settings afresh from path in a thread of its own; false when that did not end
    // within the bound (a read that waits for a pipe's writer never would).
    static bool readsPromptly(const QString &path, QVariant &got)
    {
        // The promise is held by a shared_ptr copied into the thread, so the thread still has a
        // live promise to set if this function has already returned after the wait below timed
        // out.
        auto done = std::make_shared<std::promise<QVariant>>();
        std::future<QVariant> result = done->get_future();
        // The thread is detached rather than joined, because joining a read that never returns
        // would hang the test itself, which the bounded wait exists to avoid.
        std::thread([path, done] {
            settings::setFilePath(path);
            done->set_value(settings::value(QStringLiteral("key"), QStringLiteral("default")));
        }).detach();
        if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
            return false;
        got = result.get();
        return true;
    }

    static QString kindOf(const QString &path)
    {
        struct stat info {};
        // stat follows symbolic links, so for a link this names the kind of its target; the link
        // test relies on that to see what lies behind the link.
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return QStringLiteral("gone");
        if (S_ISREG(info.st_mode))
            return QStringLiteral("file");
        if (S_ISFIFO(info.st_mode))
            return QStringLiteral("pipe");
        // Character devices report "device"; directories, sockets and anything else fall to
        // "other".
        return S_ISCHR(info.st_mode) ? QStringLiteral("device") : QStringLiteral("other");
    }

private slots:
    void valuesComeBackInALaterRun()
    {
        TestSettings place;
        // The three values are a bool, an int and a string list holding a space and a non-ASCII
        // letter, so each kind has to survive being written and read back.
        settings::setValue(QStringLiteral("on"), true);
        settings::setValue(QStringLiteral("count"), 42);
        settings::setValue(QStringLiteral("files"), QStringList{QStringLiteral("/a b.srt"), QStringLiteral("/č.srt")});
        settings::setFilePath(place.filePath()); // read from the file again
        QCOMPARE(settings::value(QStringLiteral("on")).toBool(), true);
        QCOMPARE(settings::value(QStringLiteral("count")).toInt(), 42);
        QCOMPARE(settings::value(QStringLiteral("files")).toStringList(),
                 (QStringList{QStringLiteral("/a b.srt"), QStringLiteral("/č.srt")}));
        // A key never written gives back the default passed in, here 7.
        QCOMPARE(settings::value(QStringLiteral("none"), 7).toInt(), 7);
        QCOMPARE(kindOf(place.filePath()), QStringLiteral("file"));
    }

    // The settings of the versions before the settings file are carried over once, when there is
    // no settings file yet; a settings file there wins.
    void theOldSettingsAreCarriedOverOnce()
    {
        TestSettings place;
        // The older settings sit beside the new file under this name, in INI format.
        const QString old = place.path() + QStringLiteral("/Vorka SRT.conf");
        {
            // The block ends the QSettings object before the new settings look for the file, and
            // its destruction writes the values out.
            QSettings previous(old, QSettings::IniFormat);
            previous.setValue(QStringLiteral("recentFiles"), QStringList{QStringLiteral("/a.srt"), QStringLiteral("/b.srt")});
            previous.setValue(QStringLiteral("window/geometry"), QRect(10, 20, 900, 700));
            previous.setValue(QStringLiteral("table/showDurationAndReadingSpeed"), false);
        }
        // Removing the new file makes this a first run with no settings file, the only case in
        // which the old file is read.
        QFile::remove(place.filePath());
        settings::setFilePath(place.filePath());
        QCOMPARE(settings::value(QStringLiteral("recentFiles")).toStringList(),
                 (QStringList{QStringLiteral("/a.srt"), QStringLiteral("/b.srt")}));
        // The saved QRect comes back as a list of four numbers, x, y, width and height: 10, 20,
        // 900, 700.
        QCOMPARE(settings::value(QStringLiteral("window/geometry")).toList(), (QVariantList{10, 20, 900, 700}));
        // A default of true is passed, so reading false proves the old value was carried over
        // rather than defaulted.
        QCOMPARE(settings::value(QStringLiteral("table/showDurationAndReadingSpeed"), true).toBool(), false);

        // This write creates the new file, while the old file still holds /a.srt and /b.srt.
        settings::setValue(QStringLiteral("recentFiles"), QStringList{QStringLiteral("/c.srt")});
        settings::setFilePath(place.filePath()); // a later run reads its own file, not the old one
        QCOMPARE(settings::value(QStringLiteral("recentFiles")).toStringList(), QStringList{QStringLiteral("/c.srt")});
    }

    void aPipeOrAHugeFileLeavesTheDefaultsAtOnce()
    {
        TestSettings place;
        // A FIFO with no writer: opening it to read blocks until a writer comes, so a reader that
        // opened it would never return.
        const QString pipe = place.path() + QStringLiteral("/pipe.json");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVariant got;
        QVERIFY2(readsPromptly(pipe, got), "reading a settings file that is a pipe did not end");
        QCOMPARE(got.toString(), QStringLiteral("default"));

        const QString huge = place.path() + QStringLiteral("/huge.json");
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"key\": \"");
        // With the 9 bytes before and the 2 after, the file is kMaxBytes + 11 bytes, past the
        // bound, yet it is valid JSON, so only its size can make the read refuse it.
        file.write(QByteArray(settings::kMaxBytes, 'x'));
        file.write("\"}");
        file.close();
        // The huge file must also come back within the bound, with the default rather than the
        // long string.
        QVERIFY(readsPromptly(huge, got));
        QCOMPARE(got.toString(), QStringLiteral("default"));
    }

    void aLinkToSomethingElseThanAFileIsNeverWrittenThrough()
    {
        TestSettings place;
        QStringList targets{place.path() + QStringLiteral("/pipe")};
        QCOMPARE(::mkfifo(QFile::encodeName(targets[0]).constData(), 0600), 0);
        // As root, a device node of our own (the one /dev/null is), never a real one of the system.
        const QString device = place.path() + QStringLiteral("/null");
        // Only root may make a device node, so without root only the pipe is tried as a target.
        if (::geteuid() == 0 && ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            targets << device;
        // The same link name serves each target; it is removed first because QFile::link does not
        // replace a file that is already there.
        for (const QString &target : targets) {
            const QString link = place.path() + QStringLiteral("/linked.json");
            QFile::remove(link);
            QVERIFY(QFile::link(target, link));
            settings::setFilePath(link);
            settings::setValue(QStringLiteral("key"), QStringLiteral("written")); // must not wait for a reader
            // After the write each target is still a pipe or a device, so nothing was put in its
            // place.
            QCOMPARE(kindOf(target), target.endsWith(QLatin1String("pipe")) ? QStringLiteral("pipe") : QStringLiteral("device"));
            // The link itself is left a symbolic link, not turned into a regular file.
            QVERIFY(QFileInfo(link).isSymLink());
        }
    }

    void aSavedSizeLargerThanTheScreenIsFittedToIt()
    {
        TestSettings place;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The saved size is 1.5 times the free area each way, offset 10 pixels in; on a 1920x1040
        // area that saves 2880x1560.
        settings::setValue(QStringLiteral("window/geometry"),
                           QVariantList{area.x() + 10, area.y() + 10, area.width() * 3 / 2, area.height() * 3 / 2});
        // The window is made after the write, so it starts with that saved geometry.
        WindowFixture f(place.path());
        const QString path = f.write(QStringLiteral("film.srt"), generatedSrt(3));
        QVERIFY(f.window->files().openFile(path));
        const QRect shown = f.window->geometry();
        QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4 on a screen of %5x%6")
                                                      .arg(shown.x())
                                                      .arg(shown.y())
                                                      .arg(shown.width())
                                                      .arg(shown.height())
                                                      .arg(area.width())
                                                      .arg(area.height())));
        // A width above three quarters of the area shows the saved size was shrunk to the screen
        // rather than dropped; on a 1920-pixel area it must exceed 1440.
        QVERIFY(shown.width() > area.width() * 3 / 4); // fitted, not forgotten
    }
};

VORKA_TEST_CLASS(SettingsTest, "settings_test")
#include "settings_test.moc"
