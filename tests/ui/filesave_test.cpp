// What the window's Save puts to the user before it could lose something: a file another program
// changed after it was opened, subtitles the reader left out, the copy an interrupted save left.
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <QFile>

#include "tests/support/testclasses.h"
#include "windowfixture.h"

using vorka::Column;
using ChangedChoice = vorka::MessageBoxes::ChangedChoice;

class FileSaveTest : public QObject {
    Q_OBJECT

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Rewrites path in place with bytes and gives it back the modification time it had, as a
    // quick edit within one tick of a coarse clock would leave it.
    static void rewriteKeepingTime(const QString &path, const QByteArray &bytes)
    {
        // The file's times are read before writing so the access and modification times can be put
        // back afterwards.
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
        QFile file(path);
        // ReadWrite does not truncate, so callers pass bytes of the file's own length; a shorter
        // text would leave the old tail in place.
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(bytes);
        file.close();
        // utimensat takes the access time first and then the modification time; with flags 0 it
        // follows a symbolic link at path.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
    }

    // Lists the kind of every message the fake message boxes recorded, in the order shown, so a
    // test can assert which boxes appeared and how many.
    static QStringList kinds(const WindowFixture &f)
    {
        QStringList all;
        for (const auto &shown : f.messages.shown())
            all << shown.kind;
        return all;
    }

private slots:
    void aFileChangedOnDiskIsAskedAboutBeforeItIsSavedOver()
    {
        // Replacing "Subtitle 1" with "Subtitle X" keeps the length, so once rewriteKeepingTime
        // puts the time back, only the contents tell the two apart.
        const QByteArray theirs = generatedSrt(3).replace("Subtitle 1", "Subtitle X"); // same size
        struct Case {
            const char *what;
            ChangedChoice choice;
            QByteArray onDiskAfter; // empty: our text
            QString firstCell;
        };
        // Each case opens a fresh window, edits subtitle 1, has another program rewrite the file,
        // answers the changed-on-disk box with one choice, and then checks the file on disk and
        // the first cell.
        const Case cases[] = {
            {"cancel keeps both", ChangedChoice::Cancel, theirs, QStringLiteral("Edited")},
            {"overwrite writes ours", ChangedChoice::Overwrite, {}, QStringLiteral("Edited")},
            {"reload drops ours", ChangedChoice::Reload, theirs, QStringLiteral("Subtitle X")},
            {"save as keeps theirs", ChangedChoice::SaveAs, theirs, QStringLiteral("Edited")},
        };
        for (const Case &c : cases) {
            WindowFixture f;
            const QString path = f.write(QStringLiteral("film.srt"), generatedSrt(3));
            QVERIFY(f.window->files().openFile(path));
            QVERIFY(f.setCell(1, Column::Text, QStringLiteral("Edited")));
            rewriteKeepingTime(path, theirs);
            f.messages.clear();
            // The answers are queued before the save. Only the SaveAs case takes the dialog path,
            // writing our text to mine.srt and leaving film.srt with theirs.
            f.messages.answerChangedOnDisk(c.choice);
            const QString elsewhere = f.path(QStringLiteral("mine.srt"));
            f.dialog.answer(elsewhere);

            f.window->files().saveToCurrentFileCommand();
            QCOMPARE(kinds(f), QStringList{QStringLiteral("changedOnDisk")});
            QVERIFY2(f.messages.shown().constFirst().text.startsWith(path + QStringLiteral(" was changed by another program")), c.what);
            const QByteArray onDisk = readAll(path);
            // An empty expected value means our edited text must be on disk and none of theirs.
            if (c.onDiskAfter.isEmpty())
                QVERIFY2(onDisk.contains("Edited") && !onDisk.contains("Subtitle X"), c.what);
            else
                QVERIFY2(onDisk == c.onDiskAfter, c.what);
            // Only Reload replaces the edited cell with "Subtitle X" from disk; every other choice
            // keeps "Edited".
            QCOMPARE(f.cell(1, Column::Text), c.firstCell);
            if (c.choice == ChangedChoice::SaveAs)
                QVERIFY2(readAll(elsewhere).contains("Edited"), c.what);

            // After a cancel the question stands; otherwise the window's file holds what it has.
            f.messages.clear();
            f.window->files().saveToCurrentFileCommand();
            // The second save must ask again only after Cancel; after Overwrite, Reload or SaveAs
            // it shows no box at all.
            QVERIFY2(kinds(f).isEmpty() == (c.choice != ChangedChoice::Cancel), c.what);
        }
    }

    void aChangeThatKeepsSizeAndTimeIsStillSeen()
    {
        WindowFixture f;
        const QString path = f.write(QStringLiteral("film.srt"), generatedSrt(3));
        QVERIFY(f.window->files().openFile(path));
        const QByteArray theirs = generatedSrt(3).replace("Subtitle 2", "Subtitle Y");
        // "Subtitle 2" to "Subtitle Y" keeps the size, and the time is put back, so neither
        // differs from what opening saw; the window must still report the change.
        rewriteKeepingTime(path, theirs);
        f.messages.clear();
        f.window->files().saveToCurrentFileCommand(); // Cancel: the queue is empty
        QCOMPARE(kinds(f), QStringList{QStringLiteral("changedOnDisk")});
        // With the box answered Cancel, theirs stays on disk byte for byte.
        QCOMPARE(readAll(path), theirs);
    }

    void aSaveOfAFileTheReaderLeftSomethingOutOfAsksFirst()
    {
        WindowFixture f;
        const QString path = f.write(QStringLiteral("film.srt"),
                                     "1\r\n00:00:01,000 --> 00:00:02,000\r\nFirst\r\n\r\n"
                                     "2\r\n00:00:0x,000 --> 00:00:04,000\r\nLost line one\r\nLost line two\r\n\r\n"
                                     "3\r\n00:00:05,000 --> 00:00:06,000\r\nThird\r\n\r\n");
        const QByteArray original = readAll(path);
        QVERIFY(f.window->files().openFile(path));
        f.messages.clear();

        // With nothing queued, the question takes No, so the save must leave the original bytes
        // untouched.
        f.window->files().saveToCurrentFileCommand(); // No: the queue is empty
        QCOMPARE(kinds(f), QStringList{QStringLiteral("question")});
        const QString question = f.messages.shown().constFirst().text;
        QVERIFY2(question.contains(QStringLiteral("Reading film.srt left out 1 subtitle (line 6). Saving writes the file without it.")), qPrintable(question));
        QCOMPARE(readAll(path), original);

        f.messages.clear();
        f.messages.answerQuestion(true);
        f.window->files().saveToCurrentFileCommand();
        QCOMPARE(kinds(f), QStringList{QStringLiteral("question")});
        // Answering yes writes the file without the dropped block.
        QVERIFY(!readAll(path).contains("Lost line"));
        f.messages.clear();
        f.window->files().saveToCurrentFileCommand();
        QVERIFY(kinds(f).isEmpty()); // agreed once; the file has nothing more to lose
    }

    void aCopyLeftByAnInterruptedSaveIsOfferedBackOnOpening()
    {
        // Runs once accepting the offer and once refusing it.
        for (const bool putBack : {true, false}) {
            WindowFixture f;
            const QString path = f.write(QStringLiteral("film.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nHalf new\r\n\r\n");
            // The backup is named after the file with ".vorka-backup" added; it holds two
            // subtitles while film.srt holds the half-written one.
            const QString backup = f.write(QStringLiteral("film.srt.vorka-backup"), generatedSrt(2));
            f.messages.clear();
            // The answer is queued before opening because the offer is made while the file opens.
            f.messages.answerQuestion(putBack);
            QVERIFY(f.window->files().openFile(path));
            QCOMPARE(kinds(f).value(0), QStringLiteral("question"));
            QVERIFY(f.messages.shown().constFirst().text.contains(QStringLiteral("A save of %1 was interrupted").arg(path)));
            QVERIFY(f.messages.shown().constFirst().text.contains(backup));
            // Accepting puts the backup's contents in place and deletes the backup; refusing opens
            // the half-written file and leaves the backup where it was.
            QCOMPARE(f.cell(1, Column::Text), putBack ? QStringLiteral("Subtitle 1") : QStringLiteral("Half new"));
            QCOMPARE(QFile::exists(backup), !putBack);
            QCOMPARE(readAll(path) == generatedSrt(2), putBack);
        }
    }

    void aCopyLeftByASaveThroughAnotherNameIsOfferedToo()
    {
        // film.srt and other.srt are one file; the killed save went through film.srt.
        WindowFixture f;
        const QString path = f.write(QStringLiteral("film.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nHalf new\r\n\r\n");
        const QString other = f.path(QStringLiteral("other.srt"));
        // A hard link makes other.srt a second name for the same file, while the backup is named
        // after film.srt only.
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0);
        const QString backup = f.write(QStringLiteral("film.srt.vorka-backup"), generatedSrt(2));
        f.messages.clear();
        f.messages.answerQuestion(true);
        // Opening through other.srt must still find the backup named after film.srt.
        QVERIFY(f.window->files().openFile(other));
        QCOMPARE(kinds(f).value(0), QStringLiteral("question"));
        const QString question = f.messages.shown().constFirst().text;
        QVERIFY2(question.startsWith(QStringLiteral("A save of %1 was interrupted (through its other name film.srt)").arg(other)),
                 qPrintable(question));
        QVERIFY(question.contains(backup));
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Subtitle 1"));
        QVERIFY(!QFile::exists(backup));
        // Reading through film.srt shows that the put-back contents reached the name the killed
        // save went through.
        QCOMPARE(readAll(path), generatedSrt(2));
    }
};

VORKA_TEST_CLASS(FileSaveTest, "filesave_test")
#include "filesave_test.moc"
