// Sync to audio and to another subtitle file from the Sync menu: the run in the background, its
// progress and Cancel, the result dialog, and Apply as one undo step.
#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QThread>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "autosyncsupport.h"
#include "ui/rangecontroller.h"
#include "ui/statusline.h"

using vorka::AutoSyncDialog;
using vorka::Column;
using vorka::Expected;
namespace audio = vorka::audio;

using namespace autosync;

namespace {

using ReadResult = Expected<audio::FilmSpeech, audio::AudioError>;

// Wraps an audio error of the given kind as a failed read. Speech readers built in the tests
// return it to end with Cancelled or NoAudioTrack.
ReadResult failure(audio::AudioErrorKind kind)
{
    return vorka::unexpected(audio::AudioError{kind, "stand-in failure"});
}

} // namespace

// Each slot builds its own WindowFixture. The helpers open film.srt and then check that a sync
// left the list, the undo stack and the dialogs untouched.
class AutoSyncTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_cache;

    // The document film.srt opened as from the command line; a (fake) video beside it when asked.
    static void open(WindowFixture &f, const std::vector<Span> &spans, bool withVideo = false)
    {
        // The video holds only text, so a real read of it fails. The broken-film case depends on
        // that, while the reference-file syncs never decode it.
        if (withVideo)
            f.write(QStringLiteral("film.mp4"), "not really a film");
        f.window->files().OpenFromCommandLine(f.write(QStringLiteral("film.srt"), srtOf(spans)));
        // Messages from opening the file are cleared, so the tests that count shown messages see
        // only those of the sync.
        f.messages.clear();
    }

    static QAction *action(WindowFixture &f, const char *name) { return syncAction(f, name); }

    static QString cellText(AutoSyncDialog *dialog, int row, int column)
    {
        // The cell must exist. From the tests, column 0 holds the Use box, column 1 the row range,
        // column 2 the offset and column 3 the rate.
        return dialog->findChild<QTableWidget *>(QStringLiteral("segmentTable"))->item(row, column)->text();
    }

    // Nothing moved, nothing on the undo stack, no result offered, the command free again.
    static void expectNothingChanged(WindowFixture &f, const QStringList &startsBefore)
    {
        // This waits for the run to end first, so the checks that follow see its final state and
        // not a run still under way.
        QTRY_VERIFY(!f.window->autoSync().isRunning());
        QCOMPARE(startsOf(f), startsBefore);
        QCOMPARE(f.window->undoStack().count(), 0);
        // QTRY is used because a closed dialog may still be a child of the window for a moment.
        QTRY_VERIFY(!f.window->findChild<AutoSyncDialog *>());
        QTRY_VERIFY(!f.window->findChild<QProgressDialog *>());
    }

private slots:
    void initTestCase()
    {
        // The speech cache goes where the test throws it away.
        QVERIFY(m_cache.isValid());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    }

    void theSyncItemsFollowWhatIsAlreadyInTheMenu()
    {
        WindowFixture f;
        QList<QAction *> items = f.window->syncMenu()->actions();
        // At least six items are needed: the five sync items plus the separator before them. With
        // 9 items, for example, first is 4 and the separator is at 3.
        QVERIFY(items.size() >= 6);
        // After the items already there and a separator: the two syncs, their options, and
        // clearing the cache.
        const qsizetype first = items.size() - 5;
        QVERIFY(items.at(first - 1)->isSeparator());
        QCOMPARE(items.at(first)->objectName(), QStringLiteral("actionSyncToAudio"));
        QCOMPARE(items.at(first + 1)->objectName(), QStringLiteral("actionSyncToSubtitleFile"));
        QCOMPARE(items.at(first + 1)->text(), QStringLiteral("Sync to another su&btitle file..."));
        QCOMPARE(items.at(first + 2)->objectName(), QStringLiteral("actionFindBreaks"));
        QCOMPARE(items.at(first + 3)->menu()->objectName(), QStringLiteral("menuBreakRange"));
        QCOMPARE(items.at(first + 4)->objectName(), QStringLiteral("actionClearCache"));
        // The window is up and its Sync menu ready, without the audio analysis (FFmpeg's
        // decoders, WebRTC): that is loaded by the first sync to a film. This runs first.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(!mapped.contains("vorka-analysis"));
        QVERIFY(!mapped.contains("webrtc"));
    }

    void clearCacheEmptiesTheCacheFolderAndSaysHowMuchWent()
    {
        WindowFixture f;
        QDir folder(m_cache.filePath(QStringLiteral("vorka-srt")));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        // Two files are written, and the status message must count both. The second trigger finds
        // the folder empty and says so instead.
        for (const char *name : {"0123456789abcdef.speech", "0123456789abcdef.peaks"}) {
            QFile entry(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write("findings");
        }
        action(f, "actionClearCache")->trigger();
        QVERIFY(folder.entryList(QDir::Files).isEmpty());
        QCOMPARE(f.window->statusLine().lastMessage(), QStringLiteral("2 file(s) removed from the cache"));
        action(f, "actionClearCache")->trigger();
        QCOMPARE(f.window->statusLine().lastMessage(), QStringLiteral("The cache was already empty"));
    }

    void ratesAndOffsetsAreShownAsTheUserKnowsThem_data()
    {
        QTest::addColumn<qint64>("numerator");
        QTest::addColumn<qint64>("denominator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same") << qint64(1) << qint64(1) << QStringLiteral("1");
        // The usual film-rate pairs are named by their rates, such as 25025/24000 shown as
        // 25/23.976. A pair with no usual name, such as 3/2, is shown as a decimal with six
        // places.
        QTest::newRow("PAL speed-up") << qint64(25025) << qint64(24000) << QStringLiteral("25/23.976");
        QTest::newRow("PAL slow-down") << qint64(24000) << qint64(25025) << QStringLiteral("23.976/25");
        QTest::newRow("24 to 25") << qint64(25) << qint64(24) << QStringLiteral("25/24");
        QTest::newRow("30 from 25") << qint64(30) << qint64(25) << QStringLiteral("30/25");
        QTest::newRow("no usual pair") << qint64(3) << qint64(2) << QStringLiteral("1.500000");
    }

    void ratesAndOffsetsAreShownAsTheUserKnowsThem()
    {
        QFETCH(qint64, numerator);
        QFETCH(qint64, denominator);
        QFETCH(QString, expected);
        QCOMPARE(AutoSyncDialog::rateText({numerator, denominator}), expected);
        QCOMPARE(AutoSyncDialog::offsetText(vorka::Milliseconds{-2500}), QStringLiteral("-00:00:02,500"));
        // The offset always carries a sign and takes the form hh:mm:ss,mmm. For example, 3,723,040
        // ms is 1 h, 2 min, 3 s and 40 ms, giving +01:02:03,040.
        QCOMPARE(AutoSyncDialog::offsetText(vorka::Milliseconds{3'723'040}), QStringLiteral("+01:02:03,040"));
    }

    // The reference stands in for speech: no film is decoded.
    void aReferenceFileGivesItsSegmentsAndApplyOfTheTickedOnesIsOneUndoStep()
    {
        WindowFixture f;
        const std::vector<Span> truth = dialogue(3, 120);
        // Rows 1 to 60 are moved 2.5 s late and rows 61 to 120 moved 4 s early. The dialog should
        // therefore offer -2.5 s and +4 s, each at rate 1.
        const std::vector<Span> late = moved(moved(truth, 1, 60, 2500), 61, 120, -4000);
        open(f, late, true);
        const QString reference = f.write(QStringLiteral("right.srt"), srtOf(truth));

        f.dialog.answer(reference);
        action(f, "actionSyncToSubtitleFile")->trigger();
        AutoSyncDialog *dialog = waitForResult(f);
        QVERIFY2(dialog, qPrintable(f.messages.shown().isEmpty() ? QString() : f.messages.shown().last().text));
        QCOMPARE(f.dialog.uses().last().title, QStringLiteral("Select the subtitle file to sync to"));
        // One segment is expected for each block that was moved differently.
        QCOMPARE(dialog->findChild<QTableWidget *>(QStringLiteral("segmentTable"))->rowCount(), 2);
        QCOMPARE(cellText(dialog, 0, 1), QStringLiteral("1\u201360"));
        QCOMPARE(cellText(dialog, 0, 2), QStringLiteral("-00:00:02,500"));
        QCOMPARE(cellText(dialog, 0, 3), QStringLiteral("1"));
        QCOMPARE(cellText(dialog, 1, 1), QStringLiteral("61\u2013120"));
        QCOMPARE(cellText(dialog, 1, 2), QStringLiteral("+00:00:04,000"));
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("noMatchLabel"))->isHidden());
        QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("applyAnywayButton"))->isHidden());
        QVERIFY(!dialog->findChild<QComboBox *>(QStringLiteral("trackBox"))); // a reference has no tracks
        const QString score = dialog->findChild<QLabel *>(QStringLiteral("scoreLabel"))->text();
        QVERIFY2(score.endsWith(QStringLiteral("% before, 100% after")), qPrintable(score));

        // A click on a segment shows its first subtitle in the video.
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("segmentTable"));
        // The click goes to the offset cell of the second segment. It must seek the player to row
        // 61's start as it now stands in the list, late[60], and highlight that row.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 2)).center());
        QCOMPARE(f.player.positionsSet().last(), late[60].start);
        QCOMPARE(f.window->range().highlightedRow(), 61);

        // Leave the second segment out: its subtitles keep their times.
        table->item(1, 0)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("applyButton")), Qt::LeftButton);
        QTRY_VERIFY(!f.window->findChild<AutoSyncDialog *>());
        const std::vector<Span> expected = moved(truth, 61, 120, -4000);
        QCOMPARE(startsOf(f), startsOf(expected));
        QCOMPARE(f.cell(60, Column::End), timeCode(truth[59].end));
        QCOMPARE(f.window->undoStack().count(), 1);
        QCOMPARE(f.window->undoStack().undoText(), QStringLiteral("Sync to subtitle file"));

        // Undo must restore the ends as well as the starts.
        f.window->undoStack().undo();
        QCOMPARE(startsOf(f), startsOf(late));
        QCOMPARE(f.cell(60, Column::End), timeCode(late[59].end));
    }

    // The second half of the list runs 45 s late: a break within reach is found, one out of
    // reach or with breaks turned off is not. By default the whole film is in reach.
    void theBreakOptionsDecideWhichBreaksAreLookedFor_data()
    {
        QTest::addColumn<bool>("findBreaks");
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("breakFound");
        // Range 0 means the whole film. A 60 s range reaches the 45 s break and a 30 s range does
        // not.
        QTest::newRow("whole film") << true << QStringLiteral("actionBreakRange0") << true;
        QTest::newRow("within 1 min") << true << QStringLiteral("actionBreakRange60") << true;
        QTest::newRow("within 30 s") << true << QStringLiteral("actionBreakRange30") << false;
        QTest::newRow("breaks off") << false << QStringLiteral("actionBreakRange0") << false;
    }

    void theBreakOptionsDecideWhichBreaksAreLookedFor()
    {
        QFETCH(bool, findBreaks);
        QFETCH(QString, range);
        QFETCH(bool, breakFound);
        WindowFixture f;
        const std::vector<Span> truth = dialogue(5, 120);
        // Only rows 61 to 120 run 45 s late. A found break therefore shows as two segments with
        // offsets -45 s and +0.
        open(f, moved(truth, 61, 120, 45'000));
        QAction *breaks = action(f, "actionFindBreaks");
        // These are the defaults: breaks are looked for and the range is the whole film.
        QVERIFY(breaks->isChecked());
        QVERIFY(action(f, "actionBreakRange0")->isChecked());
        // Triggering the checked action turns breaks off.
        if (!findBreaks)
            breaks->trigger();
        f.window->findChild<QAction *>(range)->trigger();

        f.dialog.answer(f.write(QStringLiteral("right.srt"), srtOf(truth)));
        action(f, "actionSyncToSubtitleFile")->trigger();
        AutoSyncDialog *dialog = waitForResult(f);
        QVERIFY(dialog);
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("segmentTable"));
        QStringList offsets;
        for (int row = 0; row < table->rowCount(); ++row)
            offsets << cellText(dialog, row, 2);
        // With no break found, one segment covers all rows, so neither the count of two nor both
        // offsets hold.
        QCOMPARE(offsets.size() == 2, breakFound);
        QCOMPARE(offsets.contains(QStringLiteral("-00:00:45,000")) && offsets.contains(QStringLiteral("+00:00:00,000")), breakFound);

        // The choices are remembered for the next window.
        dialog->close();
        // The second window reads the same settings file, so the choices made in the first must
        // show there.
        WindowFixture again(f.settings.path());
        QCOMPARE(again.child<QAction>("actionFindBreaks")->isChecked(), findBreaks);
        QVERIFY(again.window->findChild<QAction *>(range)->isChecked());
    }

    // A refused fit says why, its Use boxes stay empty and cannot be ticked, Apply stays off;
    // "Apply anyway" applies all of it, as one undo step.
    void aRefusedFitSaysWhyAndIsAppliedOnlyOnPurpose()
    {
        WindowFixture f;
        const std::vector<Span> mine = dialogue(5, 80);
        open(f, mine);
        // Another film's dialogue entirely.
        const QString unrelated = f.write(QStringLiteral("other.srt"), srtOf(dialogue(77, 80)));
        // The first pass rejects the refused fit, and the second applies it anyway.
        for (const bool anyway : {false, true}) {
            f.dialog.answer(unrelated);
            action(f, "actionSyncToSubtitleFile")->trigger();
            AutoSyncDialog *dialog = waitForResult(f);
            QVERIFY(dialog);
            auto *warning = dialog->findChild<QLabel *>(QStringLiteral("noMatchLabel"));
            QVERIFY(!warning->isHidden());
            QVERIFY(warning->text().startsWith(QStringLiteral("No reliable match found")));
            // With the reason it was refused.
            QVERIFY2(warning->text().contains(QStringLiteral("the fit hardly beats the film played backwards")), qPrintable(warning->text()));
            QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("applyButton"))->isEnabled());
            auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("segmentTable"));
            QVERIFY(table->rowCount() > 0);
            for (int row = 0; row < table->rowCount(); ++row) {
                QTableWidgetItem *use = table->item(row, 0);
                QCOMPARE(use->checkState(), Qt::Unchecked);
                // A Use box counts as locked if it is either not checkable or not enabled.
                QVERIFY(!(use->flags() & Qt::ItemIsUserCheckable) || !(use->flags() & Qt::ItemIsEnabled));
            }
            auto *applyAnyway = dialog->findChild<QPushButton *>(QStringLiteral("applyAnywayButton"));
            QVERIFY(applyAnyway && !applyAnyway->isHidden() && applyAnyway->isEnabled());
            if (!anyway) {
                dialog->reject();
                expectNothingChanged(f, startsOf(mine));
                continue;
            }
            QTest::mouseClick(applyAnyway, Qt::LeftButton);
            QTRY_VERIFY(!f.window->findChild<AutoSyncDialog *>());
            QCOMPARE(f.window->undoStack().count(), 1);
            QCOMPARE(f.window->undoStack().undoText(), QStringLiteral("Sync to subtitle file"));
            // Apply anyway must really move the subtitles, and a single undo must put them back.
            QVERIFY(startsOf(f) != startsOf(mine));
            f.window->undoStack().undo();
            QCOMPARE(startsOf(f), startsOf(mine));
        }
    }

    // A film whose first audio track has no dialogue: the second track's fit is the one shown,
    // named, with the first on offer; what could not be heard is said.
    void theTrackOfTheFitIsNamedAndTheOtherTracksAreOffered()
    {
        WindowFixture f;
        const std::vector<Span> truth = dialogue(19, 60);
        open(f, moved(truth, 1, 60, 2000));
        // The reader answers track 1 with the true dialogue and 3.5 s it could not decode, and any
        // other track with unrelated seed-91 dialogue. The dialog shows track 1 as Track 2 of 2,
        // named Dialogue.
        f.window->autoSync().setSpeechReader([truth](const std::string &, const audio::FilmSpeechOptions &options) -> ReadResult {
            audio::FilmSpeech speech;
            std::vector<vorka::sync::TimeSpan> voices;
            for (const Span &span : options.track == 1 ? truth : dialogue(91, 60))
                voices.push_back({vorka::Milliseconds::clamped(span.start), vorka::Milliseconds::clamped(span.end)});
            speech.activity = vorka::sync::activityFromSpans(voices);
            if (options.track == 1)
                speech.activity.unheard.push_back({vorka::Milliseconds{61'000}, vorka::Milliseconds{64'500}});
            audio::AudioTrackInfo music{1, "fra", "Music and effects", "ac3", 6};
            audio::AudioTrackInfo dialogue{2, "eng", "Dialogue", "aac", 2};
            speech.tracks = {music, dialogue};
            return speech;
        });
        f.dialog.answer(f.path(QStringLiteral("film.mkv")));
        action(f, "actionSyncToAudio")->trigger();
        AutoSyncDialog *dialog = waitForResult(f);
        QVERIFY2(dialog, qPrintable(f.messages.shown().isEmpty() ? QString() : f.messages.shown().last().text));
        auto *tracks = dialog->findChild<QComboBox *>(QStringLiteral("trackBox"));
        QVERIFY(tracks && tracks->isEnabled());
        QCOMPARE(tracks->count(), 2);
        // The second entry is selected because its fit is the trusted one.
        QCOMPARE(tracks->currentIndex(), 1);
        QCOMPARE(tracks->currentText(), QStringLiteral("Track 2 of 2 (eng, \u201cDialogue\u201d, aac 2 channels) \u2014 trusted"));
        QCOMPARE(tracks->itemText(0), QStringLiteral("Track 1 of 2 (fra, \u201cMusic and effects\u201d, ac3 6 channels) \u2014 refused"));
        auto *unheard = dialog->findChild<QLabel *>(QStringLiteral("unheardLabel"));
        QVERIFY2(!unheard->isHidden() && unheard->text().startsWith(QStringLiteral("3.5 s of the sound from 00:01:01,000 could not be decoded")),
                 qPrintable(unheard->text()));
        auto *apply = dialog->findChild<QPushButton *>(QStringLiteral("applyButton"));
        QVERIFY(apply->isEnabled());

        // The other track's fit, refused, and back.
        tracks->setCurrentIndex(0);
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("noMatchLabel"))->isHidden());
        QVERIFY(unheard->isHidden());
        QVERIFY(!apply->isEnabled());
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("applyAnywayButton"))->isHidden());
        tracks->setCurrentIndex(1);
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("noMatchLabel"))->isHidden());
        // The offset of -2 s undoes the 2 s the list was moved, so applying it gives back the true
        // starts.
        QCOMPARE(cellText(dialog, 0, 2), QStringLiteral("-00:00:02,000"));
        QTest::mouseClick(apply, Qt::LeftButton);
        QTRY_VERIFY(!f.window->findChild<AutoSyncDialog *>());
        QCOMPARE(startsOf(f), startsOf(truth));
    }

    // Every way the speech can be missing ends in a message and leaves the list alone.
    void sourcesWithoutUsableSpeechChangeNothing_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("message");
        // 0: the loaded video read for real; 1: a reference file; 2, 3: stand-in films.
        QTest::newRow("broken film") << 0 << QStringLiteral("film.mp4 cannot be used for the sync: ");
        QTest::newRow("missing reference") << 1 << QStringLiteral("missing.srt cannot be used for the sync: ");
        QTest::newRow("reference without subtitles") << 2 << QStringLiteral("empty.srt has no subtitles to sync to.");
        QTest::newRow("video without sound") << 3 << QStringLiteral("mute.mp4 has no sound to sync to.");
        QTest::newRow("film without speech") << 4 << QStringLiteral("No speech was found in ");
    }

    void sourcesWithoutUsableSpeechChangeNothing()
    {
        // Source 0 reads the real video beside the list. Source 1 picks a missing reference and 2
        // an empty one. Sources 3 and 4 replace the reader with one reporting no audio track and
        // one returning only silence.
        QFETCH(int, source);
        QFETCH(QString, message);
        WindowFixture f;
        const std::vector<Span> mine = dialogue(9, 40);
        open(f, mine, source == 0);
        if (source == 3)
            f.window->autoSync().setSpeechReader([](const std::string &, const audio::FilmSpeechOptions &) {
                return failure(audio::AudioErrorKind::NoAudioTrack);
            });
        if (source == 4)
            f.window->autoSync().setSpeechReader([](const std::string &, const audio::FilmSpeechOptions &) -> ReadResult {
                audio::FilmSpeech silence;
                // The activity has 6000 zero levels and no spoken spans, so it has length but no
                // speech.
                silence.activity.level.assign(6000, 0);
                return silence;
            });
        if (source == 1)
            f.dialog.answer(f.path(QStringLiteral("missing.srt")));
        if (source == 2)
            f.dialog.answer(f.write(QStringLiteral("empty.srt"), ""));
        if (source >= 3)
            f.dialog.answer(f.path(QStringLiteral("mute.mp4")));
        // Sources 1 and 2 go through the subtitle-file sync, and all others through Sync to audio.
        action(f, source == 1 || source == 2 ? "actionSyncToSubtitleFile" : "actionSyncToAudio")->trigger();

        // Exactly one message must be shown, and it must end by saying nothing was changed.
        QTRY_COMPARE(f.messages.shown().size(), 1);
        QVERIFY2(f.messages.shown().first().text.contains(message), qPrintable(f.messages.shown().first().text));
        QVERIFY(f.messages.shown().first().text.endsWith(QStringLiteral("Nothing was changed.")));
        expectNothingChanged(f, startsOf(mine));
        // The video beside the list is used directly, so the file dialog is never opened.
        if (source == 0)
            QVERIFY(f.dialog.uses().isEmpty()); // the loaded video was used without asking
    }

    // What the cache had to drop is said in the status bar; the sync goes on as usual.
    void aNoteFromTheCacheIsShownBesideTheResult()
    {
        WindowFixture f;
        const std::vector<Span> truth = dialogue(17, 60);
        open(f, moved(truth, 1, 60, 1500));
        const std::string note = "the cached speech of film.mkv was damaged; it was dropped and is computed again";
        f.window->autoSync().setSpeechReader([truth, note](const std::string &, const audio::FilmSpeechOptions &) -> ReadResult {
            std::vector<vorka::sync::TimeSpan> voices;
            for (const Span &span : truth) {
                vorka::sync::TimeSpan voice{};
                voice.start = decltype(voice.start){static_cast<int>(span.start)};
                voice.end = decltype(voice.end){static_cast<int>(span.end)};
                voices.push_back(voice);
            }
            // The note is passed as the only entry of the aggregate's third member. The status
            // line must show it word for word.
            return audio::FilmSpeech{vorka::sync::activityFromSpans(voices), false, {note}, {}};
        });
        f.dialog.answer(f.path(QStringLiteral("film.mkv")));
        action(f, "actionSyncToAudio")->trigger();
        QVERIFY(waitForResult(f));
        QCOMPARE(f.window->statusLine().lastMessage(), QString::fromStdString(note));
    }

    void cancellingTheRunLeavesTheListAsItWas()
    {
        WindowFixture f;
        const std::vector<Span> mine = dialogue(11, 40);
        open(f, mine);
        f.window->autoSync().setSpeechReader([](const std::string &, const audio::FilmSpeechOptions &options) {
            // The reader reports 30% progress, then waits until the cancel flag is set or 20 s
            // pass, and ends as Cancelled.
            options.progress(0.3);
            QDeadlineTimer deadline(20000);
            while (!options.cancel->load() && !deadline.hasExpired())
                QThread::msleep(2);
            return failure(audio::AudioErrorKind::Cancelled);
        });
        f.dialog.answer(f.path(QStringLiteral("long.mkv")));
        action(f, "actionSyncToAudio")->trigger();

        QProgressDialog *progress = f.window->findChild<QProgressDialog *>(QStringLiteral("syncProgress"));
        QVERIFY(progress);
        QTRY_VERIFY(progress->isVisible());
        // Reading fills the first 90% of the bar, so 0.3 of the reading shows as 27.
        QTRY_COMPARE(progress->value(), 27); // reading is 90% of the run
        // The window stays live, and a second sync cannot start beside the first.
        QVERIFY(f.window->autoSync().isRunning());
        // The signal is emitted directly, so the menu refreshes its enabled states without being
        // opened.
        f.window->syncMenu()->aboutToShow();
        QVERIFY(!action(f, "actionSyncToAudio")->isEnabled());
        const int dialogUses = f.dialog.uses().size();
        // A second start while the first runs returns before asking for a file, so the dialog-use
        // count stays the same.
        f.window->autoSync().syncToSubtitleFile();
        QCOMPARE(f.dialog.uses().size(), dialogUses);

        // The first push button found in the progress dialog is the one that cancels.
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        expectNothingChanged(f, startsOf(mine));
        // A cancel is reported in the status line only, never as a message box.
        QCOMPARE(f.window->statusLine().lastMessage(), QStringLiteral("Sync cancelled: nothing was changed"));
        QVERIFY(f.messages.shown().isEmpty());
        f.window->syncMenu()->aboutToShow();
        QVERIFY(action(f, "actionSyncToAudio")->isEnabled());

        // The next run does not go on saying the last one was cancelled.
        f.dialog.answer(f.path(QStringLiteral("long.mkv")));
        action(f, "actionSyncToAudio")->trigger();
        QVERIFY(f.window->autoSync().isRunning());
        // The new run clears the cancel message as it starts.
        QCOMPARE(f.window->statusLine().lastMessage(), QString());
        // The first run's dialog may still wait for its deletion; this run's is the newest.
        const QList<QProgressDialog *> dialogs = f.window->findChildren<QProgressDialog *>(QStringLiteral("syncProgress"));
        QVERIFY(!dialogs.isEmpty());
        QTRY_VERIFY(dialogs.last()->isVisible());
        QTest::mouseClick(dialogs.last()->findChild<QPushButton *>(), Qt::LeftButton);
        expectNothingChanged(f, startsOf(mine));
    }

    // The run works on a copy; a result for times the user changed meanwhile is not offered.
    void aResultForSubtitlesEditedDuringTheRunIsNotOffered()
    {
        WindowFixture f;
        const std::vector<Span> truth = dialogue(13, 60);
        open(f, moved(truth, 1, 60, 1500));
        // The flag is shared, so the reader running off the main thread and the test see the same
        // value. The reader blocks until the test has edited the list.
        auto release = std::make_shared<std::atomic<bool>>(false);
        f.window->autoSync().setSpeechReader([release, truth](const std::string &, const audio::FilmSpeechOptions &) -> ReadResult {
            QDeadlineTimer deadline(20000);
            while (!release->load() && !deadline.hasExpired())
                QThread::msleep(2);
            std::vector<vorka::sync::TimeSpan> voices;
            for (const Span &span : truth)
                voices.push_back({vorka::Milliseconds::clamped(span.start), vorka::Milliseconds::clamped(span.end)});
            return audio::FilmSpeech{vorka::sync::activityFromSpans(voices), false, {}, {}};
        });
        f.dialog.answer(f.path(QStringLiteral("film.mkv")));
        action(f, "actionSyncToAudio")->trigger();
        QVERIFY(f.window->autoSync().isRunning());
        // The edit happens while the reader waits, so the run's result is based on times that no
        // longer match the list.
        QVERIFY(f.setCell(5, Column::Start, QStringLiteral("00:00:30,000")));
        const QStringList edited = startsOf(f);
        release->store(true);

        // Instead of a result dialog, one message says the subtitles changed. The list keeps the
        // user's edit, which is the only undo entry.
        QTRY_COMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().first().text.startsWith(QStringLiteral("The subtitles changed while the sync ran.")));
        QTRY_VERIFY(!f.window->autoSync().isRunning());
        QVERIFY(!f.window->findChild<AutoSyncDialog *>());
        QCOMPARE(startsOf(f), edited);
        QCOMPARE(f.window->undoStack().count(), 1); // the user's own edit
    }
};

VORKA_TEST_CLASS(AutoSyncTest, "autosync_test")
#include "autosync_test.moc"
