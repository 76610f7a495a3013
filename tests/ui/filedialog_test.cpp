// The shared file dialog's rules, through its stand-in: what persists, cancelling, the save name.
#include <QDir>
#include <QStandardPaths>
#include <QTest>

#include "tests/support/testclasses.h"
#include "tests/doubles/fakefiledialog.h"
#include "platform/qtfiledialog.h"

using vorka::FakeFileDialog;
using vorka::FileDialog;

// Drives FakeFileDialog with queued answers and reads back what it recorded for each showing.
class FileDialogTest : public QObject {
    Q_OBJECT

private slots:
    void settingsPersistAndEachDialogStartsWithTheLastName()
    {
        FakeFileDialog dialog;
        dialog.setDialogTitle(QStringLiteral("Select .srt file"));
        dialog.setInitDir(QStringLiteral("My Documents"));
        dialog.setCancelError(true);
        // The queued answer is what the next showing returns, so showOpen succeeds and fileName
        // gives the chosen path.
        dialog.answer(QStringLiteral("/tmp/a.srt"));
        QVERIFY(dialog.showOpen());
        QCOMPARE(dialog.fileName(), QStringLiteral("/tmp/a.srt"));

        dialog.setDialogTitle(QStringLiteral("Other"));
        // With CancelError on, a cancelled showing returns false.
        dialog.answerCancel();
        QVERIFY(!dialog.showSave());
        // uses() records each showing; the second one keeps the first's folder, starts from the
        // last chosen name and takes the new title.
        QCOMPARE(dialog.uses().at(1).initDir, QStringLiteral("My Documents"));
        QCOMPARE(dialog.uses().at(1).startName, QStringLiteral("/tmp/a.srt"));
        QCOMPARE(dialog.uses().at(1).title, QStringLiteral("Other"));

        // Without CancelError a cancel is no failure.
        dialog.setCancelError(false);
        dialog.answerCancel();
        QVERIFY(dialog.showOpen());
        QCOMPARE(dialog.fileName(), QStringLiteral("/tmp/a.srt"));
    }

    void theSaveNameRuleRunsBeforeTheOverwriteQuestion()
    {
        QTemporaryDir folder;
        QFile existing(folder.filePath(QStringLiteral("film.srt")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();

        FakeFileDialog dialog;
        dialog.setFlags(FileDialog::OverwritePrompt);
        // The rule turns "film" into "film.srt", which exists, so the overwrite question is asked
        // about the completed name.
        dialog.setSaveNameRule([](const QString &name) { return name + QStringLiteral(".srt"); });
        // "No" returns to the dialog; the second answer is a new name.
        dialog.answer(folder.filePath(QStringLiteral("film")));
        // Answering No shows the dialog again; the second answer becomes "new.srt", which does not
        // exist, so it is taken without a question after two showings.
        dialog.answerOverwrite(false);
        dialog.answer(folder.filePath(QStringLiteral("new")));
        QVERIFY(dialog.showSave());
        QCOMPARE(dialog.overwriteQuestions(), QStringList{folder.filePath(QStringLiteral("film.srt"))});
        QCOMPARE(dialog.fileName(), folder.filePath(QStringLiteral("new.srt")));
        QCOMPARE(dialog.uses().size(), 2);

        // Without the flag nothing is asked.
        dialog.setFlags(0);
        dialog.answer(folder.filePath(QStringLiteral("film")));
        QVERIFY(dialog.showSave());
        QCOMPARE(dialog.overwriteQuestions().size(), 1);
    }

    void myDocumentsIsTheUsersDocumentsFolder()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // "My Documents" maps to the platform's documents folder or, where there is none, the home
        // folder; any other path is returned unchanged.
        const QString resolved = FileDialog::resolveFolder(QStringLiteral("My Documents"));
        QVERIFY(resolved == documents || resolved == QDir::homePath());
        QCOMPARE(FileDialog::resolveFolder(QStringLiteral("/srv/subs")), QStringLiteral("/srv/subs"));
    }

    void filtersMatchInAnyLetterCase()
    {
        // qtNameFilter turns "description|pattern" into Qt's "description (patterns)" form and
        // appends the pattern in the other letter case after the given one.
        QCOMPARE(vorka::QtFileDialog::qtNameFilter(QStringLiteral("SRT Files|*.SRT")),
                 QStringLiteral("SRT Files (*.SRT *.srt)"));
        QCOMPARE(vorka::QtFileDialog::qtNameFilter(QStringLiteral("List Files|*.srt")),
                 QStringLiteral("List Files (*.srt *.SRT)"));
    }
};

VORKA_TEST_CLASS(FileDialogTest, "filedialog_test")
#include "filedialog_test.moc"
