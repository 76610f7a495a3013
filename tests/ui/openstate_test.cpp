// What opening and saving leave behind: the focus, the preview, the dialog's folder, the path
// field and the status line.
#include <QDir>

#include "tests/support/testclasses.h"
#include "ui/statusline.h"
#include "windowfixture.h"

using vorka::Milliseconds;
using SaveChoice = vorka::MessageBoxes::SaveChoice;

namespace {

enum class OpenedBy { CommandLine, OpenDialog, OpenAfterDiscard, RecentFile };

} // namespace

Q_DECLARE_METATYPE(OpenedBy)

class OpenStateTest : public QObject {
    Q_OBJECT

private slots:
    // The Cancel answer is queued before Ctrl+O, so the dialog is shown and returns nothing, and
    // the file opened with its video stays loaded.
    void aCancelledOpenLeavesThePreviewRunning()
    {
        WindowFixture f;
        const QString path = f.openActive(4, true);
        f.dialog.answerCancel();
        f.press(Qt::CTRL | Qt::Key_O);
        // Exactly one dialog use proves Ctrl+O reached the Open command and that nothing reopened
        // it.
        QCOMPARE(f.dialog.uses().size(), 1);
        QCOMPARE(f.window->files().subtitleFile(), path);

        // The labels follow the video again, as a frame step or a seek moves it.
        f.player.setPosition(Milliseconds::clamped(4'120));
        // The label updates after the position change rather than inside setPosition, so QTRY
        // polls for up to 2000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(f.text("Label15"), QStringLiteral("00:00:04,120"), 2000);
        QVERIFY(f.enabled("Command14"));
        QCOMPARE(QApplication::focusWidget(), f.window->table());
    }

    // Another file without a video: the black picture shows no time of the one before.
    void aFileWithoutAVideoLeavesNoTimeOnThePicture()
    {
        WindowFixture f;
        f.openActive(4, true);
        f.player.setPosition(Milliseconds::clamped(1'500));
        QTRY_COMPARE_WITH_TIMEOUT(f.text("Label9"), QStringLiteral("00:00:01,500"), 2000);
        // No other.mp4 is written in this test, so the second file opens with no video beside it.
        f.dialog.answer(f.write(QStringLiteral("other.srt"), generatedSrt(5)));
        f.press(Qt::CTRL | Qt::Key_O);
        QCOMPARE(f.window->model().document().subtitleCount(), 5);
        QCOMPARE(f.player.fileName(), QString());
        // Label9 goes blank rather than keeping 00:00:01,500, while Label15 falls back to zero.
        QCOMPARE(f.text("Label9"), QString());
        QCOMPARE(f.text("Label15"), QStringLiteral("00:00:00,000"));
    }

    void afterAnyOpenTheTableHasTheFocus_data()
    {
        QTest::addColumn<OpenedBy>("by");
        QTest::newRow("command line") << OpenedBy::CommandLine;
        QTest::newRow("Open dialog") << OpenedBy::OpenDialog;
        QTest::newRow("Open after Discard") << OpenedBy::OpenAfterDiscard;
        QTest::newRow("recent file") << OpenedBy::RecentFile;
    }

    // Space then plays: it does not press the button that opened the file.
    void afterAnyOpenTheTableHasTheFocus()
    {
        QFETCH(OpenedBy, by);
        WindowFixture f;
        // A video of the same name is written beside other.srt, so the new file opens with one and
        // Space in the table has something to play.
        f.write(QStringLiteral("other.mp4"), "x");
        const QString other = f.write(QStringLiteral("other.srt"), generatedSrt(5));
        f.openActive(4, true);
        // The focus is put on a button before opening so that the test can show the open moves it
        // to the table.
        f.child("Command14")->setFocus(); // as after a click on "Open .srt"
        switch (by) {
        case OpenedBy::CommandLine:
            f.window->files().OpenFromCommandLine(other);
            break;
        case OpenedBy::OpenAfterDiscard:
            // Editing a cell leaves unsaved changes, so Ctrl+O first asks about them; Discard is
            // queued, and the case then runs the Open dialog path.
            f.setCell(1, vorka::Column::Text, QStringLiteral("Changed"));
            f.messages.answerSaveChanges(SaveChoice::Discard);
            [[fallthrough]];
        case OpenedBy::OpenDialog:
            f.dialog.answer(other);
            f.press(Qt::CTRL | Qt::Key_O);
            break;
        case OpenedBy::RecentFile:
            f.window->files().openFile(other);
            break;
        }
        QCOMPARE(f.window->model().document().subtitleCount(), 5);
        QCOMPARE(QApplication::focusWidget(), f.window->table());
        // Row numbers here start at 1, so row 1 is the first subtitle of the newly opened file.
        QCOMPARE(f.window->table()->currentRow(), 1);
        // If Space pressed the still-focused Open button, the dialog would be used again and this
        // count would rise.
        const auto dialogs = f.dialog.uses().size();
        f.press(Qt::Key_Space);
        QCOMPARE(f.player.playState(), vorka::MediaPlayer::PlayState::Playing);
        QCOMPARE(f.dialog.uses().size(), dialogs);
    }

    void saveAsStartsAtTheOpenFileAndThePathFieldFollows()
    {
        WindowFixture f;
        const QString path = f.openActive(4);
        // A dialog that went elsewhere before: a join from another folder.
        QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("elsewhere")));
        f.dialog.answer(f.write(QStringLiteral("elsewhere/more.srt"), generatedSrt(2)));
        f.click("Command11");
        // The join adds the 2 subtitles of more.srt to the 4 already open: 4 + 2 = 6.
        QCOMPARE(f.window->model().document().subtitleCount(), 6);

        const QString renamed = f.path(QStringLiteral("renamed.srt"));
        f.dialog.answer(renamed);
        f.press(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
        const auto &use = f.dialog.uses().constLast();
        // Save As starts in the open file's folder with the open file's full path as the proposed
        // name, not in the folder of the join.
        QCOMPARE(use.initDir, f.folder.path());
        QCOMPARE(use.startName, path);
        // The path field shows the new name as soon as Save As succeeds.
        QCOMPARE(f.text("Text1"), renamed);
        QVERIFY(QFile::exists(renamed));
    }

    void theStatusLineClearsOnOpen()
    {
        WindowFixture f;
        f.openActive(4);
        f.press(Qt::CTRL | Qt::Key_S);
        QCOMPARE(f.window->statusLine().lastMessage(), QStringLiteral("Saved film.srt"));
        f.window->files().openFile(f.write(QStringLiteral("other.srt"), generatedSrt(5)));
        // Opening another file empties the status line, so the earlier "Saved film.srt" does not
        // describe the new file.
        QCOMPARE(f.window->statusLine().lastMessage(), QString());
    }
};

VORKA_TEST_CLASS(OpenStateTest, "openstate_test")
#include "openstate_test.moc"
