#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QList>

class QDialogButtonBox;
class QKeySequenceEdit;
class QLabel;
class QMenuBar;
class QTableWidget;

namespace vorka {

// Edit → Settings: the Keyboard page, where each command of the menu bar gets its keys. A key
// typed into a command's field becomes its only key (an emptied field leaves it none); Reset
// gives back the keys it had by default, "Reset all" those of every command. Two commands with
// the same key are marked and named under the table, and OK stays off until one of them has
// another. OK puts the keys in force and keeps them in the settings (keymap).
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    SettingsDialog(const QMenuBar &menuBar, QWidget *parent);

private:
    struct Row {
        QAction *action = nullptr;
        QString menu;
        QString command;
        QList<QKeySequence> keys;
        QKeySequenceEdit *edit = nullptr;
    };

    QWidget *buildKeyboardPage();
    void setKeys(int row, const QList<QKeySequence> &keys);
    // Marks the commands that share a key; OK only when none does.
    void showConflicts();
    void apply();

    QList<Row> m_rows;
    QTableWidget *m_table = nullptr;
    QLabel *m_conflicts = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    // Off while the table is being filled.
    bool m_built = false;
};

} // namespace vorka
