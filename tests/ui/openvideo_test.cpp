// Video → "Open video...": any file beside the subtitles, kept for the subtitle file, and kept
// through Save As under another name.
#include <QAction>
#include <QMenu>

#include "tests/support/testclasses.h"
#include "windowfixture.h"

class OpenVideoTest : public QObject {
    Q_OBJECT

    // Chooses the Video menu's item from the menu bar, as the user does.
    static void openVideo(WindowFixture &f)
    {
        auto *menu = f.child<QMenu>("menuVideo");
        QAction *item = f.child<QAction>("actionOpenVideo");
        QVERIFY(menu->actions().contains(item));
        QVERIFY(item->isEnabled());
        item->trigger();
    }

private slots:
    // The chosen video is played, and it is the one the subtitle file opens with the next time,
    // before the video of the same name beside it.
    void theChosenVideoIsPlayedAndKept()
    {
        WindowFixture f;
        const QString srt = f.openActive(4, true);
        QCOMPARE(f.player.fileName(), f.path(QStringLiteral("film.mp4")));
        const QString clip = f.write(QStringLiteral("other cut.webm"), "x");
        f.dialog.answer(clip);
        openVideo(f);
        QCOMPARE(f.dialog.uses().last().mode, vorka::FileDialog::Open);
        QCOMPARE(f.dialog.uses().last().initDir, f.folder.path());
        QCOMPARE(f.player.fileName(), clip);
        QVERIFY(f.messages.shown().isEmpty());
        // The Save dialog still starts with the subtitle file's name.
        f.dialog.answerCancel();
        f.window->files().saveCommand();
        QCOMPARE(f.dialog.uses().last().startName, srt);

        WindowFixture later(f.settings.path());
        QVERIFY(later.window->files().openFile(srt));
        QCOMPARE(later.player.fileName(), clip);
        QVERIFY(later.window->preview().hasVideo());
    }

    // Save As under another name leaves the video loaded and the name shown, and the new name
    // opens with the same video later, though no video of that name is beside it.
    void saveAsKeepsTheVideo()
    {
        WindowFixture f;
        f.openActive(4, true);
        const QString video = f.path(QStringLiteral("film.mp4"));
        const QString renamed = f.path(QStringLiteral("renamed.srt"));
        f.player.clearCalls();
        f.dialog.answer(renamed);
        f.window->files().saveCommand();
        QVERIFY(QFile::exists(renamed));
        QCOMPARE(f.player.fileName(), video);
        QVERIFY2(!f.player.calls().contains(QStringLiteral("stop")), qPrintable(f.player.calls().join(u", ")));
        QCOMPARE(f.text("Text1"), renamed);

        WindowFixture later(f.settings.path());
        QVERIFY(later.window->files().openFile(renamed));
        QCOMPARE(later.player.fileName(), video);
    }

    // A cancelled dialog changes nothing; a file the player refuses is said, not passed over.
    void aRefusedVideoIsSaid()
    {
        WindowFixture f;
        f.openActive(4, true);
        const QString video = f.path(QStringLiteral("film.mp4"));
        f.dialog.answerCancel();
        openVideo(f);
        QCOMPARE(f.player.fileName(), video);
        QVERIFY(f.messages.shown().isEmpty());

        const QString broken = f.write(QStringLiteral("notes.txt"), "not a video");
        f.player.refuse(broken);
        f.dialog.answer(broken);
        openVideo(f);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().constFirst().text, QStringLiteral("Cannot play notes.txt."));
    }
};

VORKA_TEST_CLASS(OpenVideoTest, "openvideo_test")
#include "openvideo_test.moc"
