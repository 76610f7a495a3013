#include "ui/encodingmenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "core/codepageguess.h"

namespace vorka {

EncodingMenu::EncodingMenu(QMenu &menu, std::function<QString()> current, QObject *parent)
    : QObject(parent), m_menu(menu), m_current(std::move(current))
{
    m_menu.setObjectName(QStringLiteral("menuReopenEncoding"));
    connect(&m_menu, &QMenu::aboutToShow, this, &EncodingMenu::fill);
    fill();
}

QStringList EncodingMenu::encodings()
{
    QStringList names = {QStringLiteral("UTF-8"), QStringLiteral("UTF-16LE"), QStringLiteral("UTF-16BE")};
    for (const std::string &name : likelyCodePageNames())
        names.append(QString::fromStdString(name));
    return names;
}

void EncodingMenu::fill()
{
    for (QAction *old : m_menu.actions()) {
        m_menu.removeAction(old);
        old->setParent(nullptr);
        old->deleteLater();
    }
    const QString current = m_current();
    QStringList names = encodings();
    // A file read in an encoding the general detector found is marked too.
    if (!current.isEmpty() && !names.contains(current))
        names.append(current);
    if (m_group)
        m_group->deleteLater();
    auto *group = m_group = new QActionGroup(this);
    for (const QString &name : names) {
        QAction *action = m_menu.addAction(name);
        action->setObjectName(QStringLiteral("actionEncoding_") + name);
        action->setCheckable(true);
        action->setChecked(name == current);
        action->setEnabled(!current.isEmpty());
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, name] { emit reopenRequested(name); });
    }
}

} // namespace vorka
