// The open file changed by another program while the window has it: the file watcher and the
// window coming to the front offer the reload, which is one undo step back to the text here.
#include <QDir>
#include <QFile>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "windowfixture.h"

using vorka::Column;
using ChangedChoice = vorka::MessageBoxes::ChangedChoice;

// Each test opens a file, changes it on disk with f.write and then waits with QTRY_COMPARE for the
// boxes recorded by f.messages. Their answers are queued before the change is made.
class DiskChangeTest : public QObject {
    Q_OBJECT

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened gives an empty array, so a contains check on it is false
        // instead of failing the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What another program writes: subtitle 1 changed and a fourth one.
    static QByteArray theirs()
    {
        // Subtitle 1 becomes "Theirs" and a fourth subtitle is added at 12 to 14 s, so a reload
        // changes one text and adds one row.
        return generatedSrt(3).replace("Subtitle 1", "Theirs") + "4\r\n00:00:12,000 --> 00:00:14,000\r\nAdded\r\n\r\n";
    }

    static QStringList kinds(const WindowFixture &f)
    {
        QStringList all;
        for (const auto &shown : f.messages.shown())
            all << shown.kind;
        return all;
    }

    static void activate(WindowFixture &f)
    {
        // The activation event is sent straight to the window and delivered at once, without
        // needing the platform to focus it.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(f.window.get(), &activation);
    }

private slots:
    void aChangeToAnUnchangedDocumentIsOfferedAndReloadedAsOneUndoStep()
    {
        WindowFixture f;
        const QString path = f.write(QStringLiteral("film.srt"), generatedSrt(3));
        QVERIFY(f.window->files().openFile(path));
        // The boxes shown while opening are cleared, so only what the change causes is counted.
        f.messages.clear();
        f.messages.answerQuestion(true);

        // No activation: the watcher alone sees the change.
        f.write(QStringLiteral("film.srt"), theirs());
        // The watcher reports the change later, so QTRY waits for the question.
        QTRY_COMPARE(kinds(f), QStringList{QStringLiteral("question")});
        QVERIFY(f.messages.shown().constFirst().text.startsWith(path + QStringLiteral(" was changed by another program.")));
        // f.rows() is one more than the number of subtitles, so this checks 4 subtitles.
        QCOMPARE(f.rows() - 1, 4);
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Theirs"));
        QVERIFY(!f.window->files().hasUnsavedChanges());

        // Undo of the reload brings back 3 rows and "Subtitle 1", and it marks the document as
        // changed.
        f.window->undoStack().undo();
        QCOMPARE(f.rows() - 1, 3);
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Subtitle 1"));
        QVERIFY(f.window->files().hasUnsavedChanges());
        // The file as reloaded is what a save writes over without asking.
        f.messages.clear();
        // The disk still holds the version that was reloaded, so the save writes without asking
        // and puts "Subtitle 1" back in the file.
        f.window->files().saveToCurrentFileCommand();
        QVERIFY(kinds(f).isEmpty());
        QVERIFY(readAll(path).contains("Subtitle 1") && !readAll(path).contains("Theirs"));
    }

    void aDeclinedReloadIsNotOfferedAgainForTheSameVersion()
    {
        WindowFixture f;
        const QString path = f.write(QStringLiteral("film.srt"), generatedSrt(3));
        QVERIFY(f.window->files().openFile(path));
        f.messages.clear();
        f.write(QStringLiteral("film.srt"), theirs());
        QTRY_COMPARE(kinds(f), QStringList{QStringLiteral("question")}); // No: the queue is empty
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Subtitle 1"));

        f.messages.clear();
        // Checking again with the same version on disk shows nothing.
        f.window->files().checkDisk();
        QVERIFY(kinds(f).isEmpty());
        // A further change is news again.
        f.write(QStringLiteral("film.srt"), generatedSrt(5));
        QTRY_COMPARE(kinds(f), QStringList{QStringLiteral("question")});
    }

    void changesOnBothSidesAreAskedAboutWhenTheWindowComesBack()
    {
        struct Case {
            const char *what;
            ChangedChoice choice;
            QString firstCell;
            bool oursOnDisk;
        };
        // Reload takes their text and leaves the disk alone; Overwrite keeps the edit and writes
        // it; Cancel keeps the edit here and their text on disk.
        const Case cases[] = {
            {"reload", ChangedChoice::Reload, QStringLiteral("Theirs"), false},
            {"overwrite", ChangedChoice::Overwrite, QStringLiteral("Edited"), true},
            {"cancel", ChangedChoice::Cancel, QStringLiteral("Edited"), false},
        };
        for (const Case &c : cases) {
            WindowFixture f;
            const QString path = f.write(QStringLiteral("film.srt"), generatedSrt(3));
            QVERIFY(f.window->files().openFile(path));
            // The edit made here means both sides have changed, which brings the changedOnDisk
            // choice instead of the plain question.
            QVERIFY(f.setCell(1, Column::Text, QStringLiteral("Edited")));
            f.messages.clear();
            f.messages.answerChangedOnDisk(c.choice);
            f.write(QStringLiteral("film.srt"), theirs());
            activate(f);
            QTRY_COMPARE(kinds(f), QStringList{QStringLiteral("changedOnDisk")});
            QCOMPARE(f.cell(1, Column::Text), c.firstCell);
            QVERIFY2(readAll(path).contains("Edited") == c.oursOnDisk, c.what);

            // Asked once: coming back again asks nothing more.
            f.messages.clear();
            f.window->files().checkDisk();
            QVERIFY2(kinds(f).isEmpty(), c.what);
            if (c.choice == ChangedChoice::Reload) {
                f.window->undoStack().undo();
                QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Edited"));
            }
            if (c.choice == ChangedChoice::Cancel) {
                // A save still asks before it writes over their text.
                f.window->files().saveToCurrentFileCommand();
                QCOMPARE(kinds(f), QStringList{QStringLiteral("changedOnDisk")});
                QCOMPARE(readAll(path), theirs());
            }
        }
    }

    void aFileNowInAnotherEncodingIsReloadedOnlyWhenAgreedAndWithoutUndo()
    {
        for (const bool agree : {false, true}) {
            WindowFixture f;
            // Czech in windows-1250, then the same in UTF-8.
            const QString path = f.write(QStringLiteral("film.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nP\xf8\xedtel\r\n\r\n");
            QVERIFY(f.window->files().openFile(path));
            // The file is first read as WINDOWS-1250.
            QCOMPARE(f.window->files().documentEncoding(), QStringLiteral("WINDOWS-1250"));
            QVERIFY(f.setCell(1, Column::Text, QStringLiteral("Edited")));
            f.messages.clear();
            f.messages.answerChangedOnDisk(ChangedChoice::Reload);
            f.messages.answerQuestion(agree);
            f.write(QStringLiteral("film.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nP\xc5\x99\xc3\xadtel\r\n\r\n");
            activate(f);
            // The reload is chosen first; a second question then warns that the change of encoding
            // cannot be undone.
            QTRY_COMPARE(kinds(f), (QStringList{QStringLiteral("changedOnDisk"), QStringLiteral("question")}));
            QVERIFY(f.messages.shown().at(1).text.contains(QStringLiteral("cannot be undone")));
            QCOMPARE(f.cell(1, Column::Text), agree ? QStringLiteral("P\u0159\u00edtel") : QStringLiteral("Edited"));
            QCOMPARE(f.window->files().documentEncoding(), agree ? QStringLiteral("UTF-8") : QStringLiteral("WINDOWS-1250"));
            // If the reload is agreed, it clears the undo history; if it is declined, the one edit
            // step remains.
            QCOMPARE(f.window->undoStack().count(), agree ? 0 : 1);
        }
    }

    void aFileThatCannotBeReadNowLeavesTheTextHere()
    {
        WindowFixture f;
        const QString path = f.write(QStringLiteral("film.srt"), generatedSrt(3));
        QVERIFY(f.window->files().openFile(path));
        f.messages.clear();
        f.messages.answerQuestion(true);
        // Replaced by a folder of its name.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        QTRY_COMPARE(kinds(f), (QStringList{QStringLiteral("question"), QStringLiteral("information")}));
        QCOMPARE(f.rows() - 1, 3);
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Subtitle 1"));
    }
};

VORKA_TEST_CLASS(DiskChangeTest, "diskchange_test")
#include "diskchange_test.moc"
