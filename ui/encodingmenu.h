#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QActionGroup;
class QMenu;

namespace vorka {

// The File menu's "Reopen with encoding": first the common encodings (the Unicode ones and the code
// pages the reader guesses among), then a submenu per region with the rest of what iconv reads
// (encodingCatalog), the one the open file was read in marked. Choosing one asks the window to
// read the file again in it.
class EncodingMenu : public QObject {
    Q_OBJECT

public:
    // current gives the open document's encoding as an iconv name; "" when no file is open.
    EncodingMenu(QMenu &menu, std::function<QString()> current, QObject *parent);

    // The common names offered at the top, in the menu's order.
    static QStringList encodings();

signals:
    void reopenRequested(const QString &encoding);

private:
    void fill(bool withRegions);
    void addEncoding(QMenu &menu, const QString &name, const QString &current);
    static bool inCatalog(const QString &name);

    QMenu &m_menu;
    QList<QMenu *> m_regionMenus;
    std::function<QString()> m_current;
    QActionGroup *m_group = nullptr;
};

} // namespace vorka
