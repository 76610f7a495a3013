#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace vorka {

// A command of the menu bar as the keyboard pages name it.
struct MenuCommand {
    QAction *action = nullptr;
    QString menu;
    QString command;
};

// The items of the menu bar's menus, in order, and those of their submenus, named by the path of
// menus ("Sync → Breaks within"). The submenus marked as lists of choices are left out.
QList<MenuCommand> menuCommands(const QMenuBar &menuBar);

// Marks a submenu as a list of choices rebuilt as it changes (the files opened lately, the
// encodings, the dictionaries): its items are no commands with keys of their own.
void markAsChoices(QMenu &menu);

// The keys of the window's commands, kept in the settings by each action's object name as
// portable text ("Ctrl+Shift+A"; several keys separated by "; ", none as an empty text). Only the
// keys that differ from the defaults are kept.
namespace keymap {

// Remembers every command's present keys as its defaults, then puts the kept keys in force. Run
// once, after every menu of the window is built.
void start(const QMenuBar &menuBar);
// The keys the command had when the window started.
QList<QKeySequence> defaults(const QAction &action);
// Puts keys in force and keeps them (or forgets them when they are the defaults).
void assign(QAction &action, const QList<QKeySequence> &keys);

} // namespace keymap

} // namespace vorka
