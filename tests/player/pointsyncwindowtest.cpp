// Point sync with the libmpv player and a generated video: points marked where the real video
// stands after a seek, applied to the list, undone and redone.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>
#include <vector>

#include "tests/support/testclasses.h"
#include "platform/mpvplayer.h"
#include "tests/doubles/fakefiledialog.h"
#include "tests/doubles/fakemessageboxes.h"
#include "tests/support/testsettings.h"
#include "tests/ui/modaldialog.h"
#include "ui/filecommands.h"
#include "ui/mainwindow.h"
#include "ui/pointsdialog.h"
#include "ui/rangecontroller.h"
#include "ui/subtitlemodel.h"

using vorka::Milliseconds;
using vorka::MpvPlayer;

namespace {

const QByteArray kSubtitles = "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
                              "2\r\n00:00:03,000 --> 00:00:04,000\r\ntwo\r\n\r\n"
                              "3\r\n00:00:06,000 --> 00:00:07,000\r\nthree\r\n\r\n"
                              "4\r\n00:00:09,000 --> 00:00:10,000\r\nfour\r\n\r\n";

// Start and end of every subtitle, in milliseconds.
std::vector<std::pair<long long, long long>> times(vorka::MainWindow &window)
{
    std::vector<std::pair<long long, long long>> all;
    for (const vorka::Subtitle &subtitle : window.model().document().subtitles())
        all.emplace_back(subtitle.start.count(), subtitle.end.count());
    return all;
}

} // namespace

class PointSyncWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Subtitle 1 is heard at 2 s, subtitle 3 at 8.4 s and subtitle 4 at 11.6 s: a drift that grows
    // faster up to subtitle 3 than after it. Each segment between two points has its own line, and
    // before the first point the first segment's line goes on.
    void marksAtTheVideoPositionAndAppliesThem()
    {
        TestSettings settings;
        MpvPlayer player(MpvPlayer::Output::Headless);
        vorka::FakeFileDialog dialog;
        vorka::FakeMessageBoxes messages;
        QTemporaryDir folder;
        QFile srt(folder.filePath(QStringLiteral("film.srt")));
        QVERIFY(srt.open(QIODevice::WriteOnly) && srt.write(kSubtitles) == kSubtitles.size());
        srt.close();
        QVERIFY(QFile::link(QStringLiteral(VORKA_TEST_VIDEOS "/test.mp4"), folder.filePath(QStringLiteral("film.mp4"))));
        auto window = std::make_unique<vorka::MainWindow>(player, dialog, messages);
        window->show();
        window->files().OpenFromCommandLine(srt.fileName());
        QCOMPARE(player.fileName(), folder.filePath(QStringLiteral("film.mp4")));
        QTRY_VERIFY_WITH_TIMEOUT(!player.isSeeking() && player.position() == Milliseconds{1000}, 10000);
        const auto original = times(*window);

        // Every target is a frame's start (25 frames a second), so the video stands exactly there.
        const auto markAt = [&](int row, int positionMs) {
            window->range().highlightRow(row);
            QVERIFY(player.setPosition(Milliseconds{positionMs}));
            QTRY_VERIFY_WITH_TIMEOUT(!player.isSeeking() && player.position() == Milliseconds{positionMs}, 10000);
            window->findChild<QAction *>(QStringLiteral("actionMarkPoint"))->trigger();
        };
        markAt(3, 8'000);
        markAt(4, 11'600);
        markAt(1, 2'000);
        markAt(3, 8'400); // marked again: the new position replaces the first
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("statusPoints"))->text(),
                 QStringLiteral("Points: 1 → 00:00:02,000, 3 → 00:00:08,400, 4 → 00:00:11,600"));

        QString offsets;
        bool openAfterApply = true;
        QVERIFY(withModal<vorka::PointsDialog>(
            [&] { window->findChild<QAction *>(QStringLiteral("actionApplyPointSync"))->trigger(); },
            [&](vorka::PointsDialog &points) {
                offsets = points.offsetsLabel()->text();
                QTest::mouseClick(points.applyButton(), Qt::LeftButton);
                openAfterApply = points.isVisible();
            }));
        QCOMPARE(offsets, QStringLiteral("Subtitle 1 moves by +00:00:01,000, subtitle 4 by +00:00:02,600."));
        QVERIFY(!openAfterApply);
        QVERIFY(messages.shown().isEmpty());

        // 1 to 3: t -> 2000 + (t - 1000) * 6400 / 5000; 3 to 4: t -> 8400 + (t - 6000) * 3200 / 3000,
        // to the nearest millisecond (9466.7 and 12666.7).
        const std::vector<std::pair<long long, long long>> synced{
            {2'000, 3'280}, {4'560, 5'840}, {8'400, 9'467}, {11'600, 12'667}};
        QCOMPARE(times(*window), synced);
        QCOMPARE(window->undoStack().count(), 1);
        QCOMPARE(window->undoStack().undoText(), QStringLiteral("Point sync (1, 3, 4)"));
        window->undoStack().undo();
        QCOMPARE(times(*window), original);
        window->undoStack().redo();
        QCOMPARE(times(*window), synced);
    }
};

VORKA_TEST_CLASS(PointSyncWindowTest, "point_sync_window_tests")
#include "pointsyncwindowtest.moc"
