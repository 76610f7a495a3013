// The Video menu's keys on a window with the libmpv player and a generated video (25 frames a
// second): each key moves the real video or sets a subtitle's time from it, as one undo step,
// and the status bar says what happened. A frame step moves by exactly one frame's time.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

#include "tests/support/testclasses.h"
#include "platform/mpvplayer.h"
#include "tests/doubles/fakefiledialog.h"
#include "tests/doubles/fakemessageboxes.h"
#include "tests/support/testsettings.h"
#include "ui/filecommands.h"
#include "ui/mainwindow.h"
#include "ui/rangecontroller.h"
#include "ui/rangeslider.h"
#include "ui/statusline.h"
#include "ui/subtitlemodel.h"

using vorka::Column;
using vorka::Milliseconds;
using vorka::MpvPlayer;
using PlayState = vorka::MediaPlayer::PlayState;

namespace {

constexpr long long kFrameMs = 40;

// Every time on a frame's start, so that the frame the player lands on starts there exactly.
const QByteArray kSubtitles = "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
                              "2\r\n00:00:03,000 --> 00:00:04,000\r\ntwo\r\n\r\n"
                              "3\r\n00:00:05,000 --> 00:00:06,000\r\nthree\r\n\r\n"
                              "4\r\n00:00:07,000 --> 00:00:08,000\r\nfour\r\n\r\n";

struct KeysWindow {
    TestSettings settings;
    MpvPlayer player{MpvPlayer::Output::Headless};
    vorka::FakeFileDialog dialog;
    vorka::FakeMessageBoxes messages;
    QTemporaryDir folder;
    std::unique_ptr<vorka::MainWindow> window;

    KeysWindow()
    {
        QFile srt(folder.filePath(QStringLiteral("film.srt")));
        if (!srt.open(QIODevice::WriteOnly) || srt.write(kSubtitles) != kSubtitles.size())
            qFatal("cannot write film.srt");
        srt.close();
        QFile::link(QStringLiteral(VORKA_TEST_VIDEOS "/test.mp4"), folder.filePath(QStringLiteral("film.mp4")));
        window = std::make_unique<vorka::MainWindow>(player, dialog, messages);
        window->show();
        window->files().OpenFromCommandLine(srt.fileName());
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qFatal("the window did not become active");
        window->slider()->setFocus();
    }

    // Keys go where the user's would: to the control with the focus.
    void press(QKeyCombination keys)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    }
    // The position once the seek the last key asked for has landed on its frame.
    long long landed()
    {
        if (!QTest::qWaitFor([this] { return !player.isSeeking(); }, 10000))
            qFatal("a seek did not land");
        return player.position().count();
    }
    QString cell(int row, Column column) const
    {
        const vorka::SubtitleModel &model = window->model();
        return model.data(model.indexOf(row, column), Qt::EditRole).toString();
    }
    QString status() const { return window->statusLine().lastMessage(); }
    QString lastStep() const
    {
        const QUndoStack &stack = window->undoStack();
        return stack.text(stack.index() - 1);
    }
    void highlight(int row) { window->range().highlightRow(row); }
};

} // namespace

class VideoKeysTest : public QObject {
    Q_OBJECT

private slots:
    void keysMoveTheVideoByFramesAndSteps()
    {
        KeysWindow w;
        QCOMPARE(w.landed(), 1000LL); // the first subtitle's start, where opening put it
        w.highlight(2);
        w.press(Qt::CTRL | Qt::Key_4);
        QCOMPARE(w.landed(), 4000LL);
        w.press(Qt::CTRL | Qt::Key_3);
        QCOMPARE(w.landed(), 3000LL);

        w.press(Qt::ALT | Qt::Key_Right);
        QCOMPARE(w.landed(), 3000 + kFrameMs);
        QCOMPARE(w.status(), QStringLiteral("Frame 76 at 00:00:03,040"));
        w.press(Qt::ALT | Qt::Key_Right);
        QCOMPARE(w.landed(), 3000 + 2 * kFrameMs);
        w.press(Qt::ALT | Qt::Key_Left);
        QCOMPARE(w.landed(), 3000 + kFrameMs);
        QCOMPARE(w.status(), QStringLiteral("Frame 76 at 00:00:03,040"));

        // Half a second is 12.5 frames: 13 either way.
        w.press(Qt::SHIFT | Qt::Key_Right);
        QCOMPARE(w.landed(), 3040 + 13 * kFrameMs);
        w.press(Qt::SHIFT | Qt::Key_Left);
        w.press(Qt::SHIFT | Qt::Key_Left);
        QCOMPARE(w.landed(), 3040 - 13 * kFrameMs);
        QCOMPARE(w.player.playState(), PlayState::Stopped);
        QCOMPARE(w.window->undoStack().count(), 0);
    }

    // Ten half-second steps on and ten back return to the frame they started from.
    void halfSecondStepsComeBackToTheSameFrame()
    {
        KeysWindow w;
        QCOMPARE(w.landed(), 1000LL);
        for (int k = 0; k < 10; ++k) {
            w.press(Qt::SHIFT | Qt::Key_Right);
            w.landed();
        }
        QCOMPARE(w.landed(), 1000 + 10 * 13 * kFrameMs);
        for (int k = 0; k < 10; ++k) {
            w.press(Qt::SHIFT | Qt::Key_Left);
            w.landed();
        }
        QCOMPARE(w.landed(), 1000LL);
    }

    void aFrameStepPausesPlayback()
    {
        KeysWindow w;
        w.landed();
        w.press(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(w.player.position() > Milliseconds{1500}, 5000);
        w.press(Qt::ALT | Qt::Key_Right);
        QCOMPARE(w.player.playState(), PlayState::Paused);
        const long long at = w.landed();
        QCOMPARE(at % kFrameMs, 0LL);
        QCOMPARE(w.status(), QStringLiteral("Frame %1 at %2")
                                 .arg(at / kFrameMs)
                                 .arg(QString::fromStdString(vorka::formatTimeCode(Milliseconds::clamped(at)))));
        // Standing still from here on.
        QVERIFY(!QTest::qWaitFor([&w, at] { return w.player.position().count() != at; }, 500));
    }

    void timesAreSetFromTheVideoOneUndoStepEach()
    {
        KeysWindow w;
        w.landed();
        w.highlight(2);
        w.press(Qt::CTRL | Qt::Key_3);
        w.press(Qt::ALT | Qt::Key_Left);
        w.press(Qt::ALT | Qt::Key_Left);
        QCOMPARE(w.landed(), 3000 - 2 * kFrameMs);
        w.press(Qt::CTRL | Qt::Key_1);
        QCOMPARE(w.cell(2, Column::Start), QStringLiteral("00:00:02,920"));
        QCOMPARE(w.window->undoStack().count(), 1);
        QCOMPARE(w.status(), w.lastStep());

        w.press(Qt::CTRL | Qt::Key_4);
        w.press(Qt::SHIFT | Qt::Key_Right);
        QCOMPARE(w.landed(), 4520LL); // 13 frames on
        w.press(Qt::CTRL | Qt::Key_2);
        QCOMPARE(w.cell(2, Column::End), QStringLiteral("00:00:04,520"));
        QCOMPARE(w.window->undoStack().count(), 2);

        // Timing line after line: the start is set and the next line comes up.
        w.highlight(3);
        w.press(Qt::CTRL | Qt::Key_3);
        w.press(Qt::ALT | Qt::Key_Right);
        QCOMPARE(w.landed(), 5000 + kFrameMs);
        w.press(Qt::CTRL | Qt::Key_Return);
        QCOMPARE(w.cell(3, Column::Start), QStringLiteral("00:00:05,040"));
        QCOMPARE(w.window->range().highlightedRow(), 4);
        QCOMPARE(w.window->undoStack().count(), 3);

        // An end before the start is refused with a message and changes nothing.
        w.landed();
        w.press(Qt::CTRL | Qt::Key_2);
        QCOMPARE(w.cell(4, Column::End), QStringLiteral("00:00:08,000"));
        QCOMPARE(w.window->undoStack().count(), 3);
        QCOMPARE(w.messages.shown().size(), 1);

        w.window->undoStack().undo();
        QCOMPARE(w.cell(3, Column::Start), QStringLiteral("00:00:05,000"));
        QVERIFY(w.status().startsWith(QStringLiteral("Undone: ")));
    }

    void spacePlaysAndPauses()
    {
        KeysWindow w;
        w.landed();
        w.press(Qt::Key_Space);
        QCOMPARE(w.player.playState(), PlayState::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(w.player.position() > Milliseconds{1200}, 5000);
        w.press(Qt::Key_Space);
        QCOMPARE(w.player.playState(), PlayState::Paused);
        const Milliseconds paused = w.player.position();
        QVERIFY(!QTest::qWaitFor([&w, paused] { return w.player.position().count() > paused.count() + kFrameMs; }, 500));
    }

    void ctrlPPlaysTheSubtitleAndPausesAtItsEnd()
    {
        KeysWindow w;
        w.landed();
        w.highlight(2);
        w.press(Qt::CTRL | Qt::Key_P);
        QCOMPARE(w.player.playState(), PlayState::Playing);
        QTRY_COMPARE_WITH_TIMEOUT(w.player.playState(), PlayState::Paused, 5000);
        // Paused on the end's frame or the one after: the position is followed frame by frame.
        const long long end = w.player.position().count();
        QVERIFY2(end >= 4000 && end <= 4000 + 2 * kFrameMs, qPrintable(QString::number(end)));
        QCOMPARE(w.window->undoStack().count(), 0);
    }

    // The File, Edit and Sync keys on the same window: the player must not take them.
    void theEditFileAndSyncKeysWorkBesideThePlayer()
    {
        KeysWindow w;
        w.landed();
        w.highlight(2);
        w.press(Qt::CTRL | Qt::Key_3);
        w.press(Qt::ALT | Qt::Key_Right);
        QCOMPARE(w.landed(), 3000 + kFrameMs);
        w.press(Qt::CTRL | Qt::Key_1);
        QCOMPARE(w.cell(2, Column::Start), QStringLiteral("00:00:03,040"));
        w.press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(w.cell(2, Column::Start), QStringLiteral("00:00:03,000"));
        w.press(Qt::CTRL | Qt::Key_Y);
        QCOMPARE(w.cell(2, Column::Start), QStringLiteral("00:00:03,040"));

        // Ctrl+M marks where subtitle 2 should start: where the video stands.
        w.press(Qt::CTRL | Qt::Key_M);
        const auto *points = w.window->findChild<QLabel *>(QStringLiteral("statusPoints"));
        QVERIFY(points && points->text().contains(QStringLiteral("2 \u2192 00:00:03,040")));

        // The whole list, 1.5 s later, by the offset keys; then saved without a dialog.
        w.press(Qt::CTRL | Qt::Key_A);
        w.press(Qt::CTRL | Qt::Key_T);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        w.press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("500"));
        w.press(Qt::CTRL | Qt::SHIFT | Qt::Key_Right);
        QCOMPARE(w.cell(1, Column::Start), QStringLiteral("00:00:02,500"));
        QCOMPARE(w.cell(4, Column::End), QStringLiteral("00:00:09,500"));
        QCOMPARE(w.status(), QStringLiteral("Shifted 4 subtitles by +00:00:01,500"));
        w.press(Qt::CTRL | Qt::Key_S);
        QCOMPARE(w.status(), QStringLiteral("Saved film.srt"));
        QFile saved(w.folder.filePath(QStringLiteral("film.srt")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("1\r\n00:00:02,500 --> 00:00:03,500\r\n"));
        QVERIFY(w.messages.shown().isEmpty());
        QVERIFY(!w.player.fileName().isEmpty());
    }
};

VORKA_TEST_CLASS(VideoKeysTest, "player_keys_tests")
#include "videokeystest.moc"
