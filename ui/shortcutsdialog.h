#pragma once

#include <QDialog>

class QMenuBar;

namespace vorka {

// Help > Keyboard shortcuts: every menu item that has keys, read from the menu bar itself so the
// table cannot fall behind the menus.
class ShortcutsDialog : public QDialog {
    Q_OBJECT

public:
    ShortcutsDialog(const QMenuBar &menuBar, QWidget *parent);
};

} // namespace vorka
