// The File menu's recent files and second reading in another encoding, and files dropped on the
// window: each opening asks about unsaved work first.
#include <iconv.h>

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include "tests/support/testclasses.h"
#include "ui/encodingmenu.h"
#include "ui/rangecontroller.h"
#include "ui/menus.h"
#include "ui/recentfiles.h"
#include "windowfixture.h"

using vorka::Column;
using SaveChoice = vorka::MessageBoxes::SaveChoice;

class FileMenuTest : public QObject {
    Q_OBJECT

    static QAction *action(WindowFixture &f, const QString &name)
    {
        // qFatal stops the whole run on a missing action, so a renamed action fails loudly instead
        // of dereferencing null.
        auto *found = f.window->findChild<QAction *>(name);
        if (!found)
            qFatal("no action %s", qPrintable(name));
        return found;
    }

    // The menu as it is filled when the user opens it.
    static QMenu *shown(WindowFixture &f, const char *menuName)
    {
        // Emitting aboutToShow lets the menu fill or refresh its entries as it does when the user
        // opens it; the checks on enabled and checked states rely on that.
        QMenu *menu = f.child<QMenu>(menuName);
        emit menu->aboutToShow();
        return menu;
    }

    static QStringList recent(WindowFixture &f) { return f.window->menus().recentFiles().files(); }

    // A drop of local files at the middle of the window; true when the window took it.
    static bool drop(WindowFixture &f, const QStringList &paths)
    {
        // Sends a drag-enter and, only if that is accepted, a drop at the window's centre. The
        // window may refuse at either stage, and both count as "not taken".
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        const QPointF at = QPointF(f.window->rect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.window.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.window.get(), &dropped);
        return dropped.isAccepted();
    }

private slots:
    // Nine files are opened, with each new path prepended, so "opened" lists them newest first.
    void recentFilesKeepTheLastEightNewestFirstAcrossRuns()
    {
        WindowFixture f;
        QStringList opened;
        for (int i = 1; i <= 9; ++i) {
            opened.prepend(f.write(QStringLiteral("film%1.srt").arg(i), generatedSrt(2)));
            QVERIFY(f.window->files().openFile(opened.constFirst()));
        }
        // Opening one again moves it to the top instead of listing it twice.
        QVERIFY(f.window->files().openFile(opened.at(3)));
        QStringList expected = opened.mid(0, 8);
        expected.move(3, 0);
        QCOMPARE(recent(f), expected);

        // A new window built on the same player, dialog and messages reads the list back from the
        // stored settings.
        f.window = std::make_unique<vorka::MainWindow>(f.player, f.dialog, f.messages);
        QCOMPARE(recent(f), expected);
        QMenu *menu = shown(f, "menuRecentFiles");
        QCOMPARE(action(f, QStringLiteral("actionRecent1"))->data().toString(), expected.constFirst());
        // Only eight entries exist, so there is no ninth action.
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("actionRecent9")) == nullptr);
    }

    void missingFilesAreGreyedAndCanBeRemovedOrAllCleared()
    {
        WindowFixture f;
        const QString gone = f.write(QStringLiteral("gone.srt"), generatedSrt(2));
        const QString kept = f.write(QStringLiteral("kept.srt"), generatedSrt(2));
        QVERIFY(f.window->files().openFile(gone));
        QVERIFY(f.window->files().openFile(kept));
        // Deleted after opening, "gone" is the older entry, actionRecent2, and is shown disabled;
        // "kept" is the newest, actionRecent1.
        QVERIFY(QFile::remove(gone));

        shown(f, "menuRecentFiles");
        QVERIFY(action(f, QStringLiteral("actionRecent1"))->isEnabled());
        QVERIFY(!action(f, QStringLiteral("actionRecent2"))->isEnabled());
        // Removing missing entries drops only the deleted file.
        action(f, QStringLiteral("actionRemoveMissing"))->trigger();
        QCOMPARE(recent(f), QStringList{kept});

        action(f, QStringLiteral("actionClearRecent"))->trigger();
        QVERIFY(recent(f).isEmpty());
        shown(f, "menuRecentFiles");
        // With the list empty, the clear action is disabled the next time the menu is shown.
        QVERIFY(!action(f, QStringLiteral("actionClearRecent"))->isEnabled());
    }

    void aRecentFileOpensOnlyAfterTheUnsavedWorkIsSettled()
    {
        WindowFixture f;
        const QString first = f.write(QStringLiteral("first.srt"), generatedSrt(2));
        const QString second = f.write(QStringLiteral("second.srt"), generatedSrt(3));
        QVERIFY(f.window->files().openFile(first));
        QVERIFY(f.window->files().openFile(second));
        QVERIFY(f.setCell(1, Column::Text, QStringLiteral("Edited")));
        // Clears the recorded messages so that only the save question asked by the menu is
        // counted.
        f.messages.clear();

        shown(f, "menuRecentFiles");
        action(f, QStringLiteral("actionRecent2"))->trigger(); // Cancel: the queue is empty
        // Exactly one save question is shown, and after Cancel the window keeps the second file
        // and the unsaved edit.
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().constFirst().kind, QStringLiteral("saveChanges"));
        QCOMPARE(f.window->files().subtitleFile(), second);
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Edited"));

        // With Discard queued, the recent entry opens the first file, which has 2 subtitles, and
        // nothing is left unsaved.
        f.messages.answerSaveChanges(SaveChoice::Discard);
        shown(f, "menuRecentFiles");
        action(f, QStringLiteral("actionRecent2"))->trigger();
        QCOMPARE(f.window->files().subtitleFile(), first);
        QCOMPARE(f.window->model().document().subtitleCount(), 2);
        QVERIFY(!f.window->files().hasUnsavedChanges());
    }

    void reopenReadsTheFileAgainInTheChosenEncoding()
    {
        WindowFixture f;
        // Czech in windows-1250; read as windows-1252, 0xE8 "č" becomes "è" and 0xF8 "ř" "ø".
        const QString path = f.write(QStringLiteral("film.srt"),
                                     "1\r\n00:00:01,000 --> 00:00:02,000\r\nDobr\xfd ve\xe8\x65r, p\xf8\xedteli\r\n\r\n");
        QVERIFY(f.window->files().openFile(path));
        // The file is first read in the encoding detection chose, and the reopen menu checks that
        // encoding.
        QCOMPARE(f.window->files().documentEncoding(), QStringLiteral("WINDOWS-1250"));
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Dobr\u00fd ve\u010der, p\u0159\u00edteli"));
        shown(f, "menuReopenEncoding");
        QVERIFY(action(f, QStringLiteral("actionEncoding_WINDOWS-1250"))->isChecked());
        QVERIFY(!action(f, QStringLiteral("actionEncoding_WINDOWS-1252"))->isChecked());
        // Every name from EncodingMenu::encodings() has an action named "actionEncoding_" plus
        // that name.
        for (const QString &name : vorka::EncodingMenu::encodings())
            QVERIFY2(f.window->findChild<QAction *>(QStringLiteral("actionEncoding_") + name), qPrintable(name));

        // An unsaved edit is asked about first; Cancel keeps it and the reading.
        QVERIFY(f.setCell(1, Column::Text, QStringLiteral("Edited")));
        // No answer is queued, so the save question is cancelled: the edit stays and the file is
        // not read again.
        action(f, QStringLiteral("actionEncoding_WINDOWS-1252"))->trigger();
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Edited"));

        f.messages.answerSaveChanges(SaveChoice::Discard);
        shown(f, "menuReopenEncoding");
        // With Discard, the file is read again in the chosen encoding, which the menu then checks,
        // and the document is no longer marked as changed.
        action(f, QStringLiteral("actionEncoding_WINDOWS-1252"))->trigger();
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Dobr\u00fd ve\u00e8er, p\u00f8\u00edteli"));
        QCOMPARE(f.window->files().documentEncoding(), QStringLiteral("WINDOWS-1252"));
        shown(f, "menuReopenEncoding");
        QVERIFY(action(f, QStringLiteral("actionEncoding_WINDOWS-1252"))->isChecked());
        QVERIFY(!f.window->files().hasUnsavedChanges());
    }

    void everyRegionsEncodingsAreOfferedOnceAndRead()
    {
        WindowFixture f;
        // Greek in windows-1253: "Καλημέρα".
        const QString path = f.write(QStringLiteral("film.srt"),
                                     "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xca\xe1\xeb\xe7\xec\xdd\xf1\xe1\r\n\r\n");
        QVERIFY(f.window->files().openFile(path));
        QMenu *menu = shown(f, "menuReopenEncoding");
        QStringList regions;
        QStringList offered;
        // Entries that hold a submenu are regions and their items are encodings; plain entries
        // that are not separators count as encodings too.
        for (QAction *item : menu->actions()) {
            if (item->menu()) {
                regions << item->text();
                for (QAction *inRegion : item->menu()->actions())
                    offered << inRegion->text();
            } else if (!item->isSeparator()) {
                offered << item->text();
            }
        }
        QCOMPARE(regions.mid(0, 3), (QStringList{"Unicode", "Western European", "Central European"}));
        QCOMPARE(regions.constLast(), QStringLiteral("Other"));
        QCOMPARE(offered.mid(0, 3), (QStringList{"UTF-8", "UTF-16LE", "UTF-16BE"}));
        // What the reader's detection names for the eight scripts it used to misread.
        for (const char *name : {"WINDOWS-1253", "WINDOWS-1255", "WINDOWS-1254", "WINDOWS-1256", "WINDOWS-1257", "SHIFT_JIS",
                                 "GB18030", "EUC-KR"})
            QVERIFY2(offered.contains(QLatin1String(name)), name);
        // A set drops duplicates, so equal sizes mean no encoding is offered twice.
        QCOMPARE(QSet<QString>(offered.begin(), offered.end()).size(), offered.size());
        for (const QString &name : offered) {
            // iconv_open returns (iconv_t)-1 for a conversion it cannot make, so each offered name
            // must be readable by iconv into UTF-8.
            iconv_t probe = iconv_open("UTF-8", name.toLatin1().constData());
            QVERIFY2(probe != reinterpret_cast<iconv_t>(-1), qPrintable(name));
            iconv_close(probe);
        }

        // Reading again as WINDOWS-1253 gives the Greek word named in the comment above, and that
        // entry becomes checked.
        action(f, QStringLiteral("actionEncoding_WINDOWS-1253"))->trigger();
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"));
        shown(f, "menuReopenEncoding");
        QVERIFY(action(f, QStringLiteral("actionEncoding_WINDOWS-1253"))->isChecked());
    }

    void withoutAFileThereIsNothingToReopen()
    {
        WindowFixture f;
        shown(f, "menuReopenEncoding");
        // With no file open there is nothing to read again, so the encoding actions are disabled.
        QVERIFY(!action(f, QStringLiteral("actionEncoding_UTF-8"))->isEnabled());
    }

    void aDroppedSrtIsOpenedAfterTheUnsavedWorkQuestion()
    {
        WindowFixture f;
        const QString first = f.write(QStringLiteral("first.srt"), generatedSrt(2));
        const QString second = f.write(QStringLiteral("second.srt"), generatedSrt(5));
        QVERIFY(drop(f, {first}));
        // QTRY_COMPARE waits until the file is open, in case the window opens it after the drop
        // event has returned.
        QTRY_COMPARE(f.window->files().subtitleFile(), first);
        QVERIFY(f.window->form().isExpanded());
        QVERIFY(f.setCell(1, Column::Text, QStringLiteral("Edited")));

        f.messages.clear();
        // No answer is queued, so the save question is cancelled and the first file stays open.
        QVERIFY(drop(f, {second})); // Cancel
        QTRY_COMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.window->files().subtitleFile(), first);

        f.messages.answerSaveChanges(SaveChoice::Discard);
        QVERIFY(drop(f, {second}));
        QTRY_COMPARE(f.window->files().subtitleFile(), second);
        QCOMPARE(f.window->model().document().subtitleCount(), 5);
    }

    void aDroppedVideoPlaysWithTheSubtitlesAsTheyAre()
    {
        WindowFixture f;
        const QString video = f.write(QStringLiteral("other name.mkv"), "x");
        // Before any subtitles are open a video has nothing to go with.
        QVERIFY(!drop(f, {video}));

        QVERIFY(f.window->files().openFile(f.write(QStringLiteral("film.srt"), generatedSrt(4))));
        QVERIFY(f.setCell(2, Column::Text, QStringLiteral("Edited")));
        f.window->range().highlightRow(2);
        // The video plays alongside the open subtitles without asking anything, and the edited
        // text stays as it is.
        QVERIFY(drop(f, {video}));
        QTRY_COMPARE(f.player.fileName(), video);
        QVERIFY(f.window->preview().isVideoEnabled());
        // Subtitle 2 is the highlighted row, and 6,000 ms is its start under the 3n s layout of
        // generated subtitles.
        QCOMPARE(f.player.position().count(), 6'000);
        QVERIFY(f.child<QTimer>("Timer1")->isActive());
        QCOMPARE(f.cell(2, Column::Text), QStringLiteral("Edited"));
        QVERIFY(f.messages.shown().isEmpty());
        // The subtitle file opens with it the next time.
        WindowFixture later(f.settings.path());
        QVERIFY(later.window->files().openFile(f.path(QStringLiteral("film.srt"))));
        QCOMPARE(later.player.fileName(), video);
    }

    void otherFilesAreNotTaken()
    {
        WindowFixture f;
        const QString notes = f.write(QStringLiteral("notes.txt"), "x");
        // A .txt file and a path to a file that does not exist are both refused.
        QVERIFY(!drop(f, {notes}));
        QVERIFY(!drop(f, {f.path(QStringLiteral("missing.srt"))}));
        // The first usable file of several counts.
        const QString srt = f.write(QStringLiteral("film.srt"), generatedSrt(2));
        // With several files, the one that cannot be used is skipped and the first usable file,
        // the .srt, is opened.
        QVERIFY(drop(f, {notes, srt}));
        QTRY_COMPARE(f.window->files().subtitleFile(), srt);
    }
};

VORKA_TEST_CLASS(FileMenuTest, "filemenu_test")
#include "filemenu_test.moc"
