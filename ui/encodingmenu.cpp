/*
 * Keeps the "Reopen with encoding" menu filled: the constructor lists only the common names, and
 * every aboutToShow rebuilds the whole menu with one submenu per catalog group. Each rebuild drops
 * the old actions, region menus and exclusive QActionGroup, then asks the callback for the current
 * encoding again and checks the entry that matches it. Choosing any entry emits reopenRequested
 * with that entry's name.
 */
#include "ui/encodingmenu.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "core/codepageguess.h"
#include "ui/encodingcatalog.h"

namespace vorka {

EncodingMenu::EncodingMenu(QMenu &menu, std::function<QString()> current, QObject *parent)
    : QObject(parent), m_menu(menu), m_current(std::move(current))
{
    m_menu.setObjectName(QStringLiteral("menuReopenEncoding"));
    connect(&m_menu, &QMenu::aboutToShow, this, [this] { fill(true); });
    // The regions wait for the menu to open: listing them loads every iconv module there is.
    fill(false);
}

QStringList EncodingMenu::encodings()
{
    QStringList names = {QStringLiteral("UTF-8"), QStringLiteral("UTF-16LE"), QStringLiteral("UTF-16BE")};
    for (const std::string &name : likelyCodePageNames())
        names.append(QString::fromStdString(name));
    return names;
}

void EncodingMenu::fill(bool withRegions)
{
    m_menu.clear();
    // deleteLater rather than delete: fill runs from the menu's own aboutToShow, so the old
    // objects stay alive until control is back in the event loop.
    for (QMenu *old : m_regionMenus)
        old->deleteLater();
    m_regionMenus.clear();
    if (m_group)
        m_group->deleteLater();
    m_group = new QActionGroup(this);

    const QString current = m_current();
    const QStringList common = encodings();
    QStringList atTop = common;
    // A file read in an encoding offered nowhere else is marked at the top.
    if (!current.isEmpty() && !atTop.contains(current) && !inCatalog(current))
        atTop.append(current);
    for (const QString &name : atTop)
        addEncoding(m_menu, name, current);
    if (!withRegions)
        return;
    m_menu.addSeparator();
    for (const EncodingGroup &group : encodingCatalog()) {
        QMenu *region = nullptr;
        for (const std::string &utf8 : group.names) {
            const QString name = QString::fromStdString(utf8);
            // Names already listed at the top are left out of their region, and a submenu is made
            // only at its first remaining name, so a region whose names are all common gets none.
            if (common.contains(name))
                continue;
            if (!region) {
                region = m_menu.addMenu(QString::fromStdString(group.title));
                m_regionMenus.append(region);
            }
            addEncoding(*region, name, current);
        }
    }
}

bool EncodingMenu::inCatalog(const QString &name)
{
    const std::string wanted = name.toStdString();
    for (const EncodingGroup &group : encodingCatalog()) {
        if (std::find(group.names.begin(), group.names.end(), wanted) != group.names.end())
            return true;
    }
    return false;
}

void EncodingMenu::addEncoding(QMenu &menu, const QString &name, const QString &current)
{
    QAction *action = menu.addAction(name);
    action->setObjectName(QStringLiteral("actionEncoding_") + name);
    action->setCheckable(true);
    action->setChecked(name == current);
    // With no file open the current name is empty and every entry is disabled, as there is nothing
    // to reopen.
    action->setEnabled(!current.isEmpty());
    m_group->addAction(action);
    connect(action, &QAction::triggered, this, [this, name] { emit reopenRequested(name); });
}

} // namespace vorka
