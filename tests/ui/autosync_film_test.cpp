// Sync to audio on a spoken film made at test time: the lines land on the voices, Undo brings
// them back. Needs espeak-ng and ffmpeg, as the batch tool's spoken-film test does.
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "autosyncsupport.h"
#include "core/timecode.h"

using vorka::AutoSyncDialog;
using vorka::Column;
using namespace autosync;

// The cache folder lives as long as the test object, so any speech the sync caches is thrown away
// when the run ends.
class AutoSyncFilmTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_cache;

private slots:
    void initTestCase()
    {
        QVERIFY(m_cache.isValid());
        // This is set before any window is made, so every sync in this class caches under the
        // temporary folder rather than the user's own cache.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    }

    // A generated film whose speech is known to the millisecond, its subtitles moved by two breaks.
    void aSpokenFilmWithBreaksIsSyncedAndUndoneAsOneStep()
    {
        const QString films = QStringLiteral(VORKA_SPEECH_FILMS "/window");
        QProcess generator;
        // The length, noise level and seed are passed explicitly, so each run asks the generator
        // for the same 45-second film.
        generator.start(QStringLiteral(VORKA_SPEECH_FILM_GENERATOR),
                        {films, QStringLiteral("--seconds"), QStringLiteral("45"), QStringLiteral("--noise"), QStringLiteral("0.05"),
                         QStringLiteral("--seed"), QStringLiteral("21")});
        // Up to two minutes are allowed for the generator. If it exits with an error, its standard
        // error becomes the failure text.
        QVERIFY2(generator.waitForFinished(120000), "the film generator did not finish");
        QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());
        QFile original(films + QStringLiteral("/breaks.srt"));
        QFile truthFile(films + QStringLiteral("/truth.tsv"));
        QVERIFY(original.open(QIODevice::ReadOnly) && truthFile.open(QIODevice::ReadOnly));
        std::vector<long long> voiceStarts;
        // Only lines with exactly three tab-separated fields count, and the second field is read
        // as a voice start in milliseconds. A line with a different field count is skipped, such
        // as the empty piece after the final newline.
        for (const QByteArray &line : truthFile.readAll().split('\n')) {
            if (const QList<QByteArray> fields = line.split('\t'); fields.size() == 3)
                voiceStarts.push_back(fields[1].toLongLong());
        }

        WindowFixture f;
        f.window->files().OpenFromCommandLine(f.write(QStringLiteral("film.srt"), original.readAll()));
        // The fixture counts one row more than there are subtitles, since the subtitles sit in
        // rows 1 to rows() - 1. So each subtitle must have exactly one voice start.
        QCOMPARE(static_cast<std::size_t>(f.rows() - 1), voiceStarts.size());
        const QStringList before = startsOf(f);
        // The answer is queued for the file dialog that Sync to audio opens next.
        f.dialog.answer(films + QStringLiteral("/film.mp4"));
        syncAction(f, "actionSyncToAudio")->trigger();
        // The wait is 60 s because a real film is decoded here. If the run ends with a message
        // instead of a dialog, the result is nullptr and that message is reported.
        AutoSyncDialog *dialog = waitForResult(f, 60000);
        QVERIFY2(dialog, qPrintable(f.messages.shown().isEmpty() ? QString() : f.messages.shown().last().text));
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("noMatchLabel"))->isHidden());
        // Two breaks cut the list into three parts, so three segments are expected.
        QCOMPARE(dialog->findChild<QTableWidget *>(QStringLiteral("segmentTable"))->rowCount(), 3);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("applyButton")), Qt::LeftButton);
        QTRY_VERIFY(!f.window->findChild<AutoSyncDialog *>());

        int near = 0;
        for (std::size_t k = 0; k < voiceStarts.size(); ++k) {
            // Row k + 1 holds the subtitle spoken by voice k.
            const auto start = vorka::parseTimeCode(f.cell(static_cast<int>(k + 1), Column::Start).toStdString());
            QVERIFY(start);
            near += std::abs(start->count() - voiceStarts[k]) <= 100 ? 1 : 0;
        }
        // At least 90% must land within 100 ms, checked in integers: for 40 voices, near * 10 must
        // reach 360, so 36 subtitles.
        QVERIFY2(near * 10 >= static_cast<int>(voiceStarts.size()) * 9,
                 qPrintable(QStringLiteral("%1 of %2 subtitles within 100 ms of the voice").arg(near).arg(voiceStarts.size())));
        // The whole sync is a single undo entry, so one undo must bring back every start taken
        // before the sync.
        QCOMPARE(f.window->undoStack().count(), 1);
        QCOMPARE(f.window->undoStack().undoText(), QStringLiteral("Sync to audio"));
        f.window->undoStack().undo();
        QCOMPARE(startsOf(f), before);
    }
};

VORKA_TEST_CLASS(AutoSyncFilmTest, "autosync_film_test")
#include "autosync_film_test.moc"
