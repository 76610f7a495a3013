/*
 * Builds a read-only table of the menu bar's commands that have keys, in three columns (menu,
 * command, keys), above a Close button. The rows are read from menuCommands(menuBar) once, in the
 * constructor, so the table shows the keys in force when the dialog is made and does not follow
 * later changes.
 */
#include "ui/shortcutsdialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/keymap.h"

namespace vorka {

ShortcutsDialog::ShortcutsDialog(const QMenuBar &menuBar, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShortcuts"));
    setWindowTitle(QStringLiteral("Keyboard shortcuts"));
    auto *table = new QTableWidget(0, 3, this);
    table->setObjectName(QStringLiteral("shortcutTable"));
    table->setHorizontalHeaderLabels({QStringLiteral("Menu"), QStringLiteral("Command"), QStringLiteral("Keys")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (const MenuCommand &item : menuCommands(menuBar)) {
        // A command without any key gets no row, so the table lists only what can be typed.
        if (item.action->shortcuts().isEmpty())
            continue;
        QStringList keys;
        // All keys of one command go into a single cell in the platform's own notation, joined by
        // a comma and a space.
        for (const QKeySequence &sequence : item.action->shortcuts())
            keys.append(sequence.toString(QKeySequence::NativeText));
        const int row = table->rowCount();
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(item.menu));
        table->setItem(row, 1, new QTableWidgetItem(item.command));
        table->setItem(row, 2, new QTableWidgetItem(keys.join(QStringLiteral(", "))));
    }
    // Columns are sized only after every row is in, so each fits its longest text; the last one
    // then stretches to the dialog's width.
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the rejecting role, so pressing it ends the dialog through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(buttons);
    resize(460, 420);
}

} // namespace vorka
