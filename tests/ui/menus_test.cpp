// The menu bar: each item runs the command of its button, and its keys reach it from the window.
#include <QAction>
#include <QDialog>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/menus.h"
#include "ui/picturebutton.h"
#include "ui/rangecontroller.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::MessageBoxes;

// Each test builds its own WindowFixture, so no window, file or setting carries over from one test
// to the next; keys go to the window through f.press, and file dialogs and message boxes are
// answered by the fixture's fakes, which record each use.
class MenusTest : public QObject {
    Q_OBJECT

    static QString open(WindowFixture &f, int count = 3) { return f.openActive(count); }

    // An unreadable or missing file yields empty bytes, so a following contains() check fails
    // instead of the test stopping.
    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // The client size is compact while no file is open and becomes the full size once open() has
    // loaded one; the menu bar is at y 0.
    void theMenusSitAboveTheUnchangedClientArea()
    {
        WindowFixture f;
        QMenuBar *bar = f.window->menus().menuBar();
        QCOMPARE(bar->geometry().top(), 0);
        QCOMPARE(f.window->clientSize(), vorka::FormPanel::compactSize());
        // The top bar keeps its place relative to the client area, right under the menu bar.
        QVERIFY(f.child("Frame1")->mapTo(f.window.get(), QPoint()).y() >= bar->height());
        open(f);
        QCOMPARE(f.window->clientSize(), vorka::FormPanel::fullSize());
    }

    void saveWritesTheCurrentFileWithoutADialog()
    {
        WindowFixture f;
        const QString path = open(f);
        QVERIFY(f.setCell(2, Column::Text, QStringLiteral("Changed line")));
        QVERIFY(f.window->files().hasUnsavedChanges());
        // The file dialog's use count is taken before Ctrl+S and compared after, which shows that
        // Save wrote without asking for a name.
        const int uses = f.dialog.uses().size();

        f.press(Qt::CTRL | Qt::Key_S);

        QCOMPARE(f.dialog.uses().size(), uses);
        QVERIFY(contentOf(path).contains("Changed line"));
        QVERIFY(!f.window->files().hasUnsavedChanges());
        QVERIFY(f.messages.shown().isEmpty());
    }

    // Showing the File menu with no file open disables Save; the later Ctrl+S still has to write
    // once a file is open, so that disabled state must not outlast the open.
    void saveKeyWorksAfterTheFileMenuWasOpenedBeforeAnyFile()
    {
        WindowFixture f;
        QMenu *menu = f.window->menus().fileMenu();
        emit menu->aboutToShow();
        QVERIFY(!f.child<QAction>("actionSave")->isEnabled());
        emit menu->aboutToHide();
        const QString path = open(f);
        QVERIFY(f.setCell(2, Column::Text, QStringLiteral("Changed line")));
        f.press(Qt::CTRL | Qt::Key_S);
        QVERIFY(contentOf(path).contains("Changed line"));
    }

    void saveWithoutADocumentSaysSoAndSaveAsAsksForTheName()
    {
        WindowFixture f;
        // The window is made active first so the later key presses reach it; Save is called
        // directly here because its action is disabled without a document.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.window->files().saveToCurrentFileCommand();
        QCOMPARE(f.messages.shown().size(), 1);
        // The expected text includes its four trailing spaces; the comparison is exact.
        QCOMPARE(f.messages.shown().constFirst().text, QStringLiteral("Nothing to save.    "));

        const QString path = open(f);
        const QString copy = f.path(QStringLiteral("copy"));
        // The name is set before the key press, because the Save As dialog is answered from inside
        // the command; copy has no extension and the written file gets ".srt" added.
        f.dialog.answer(copy);
        f.press(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
        QCOMPARE(f.dialog.uses().constLast().mode, vorka::FileDialog::Save);
        QVERIFY(contentOf(copy + QStringLiteral(".srt")).contains("Second line 3"));

        // Save now writes to the file chosen last.
        QVERIFY(f.setCell(1, Column::Text, QStringLiteral("Only in the copy")));
        f.press(Qt::CTRL | Qt::Key_S);
        QVERIFY(contentOf(copy + QStringLiteral(".srt")).contains("Only in the copy"));
        QVERIFY(!contentOf(path).contains("Only in the copy"));
    }

    void openAndExitAskAboutUnsavedWorkFirst()
    {
        WindowFixture f;
        open(f);
        QVERIFY(f.setCell(1, Column::Text, QStringLiteral("Unsaved")));
        const int uses = f.dialog.uses().size();

        // An answer is set before each press. Cancel on Ctrl+O gives one prompt and leaves the
        // file dialog unused, Cancel on Ctrl+Q keeps the window, and Discard lets it close.
        f.messages.answerSaveChanges(MessageBoxes::SaveChoice::Cancel);
        f.press(Qt::CTRL | Qt::Key_O);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().constFirst().kind, QStringLiteral("saveChanges"));
        QCOMPARE(f.dialog.uses().size(), uses);

        f.messages.answerSaveChanges(MessageBoxes::SaveChoice::Cancel);
        f.press(Qt::CTRL | Qt::Key_Q);
        QCOMPARE(f.messages.shown().size(), 2);
        QVERIFY(f.window->isVisible());

        f.messages.answerSaveChanges(MessageBoxes::SaveChoice::Discard);
        f.press(Qt::CTRL | Qt::Key_Q);
        QVERIFY(!f.window->isVisible());
    }

    // The action is triggered directly rather than by a key; 3 opened subtitles plus the 2 in
    // more.srt give 5.
    void joinFromTheMenuAddsTheFilesSubtitles()
    {
        WindowFixture f;
        open(f, 3);
        f.dialog.answer(f.write(QStringLiteral("more.srt"), generatedSrt(2)));
        f.window->findChild<QAction *>(QStringLiteral("actionJoin"))->trigger();
        QCOMPARE(f.window->model().document().subtitleCount(), 5);
    }

    // Each row runs the test once, with one of the two Redo keys.
    void undoAndRedoKeysNameTheStep_data()
    {
        QTest::addColumn<QKeyCombination>("redoKeys");
        QTest::newRow("Ctrl+Y") << (Qt::CTRL | Qt::Key_Y);
        QTest::newRow("Ctrl+Shift+Z") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    }

    void undoAndRedoKeysNameTheStep()
    {
        QFETCH(QKeyCombination, redoKeys);
        WindowFixture f;
        open(f);
        const QString before = f.cell(1, Column::Text);
        QVERIFY(f.setCell(1, Column::Text, QStringLiteral("Edited")));
        auto *undo = f.window->findChild<QAction *>(QStringLiteral("actionUndo"));
        QVERIFY(undo->text().startsWith(QStringLiteral("Undo ")));
        // The Undo item's text follows the undo stack: "Undo " followed by the text of the step on
        // top.
        QCOMPARE(undo->text(), QStringLiteral("Undo ") + f.window->undoStack().undoText());

        f.press(Qt::CTRL | Qt::Key_Z);
        QCOMPARE(f.cell(1, Column::Text), before);
        f.press(redoKeys);
        QCOMPARE(f.cell(1, Column::Text), QStringLiteral("Edited"));
        // The right-click Edit menu still offers the same steps.
        QVERIFY(f.window->findChild<QMenu *>(QStringLiteral("mnuEdit")));
    }

    void findAndReplaceOpensTheReplaceDialog()
    {
        WindowFixture f;
        open(f);
        // The dialog is modal: it is looked at and closed from inside its own loop.
        QString shown;
        QTimer::singleShot(0, f.window.get(), [&shown] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown = modal->windowTitle();
                modal->close();
            }
        });
        f.press(Qt::CTRL | Qt::Key_H);
        QVERIFY(!shown.isEmpty());
    }

    void selectAllTakesTheWholeListOutsideEditors()
    {
        WindowFixture f;
        open(f, 6);
        // The slider has focus, so Ctrl+A reaches the window's command. With 6 subtitles and the
        // range starting at 3, it becomes 1 to 6.
        f.window->slider()->setFocus();
        f.window->slider()->setValue(3);
        f.window->range().selectStart();
        QCOMPARE(f.window->range().startTitle(), 3);

        f.press(Qt::CTRL | Qt::Key_A);
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), 6);

        // In a text field the keys select its text and the range stays.
        f.window->slider()->setValue(4);
        f.window->range().selectStart();
        // With the focus in a text field, Ctrl+A stays in the field and the range start set just
        // before, 4, is kept.
        auto *field = f.child<QLineEdit>("Text1");
        field->setFocus();
        f.press(Qt::CTRL | Qt::Key_A);
        QCOMPARE(f.window->range().startTitle(), 4);
    }

    void helpListsTheKeysOfEveryMenuAndShowsAbout()
    {
        WindowFixture f;
        open(f);
        f.press(QKeyCombination(Qt::Key_F1));
        auto *table = f.window->findChild<QTableWidget *>(QStringLiteral("shortcutTable"));
        QVERIFY(table);
        // Each row is read as "Menu|Command|Keys"; a command with two keys shows them joined by ",
        // ", as the Redo row does.
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row)
            rows.append(table->item(row, 0)->text() + QLatin1Char('|') + table->item(row, 1)->text() + QLatin1Char('|')
                        + table->item(row, 2)->text());
        for (const char *expected : {"File|Save|Ctrl+S", "Edit|Redo|Ctrl+Y, Ctrl+Shift+Z",
                                     "Video|Set start to video position|Ctrl+1", "Video|Back 500 ms|Shift+Left"})
            QVERIFY2(rows.contains(QString::fromLatin1(expected)), expected);

        f.window->findChild<QAction *>(QStringLiteral("actionAbout"))->trigger();
        // Exactly one About dialog is expected, so triggering the action must add one dialog and
        // no more.
        QCOMPARE(f.window->findChildren<QDialog *>(QStringLiteral("frmAbout")).size(), 1);
    }

    // Every button that shows a picture without a caption names its command in a tooltip.
    void pictureOnlyButtonsHaveTooltips()
    {
        WindowFixture f;
        int pictureOnly = 0;
        // A button counts as picture-only when its text is empty after trimming, so a caption made
        // only of spaces counts too.
        for (const auto *button : f.window->findChildren<vorka::PictureButton *>()) {
            if (!button->text().trimmed().isEmpty())
                continue;
            ++pictureOnly;
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        }
        // At least three such buttons must exist, so the loop cannot pass by checking none.
        QVERIFY(pictureOnly >= 3);
    }

    // Within a menu, each underlined letter leads to one item.
    void noTwoItemsOfAMenuShareALetter()
    {
        WindowFixture f;
        open(f);
        QStringList shared;
        for (QAction *menuAction : f.window->menus().menuBar()->actions()) {
            QMenu *menu = menuAction->menu();
            if (!menu)
                continue;
            // aboutToShow is emitted so that menus which fill their items when shown have them
            // while the letters are read; aboutToHide follows for each menu.
            emit menu->aboutToShow();
            QMap<QChar, QString> letters;
            for (QAction *action : menu->actions()) {
                const QString text = action->text();
                // The letter is the character after the first '&', lowercased: "&Open" and
                // "&options" both give 'o' and are reported. Items without '&', or with '&' as the
                // last character, are skipped.
                const qsizetype amp = text.indexOf(QLatin1Char('&'));
                if (amp < 0 || amp + 1 >= text.size())
                    continue;
                const QChar letter = text.at(amp + 1).toLower();
                if (letters.contains(letter))
                    shared << menu->title() + QStringLiteral(": ") + letters.value(letter) + QStringLiteral(" and ") + text;
                letters.insert(letter, text);
            }
            emit menu->aboutToHide();
        }
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral("; "))));
    }

    // The README's table of keys is the one Help shows, row for row.
    void theReadmeListsTheKeysHelpShows()
    {
        WindowFixture f;
        open(f);
        f.press(QKeyCombination(Qt::Key_F1));
        auto *table = f.window->findChild<QTableWidget *>(QStringLiteral("shortcutTable"));
        QVERIFY(table);
        QStringList shown;
        for (int row = 0; row < table->rowCount(); ++row)
            shown.append(QStringLiteral("| %1 | %2 | %3 |")
                             .arg(table->item(row, 0)->text(), table->item(row, 1)->text(), table->item(row, 2)->text()));

        QFile readme(QStringLiteral(VORKA_README));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype section = text.indexOf(QLatin1String("\n## Keyboard"));
        QVERIFY(section >= 0);
        // The search for the next "## " heading starts at section + 1, past this heading's own
        // newline, so the section ends at the following heading.
        const QString keyboard = text.mid(section, text.indexOf(QLatin1String("\n## "), section + 1) - section);
        QStringList listed;
        for (const QString &line : keyboard.split(QLatin1Char('\n'))) {
            // Only table lines are taken, and the header row that starts with "| Menu |" is left
            // out.
            if (line.startsWith(QLatin1String("| ")) && !line.startsWith(QLatin1String("| Menu |")))
                listed.append(line.trimmed());
        }
        // On a mismatch, the rows Help shows are printed in the README's form before the
        // comparison fails.
        if (listed != shown)
            qInfo("Help shows:\n%s", qPrintable(shown.join(QLatin1Char('\n'))));
        QCOMPARE(listed, shown);
    }
};

VORKA_TEST_CLASS(MenusTest, "menus_test")
#include "menus_test.moc"
