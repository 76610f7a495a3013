// Edit → Next misspelling and Edit → Spelling language, with the system's en_US dictionary.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextLayout>

#include "tests/support/testclasses.h"
#include "ui/editbox.h"
#include "ui/longlineedit.h"
#include "ui/spellingcommands.h"
#include "ui/tablepanel.h"
#include "ui/statusline.h"
#include "ui/texteditor.h"
#include "windowfixture.h"

// The opened file has no misspelling in subtitle 1, "Teh" inside italic tags in subtitle 2, and
// "catt" and "mouze" in subtitle 3; the search slots set en_US before searching.
class SpellingTest : public QObject {
    Q_OBJECT

    static QString open(WindowFixture &f)
    {
        // The file uses CR LF line ends, subtitle 2 spans two lines, and its "Teh" sits inside <i>
        // tags, so the search has to find a word next to markup.
        const QString path = f.write(QStringLiteral("film.srt"),
                                     "1\r\n00:00:01,000 --> 00:00:02,000\r\nGood morning.\r\n\r\n"
                                     "2\r\n00:00:03,000 --> 00:00:04,000\r\n<i>Teh</i> dog\r\nbarks.\r\n\r\n"
                                     "3\r\n00:00:05,000 --> 00:00:06,000\r\nA catt and a mouze.\r\n\r\n");
        f.window->files().OpenFromCommandLine(path);
        return path;
    }

    // "Text12" is the subtitle text editor in which F7 selects the word while the edit box is
    // hidden.
    static QPlainTextEdit *field(WindowFixture &f) { return f.child<QPlainTextEdit>("Text12"); }
    static QString selected(WindowFixture &f) { return field(f)->textCursor().selectedText(); }
    static QString said(WindowFixture &f) { return f.window->statusLine().lastMessage(); }
    // The spelling commands are found by type, since no object name is given for them.
    static vorka::SpellingCommands *spelling(WindowFixture &f) { return f.window->findChild<vorka::SpellingCommands *>(); }

    // The words of the editor's first line drawn with the misspelling underline.
    static QStringList underlined(WindowFixture &f)
    {
        // Only the first line of the editor's text is looked at, so underlines on any later line
        // are not counted.
        const QTextBlock block = field(f)->document()->firstBlock();
        QStringList words;
        // The layout's formats are the ranges drawn differently, and only those with the
        // spell-check underline are kept, each as the text it covers.
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words << block.text().mid(range.start, range.length);
        return words;
    }

private slots:
    void nextMisspellingGoesWordByWordRoundTheEndWithSuggestions()
    {
        WindowFixture f;
        open(f);
        spelling(f)->setLanguage(QStringLiteral("en_US"));
        QAction *next = f.child<QAction>("actionNextMisspelling");
        QCOMPARE(next->shortcut(), QKeySequence(Qt::Key_F7));

        // Subtitle 1 has no misspelling, so the first search lands on subtitle 2.
        next->trigger();
        QCOMPARE(f.window->range().highlightedRow(), 2);
        QVERIFY(field(f)->isVisible());
        QCOMPARE(selected(f), QStringLiteral("Teh"));
        // The status line quotes the word, names its subtitle and then begins listing suggestions.
        QVERIFY2(said(f).startsWith(QStringLiteral("\u201CTeh\u201D in subtitle 2: did you mean ")), qPrintable(said(f)));
        QCOMPARE(underlined(f), QStringList{QStringLiteral("Teh")});

        next->trigger();
        QCOMPARE(f.window->range().highlightedRow(), 3);
        QCOMPARE(selected(f), QStringLiteral("catt"));
        // Both misspelt words of subtitle 3 are underlined, not only the selected one.
        QCOMPARE(underlined(f), (QStringList{QStringLiteral("catt"), QStringLiteral("mouze")}));
        // A right click on it offers the dictionary's words in its place.
        QStringList offered;
        // Opening the context menu enters its own event loop, so the checks and the choice are
        // queued with a zero timer to run inside that loop once the menu is up.
        QTimer::singleShot(0, this, [&offered] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction *action : menu->actions())
                offered << action->text();
            for (QAction *action : menu->actions())
                if (action->text() == QStringLiteral("cat"))
                    action->trigger();
            menu->close();
        });
        // Emitting the signal opens the menu at the caret without a real mouse click.
        emit field(f)->customContextMenuRequested(field(f)->cursorRect().center());
        QVERIFY2(offered.contains(QStringLiteral("cat")), qPrintable(offered.join(u'|')));
        QCOMPARE(field(f)->toPlainText(), QStringLiteral("A cat and a mouze."));

        // The search goes on after the replaced word, so it stays in subtitle 3 and finds "mouze".
        next->trigger();
        QCOMPARE(f.window->range().highlightedRow(), 3);
        QCOMPARE(selected(f), QStringLiteral("mouze"));
        // Round the end, back to the first.
        next->trigger();
        QCOMPARE(f.window->range().highlightedRow(), 2);
        QCOMPARE(selected(f), QStringLiteral("Teh"));
        // Looking changes nothing; the word put in its place is one undo step of that subtitle.
        QCOMPARE(f.window->undoStack().count(), 1);
        // Subtitle 3 holds the chosen word, and subtitle 2 keeps its tags and its CR LF, untouched
        // by the searches that selected in it.
        QCOMPARE(f.window->model().document().subtitle(3).text, std::string("A cat and a mouze."));
        QCOMPARE(f.window->model().document().subtitle(2).text, std::string("<i>Teh</i> dog\r\nbarks."));
    }

    // With the edit box shown, F7 selects the word in the box's text, where the user edits, and
    // the box's context menu offers the suggestions too.
    void nextMisspellingGoesToTheEditBoxWhenItIsShown()
    {
        WindowFixture f;
        open(f);
        spelling(f)->setLanguage(QStringLiteral("en_US"));
        // Growing the window by 200 in width and by EditBox::heightNeeded() + 120 in height gives
        // the edit box room to appear.
        f.window->resize(f.window->size() + QSize(200, vorka::EditBox::heightNeeded() + 120));
        f.window->activateWindow();
        // Key presses and focus checks need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        vorka::EditBox *box = f.window->form().tablePanel().editBox();
        QVERIFY(QTest::qWaitFor([box] { return box->isVisible(); }));
        QPlainTextEdit *text = box->textField();
        // F7 is pressed from the table, so any move of focus into the box comes from the search.
        f.window->table()->setFocus();

        f.press(QKeyCombination(Qt::Key_F7));
        QCOMPARE(box->row(), 2);
        QVERIFY(text->hasFocus());
        // While the box is shown the other text field is hidden, so the selection must be in the
        // box.
        QVERIFY(!field(f)->isVisible());
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("Teh"));
        QVERIFY2(said(f).startsWith(QStringLiteral("\u201CTeh\u201D in subtitle 2: did you mean ")), qPrintable(said(f)));

        // From the box, the next one is after its selection.
        f.press(QKeyCombination(Qt::Key_F7));
        QCOMPARE(box->row(), 3);
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("catt"));
        // The same zero-timer trick as above, this time picking "cat" in the box's own context
        // menu.
        QTimer::singleShot(0, this, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction *action : menu->actions())
                if (action->text() == QStringLiteral("cat"))
                    action->trigger();
            menu->close();
        });
        emit text->customContextMenuRequested(text->cursorRect().center());
        // The word chosen in the box's menu reaches the document.
        QCOMPARE(f.window->model().document().subtitle(3).text, std::string("A cat and a mouze."));
        // Without a window manager the closed menu leaves no window active.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QVERIFY(text->hasFocus());
        // Searching from the box starts after its selection, now "cat", so it finds "mouze" in the
        // same row.
        f.press(QKeyCombination(Qt::Key_F7));
        QCOMPARE(box->row(), 3);
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("mouze"));
        QCOMPARE(f.window->undoStack().count(), 1);
    }

    void theLanguageIsKeptForEachFileAndNoneTurnsSpellingOff()
    {
        WindowFixture f;
        const QString path = open(f);
        // An empty language is the None entry, which turns spelling off.
        spelling(f)->setLanguage(QString());
        f.child<QAction>("actionNextMisspelling")->trigger();
        // With spelling off, F7 only says so and opens no editor.
        QVERIFY2(said(f).startsWith(QStringLiteral("Spelling is off")), qPrintable(said(f)));
        QVERIFY(!field(f)->isVisible());

        // The menu lists None and the installed dictionaries, the chosen one checked.
        QMenu *menu = f.child<QMenu>("menuSpellingLanguage");
        // Emitting aboutToShow fills the menu as opening it would, so its entries and check marks
        // can be read.
        emit menu->aboutToShow();
        QStringList checked, titles;
        for (QAction *action : menu->actions()) {
            titles << action->text();
            if (action->isChecked())
                checked << action->text();
        }
        QCOMPARE(checked, QStringList{QStringLiteral("None")});
        // Each dictionary entry shows its code, a dash and the language's name.
        QVERIFY2(titles.contains(QStringLiteral("en_US — English (United States)")), qPrintable(titles.join(u'|')));

        // Another file gets the language chosen last; the first keeps its own.
        const QString other = f.write(QStringLiteral("other.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nTeh\r\n\r\n");
        f.window->files().OpenFromCommandLine(other);
        // The language is set while other.srt is open, so it becomes that file's language and the
        // last chosen.
        spelling(f)->setLanguage(QStringLiteral("en_US"));
        // A second window on the same settings directory plays a later run.
        WindowFixture later(f.settings.path());
        later.window->files().OpenFromCommandLine(path);
        // film.srt keeps the None chosen for it earlier.
        QCOMPARE(spelling(later)->language(), QString());
        later.window->files().OpenFromCommandLine(other);
        QCOMPARE(spelling(later)->language(), QStringLiteral("en_US"));
    }
};

VORKA_TEST_CLASS(SpellingTest, "spelling_test")
#include "spelling_test.moc"
