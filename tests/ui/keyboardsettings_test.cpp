// Edit → Settings, the Keyboard page: a command's key is changed, kept for the next start, refused
// while another command has it, and given back by Reset.
#include <functional>

#include <QAction>
#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "tests/support/testclasses.h"
#include "ui/menus.h"
#include "ui/settingsdialog.h"
#include "windowfixture.h"

namespace {

// Opens Edit → Settings; the dialog stays open until the test closes it.
vorka::SettingsDialog *openSettings(WindowFixture &f)
{
    f.child<QAction>("actionSettings")->trigger();
    // One closed earlier may wait for its deletion.
    for (auto *dialog : f.window->findChildren<vorka::SettingsDialog *>(QStringLiteral("frmSettings"))) {
        if (dialog->isVisible())
            return dialog;
    }
    qFatal("Edit → Settings showed no dialog");
}

template <typename T>
T *in(QWidget *dialog, const QString &name)
{
    T *found = dialog->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QPushButton *okButton(QWidget *dialog)
{
    return in<QDialogButtonBox>(dialog, QString())->button(QDialogButtonBox::Ok);
}

// The Help → Keyboard shortcuts row of a command, "Menu|Command|Keys".
QStringList helpRows(WindowFixture &f)
{
    f.child<QAction>("actionShortcuts")->trigger();
    auto tables = f.window->findChildren<QTableWidget *>(QStringLiteral("shortcutTable"));
    QStringList rows;
    QTableWidget *table = tables.constLast();
    for (int row = 0; row < table->rowCount(); ++row)
        rows.append(table->item(row, 0)->text() + QLatin1Char('|') + table->item(row, 1)->text() + QLatin1Char('|')
                    + table->item(row, 2)->text());
    table->window()->close();
    return rows;
}

} // namespace

class KeyboardSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void aChangedKeyRunsTheCommandIsShownInHelpAndIsKept()
    {
        const QKeySequence chosen(Qt::CTRL | Qt::SHIFT | Qt::Key_A);
        WindowFixture f;
        f.openActive(6);
        auto *selectAll = f.child<QAction>("actionSelectAll");
        QSignalSpy runs(selectAll, &QAction::triggered);

        QWidget *dialog = openSettings(f);
        // Pressed into the field, as a user sets it.
        auto *field = in<QKeySequenceEdit>(dialog, QStringLiteral("key_actionSelectAll"));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->keySequence(), chosen);
        QVERIFY(okButton(dialog)->isEnabled());
        okButton(dialog)->click();
        QCOMPARE(selectAll->shortcuts(), QList<QKeySequence>{chosen});

        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.press(Qt::CTRL | Qt::Key_A);
        QCOMPARE(runs.size(), 0);
        f.press(Qt::CTRL | Qt::SHIFT | Qt::Key_A);
        QCOMPARE(runs.size(), 1);
        QVERIFY(helpRows(f).contains(QStringLiteral("Edit|Select all as range|Ctrl+Shift+A")));

        // A later start has the key; Reset there gives the default back, for the start after too.
        WindowFixture later(f.settings.path());
        QCOMPARE(later.child<QAction>("actionSelectAll")->shortcuts(), QList<QKeySequence>{chosen});
        dialog = openSettings(later);
        in<QPushButton>(dialog, QStringLiteral("reset_actionSelectAll"))->click();
        QCOMPARE(in<QKeySequenceEdit>(dialog, QStringLiteral("key_actionSelectAll"))->keySequence(),
                 QKeySequence(Qt::CTRL | Qt::Key_A));
        okButton(dialog)->click();
        QCOMPARE(later.child<QAction>("actionSelectAll")->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_A)});
        WindowFixture third(f.settings.path());
        QCOMPARE(third.child<QAction>("actionSelectAll")->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_A)});
    }

    void aKeyTwoCommandsShareIsNamedAndRefusedUntilResolved()
    {
        WindowFixture f;
        QWidget *dialog = openSettings(f);
        auto *label = in<QLabel>(dialog, QStringLiteral("keyConflicts"));
        QVERIFY(okButton(dialog)->isEnabled());
        in<QKeySequenceEdit>(dialog, QStringLiteral("key_actionSelectAll"))->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_S));
        QVERIFY(!okButton(dialog)->isEnabled());
        QVERIFY2(label->text().contains(QStringLiteral("Ctrl+S is the key of File → Save and Edit → Select all as range")),
                 qPrintable(label->text()));
        QVERIFY(!label->isHidden());

        // Giving Save another key settles it; nothing was put in force meanwhile.
        in<QKeySequenceEdit>(dialog, QStringLiteral("key_actionSave"))->setKeySequence(QKeySequence(Qt::Key_F4));
        QVERIFY(okButton(dialog)->isEnabled());
        QVERIFY(label->isHidden());
        QCOMPARE(f.child<QAction>("actionSave")->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_S)});

        // Reset all gives every command its defaults, both keys of Redo included.
        in<QPushButton>(dialog, QStringLiteral("resetAllKeys"))->click();
        in<QKeySequenceEdit>(dialog, QStringLiteral("key_actionRedo"))->setKeySequence(QKeySequence(Qt::Key_F6));
        in<QPushButton>(dialog, QStringLiteral("resetAllKeys"))->click();
        okButton(dialog)->click();
        QCOMPARE(f.child<QAction>("actionSave")->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_S)});
        QCOMPARE(f.child<QAction>("actionSelectAll")->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_A)});
        QCOMPARE(f.child<QAction>("actionRedo")->shortcuts().size(), 2);

        // An emptied field leaves the command without a key.
        dialog = openSettings(f);
        in<QKeySequenceEdit>(dialog, QStringLiteral("key_actionFind"))->clear();
        okButton(dialog)->click();
        QCOMPARE(f.child<QAction>("actionFind")->shortcuts(), QList<QKeySequence>());
    }

    // Keys kept by hand or by another version: what reads as keys is in force, the rest leaves
    // the defaults.
    void keptKeysThatCannotBeReadLeaveTheDefaults()
    {
        WindowFixture f;
        vorka::settings::setValue(QStringLiteral("keys.actionSave"), QStringLiteral("Ctrl+Nonsense"));
        vorka::settings::setValue(QStringLiteral("keys.actionFind"), QStringLiteral("Ctrl+Shift+F; F4"));
        vorka::settings::setValue(QStringLiteral("keys.actionReplace"), QString());
        WindowFixture later(f.settings.path());
        QCOMPARE(later.child<QAction>("actionSave")->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_S)});
        QCOMPARE(later.child<QAction>("actionFind")->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), QKeySequence(Qt::Key_F4)}));
        QCOMPARE(later.child<QAction>("actionReplace")->shortcuts(), QList<QKeySequence>());
    }

    // Every command of the menus and of their submenus can be given a key that outlives the run;
    // the lists of choices rebuilt as they change are no commands.
    void everyMenuCommandHasAField()
    {
        WindowFixture f;
        QWidget *dialog = openSettings(f);
        const QStringList choices{"&Recent files", "Reopen with &encoding", "S&pelling language"};
        QStringList missing;
        int inSubmenus = 0;
        std::function<void(QMenu *, bool)> walk = [&](QMenu *menu, bool submenu) {
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                if (action->menu()) {
                    if (!choices.contains(action->text()))
                        walk(action->menu(), true);
                    continue;
                }
                inSubmenus += submenu;
                if (!dialog->findChild<QKeySequenceEdit *>(QStringLiteral("key_") + action->objectName())
                    || action->objectName().isEmpty())
                    missing.append(action->text());
            }
        };
        for (QAction *menuAction : f.window->menus().menuBar()->actions())
            walk(menuAction->menu(), false);
        QVERIFY(inSubmenus > 0);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // A command of a submenu is named by its path, takes a key there and runs from it; the files
    // opened lately, the encodings and the dictionaries are left out.
    void aSubmenuCommandIsListedAndTakesAKey()
    {
        WindowFixture f;
        f.openActive(6);
        for (const char *name : {"menuSpellingLanguage"})
            emit f.child<QMenu>(name)->aboutToShow();
        for (QMenu *menu : f.window->menus().fileMenu()->findChildren<QMenu *>())
            emit menu->aboutToShow();
        QWidget *dialog = openSettings(f);
        auto *table = in<QTableWidget>(dialog, QStringLiteral("keyTable"));
        QStringList menus;
        for (int row = 0; row < table->rowCount(); ++row)
            menus.append(table->item(row, 0)->text() + QLatin1Char('|') + table->item(row, 1)->text());
        QVERIFY2(menus.contains(QStringLiteral("Sync \u2192 Breaks within|\u00b130 s")), qPrintable(menus.join(", ")));
        for (const QString &menu : menus) {
            QVERIFY2(!menu.contains(QLatin1String("Recent")) && !menu.contains(QLatin1String("encoding"))
                         && !menu.contains(QLatin1String("Spelling language")),
                     qPrintable(menu));
        }

        auto *field = in<QKeySequenceEdit>(dialog, QStringLiteral("key_actionBreakRange30"));
        QTest::keyClick(field, Qt::Key_F8);
        okButton(dialog)->click();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QAction *range = f.child<QAction>("actionBreakRange30");
        QVERIFY(!range->isChecked());
        f.press(QKeyCombination(Qt::Key_F8));
        QVERIFY(range->isChecked());
        QVERIFY(helpRows(f).contains(QStringLiteral("Sync \u2192 Breaks within|\u00b130 s|F8")));
    }
};

VORKA_TEST_CLASS(KeyboardSettingsTest, "keyboardsettings_test")
#include "keyboardsettings_test.moc"
