/*
 * Lists the menu bar's commands with their menu paths and keeps the keys the user assigns in the
 * settings. start stores every listed action's shortcuts as a dynamic property before applying
 * kept ones, so defaults and assign compare against the keys the actions had at start; assign
 * stores only keys that differ from those.
 */
#include "ui/keymap.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include "ui/settings.h"

namespace vorka {

namespace {

// Name of the dynamic property holding an action's starting keys.
const char *const kDefaults = "vorkaDefaultKeys";

QString settingsKey(const QAction &action)
{
    return QStringLiteral("keys.") + action.objectName();
}

QString plainText(QString text)
{
    // Every '&' is removed, so "&File" becomes "File".
    return text.remove(QLatin1Char('&'));
}

// Name of the property that marks a submenu as a list of choices.
const char *const kChoices = "vorkaChoices";

void collect(const QMenu &menu, const QString &path, QList<MenuCommand> &commands)
{
    for (QAction *action : menu.actions()) {
        if (action->isSeparator())
            continue;
        if (const QMenu *submenu = action->menu()) {
            // A marked submenu is skipped whole, with all its items; an unmarked one adds its
            // title to the path.
            if (!submenu->property(kChoices).toBool())
                collect(*submenu, path + QStringLiteral(" \u2192 ") + plainText(action->text()), commands);
            continue;
        }
        // The undo items carry the step's name; the command is named alone.
        QString command = plainText(action->text());
        // An item such as "Undo Join .srt" is listed as "Undo".
        if (command.startsWith(QLatin1String("Undo")))
            command = QStringLiteral("Undo");
        else if (command.startsWith(QLatin1String("Redo")))
            command = QStringLiteral("Redo");
        commands.append({action, path, command});
    }
}

} // namespace

QList<MenuCommand> menuCommands(const QMenuBar &menuBar)
{
    QList<MenuCommand> commands;
    for (QAction *menuAction : menuBar.actions()) {
        if (const QMenu *menu = menuAction->menu())
            collect(*menu, plainText(menuAction->text()), commands);
    }
    return commands;
}

void markAsChoices(QMenu &menu)
{
    menu.setProperty(kChoices, true);
}

namespace keymap {

void start(const QMenuBar &menuBar)
{
    for (const MenuCommand &item : menuCommands(menuBar)) {
        QAction &action = *item.action;
        // The defaults are recorded before any kept keys are applied, and also for actions with no
        // object name.
        action.setProperty(kDefaults, QVariant::fromValue(action.shortcuts()));
        if (action.objectName().isEmpty())
            continue;
        const QVariant kept = settings::value(settingsKey(action));
        // With no kept value, the action keeps its default keys.
        if (!kept.isValid())
            continue;
        const QString text = kept.toString().trimmed();
        // An empty kept text means no keys at all.
        const QList<QKeySequence> keys =
            text.isEmpty() ? QList<QKeySequence>() : QKeySequence::listFromString(text, QKeySequence::PortableText);
        // A text no key reads from (written by hand, or by another version) leaves the default.
        const bool readable = std::all_of(keys.cbegin(), keys.cend(), [](const QKeySequence &key) {
            return !key.isEmpty() && key[0].key() != Qt::Key_unknown;
        });
        if (readable)
            action.setShortcuts(keys);
    }
}

QList<QKeySequence> defaults(const QAction &action)
{
    // An action that start never saw has no such property and gets an empty list.
    return action.property(kDefaults).value<QList<QKeySequence>>();
}

void assign(QAction &action, const QList<QKeySequence> &keys)
{
    action.setShortcuts(keys);
    // Without an object name the keys hold for this run only and are never stored.
    if (action.objectName().isEmpty())
        return;
    // Going back to the defaults removes the stored entry instead of writing it.
    if (keys == defaults(action))
        settings::remove(settingsKey(action));
    else
        settings::setValue(settingsKey(action), QKeySequence::listToString(keys, QKeySequence::PortableText));
}

} // namespace keymap

} // namespace vorka
