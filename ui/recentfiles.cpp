/*
 * Keeps the recent paths as one string list in the settings and mirrors it into the menu. Every
 * change goes through store(), which writes the list and rebuilds the menu, and the menu is also
 * rebuilt each time it is about to show, so greying reflects which files exist at that moment.
 * Choosing an entry only emits openRequested; opening the file is left to whoever is connected.
 */
#include "ui/recentfiles.h"

#include <algorithm>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "ui/settings.h"

namespace vorka {

namespace {

const QString kKey = QStringLiteral("recentFiles");

} // namespace

// The fill here gives the menu its items, with their object names, before it is first shown.
RecentFiles::RecentFiles(QMenu &menu, QObject *parent) : QObject(parent), m_menu(menu)
{
    m_menu.setObjectName(QStringLiteral("menuRecentFiles"));
    connect(&m_menu, &QMenu::aboutToShow, this, &RecentFiles::fill);
    fill();
}

QStringList RecentFiles::files() const
{
    // Blank entries are dropped and the list is cut to kMaxFiles, so a stored value with blanks or
    // extra entries still yields at most kMaxFiles paths.
    QStringList files = settings::value(kKey).toStringList();
    files.removeAll(QString());
    return files.mid(0, kMaxFiles);
}

void RecentFiles::add(const QString &path)
{
    if (path.trimmed().isEmpty())
        return;
    // Stored as an absolute path, so one file reached by two relative paths makes one entry;
    // removing it before prepending keeps it once. For example, [a, b, c] with add(b) becomes [b,
    // a, c].
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    list.removeAll(absolute);
    list.prepend(absolute);
    store(list.mid(0, kMaxFiles));
}

void RecentFiles::removeMissing()
{
    QStringList list = files();
    // Existence is checked now, not when the menu was last filled.
    list.removeIf([](const QString &path) { return !QFileInfo::exists(path); });
    store(list);
}

void RecentFiles::clear()
{
    store({});
}

void RecentFiles::store(const QStringList &files)
{
    // An empty list removes the key rather than storing an empty value.
    if (files.isEmpty())
        settings::remove(kKey);
    else
        settings::setValue(kKey, files);
    fill();
}

void RecentFiles::fill()
{
    // Deleted later: fill() may run from one of these items' own triggered().
    for (QAction *old : m_menu.actions()) {
        m_menu.removeAction(old);
        old->setParent(nullptr);
        old->deleteLater();
    }
    const QStringList list = files();
    int number = 0;
    for (const QString &path : list) {
        ++number;
        // The number is the item's key; an & in a file name is not.
        QString name = QDir::toNativeSeparators(path);
        // Doubling each & shows it literally, so only the leading number acts as the item's key:
        // with at most eight entries, the keys are 1 to 8.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *action = m_menu.addAction(QStringLiteral("&%1 %2").arg(number).arg(name));
        action->setObjectName(QStringLiteral("actionRecent%1").arg(number));
        action->setData(path);
        action->setEnabled(QFileInfo::exists(path));
        // path is captured by value, so each item keeps its own path after list goes out of scope.
        connect(action, &QAction::triggered, this, [this, path] { emit openRequested(path); });
    }
    if (list.isEmpty()) {
        QAction *none = m_menu.addAction(QStringLiteral("No recent files"));
        none->setEnabled(false);
    }
    m_menu.addSeparator();
    QAction *missing = m_menu.addAction(QStringLiteral("&Remove missing files"));
    missing->setObjectName(QStringLiteral("actionRemoveMissing"));
    // Enabled only when at least one listed file is gone.
    missing->setEnabled(std::any_of(list.begin(), list.end(), [](const QString &path) { return !QFileInfo::exists(path); }));
    connect(missing, &QAction::triggered, this, &RecentFiles::removeMissing);
    QAction *clearAll = m_menu.addAction(QStringLiteral("&Clear list"));
    clearAll->setObjectName(QStringLiteral("actionClearRecent"));
    clearAll->setEnabled(!list.isEmpty());
    connect(clearAll, &QAction::triggered, this, &RecentFiles::clear);
}

} // namespace vorka
