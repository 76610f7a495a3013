#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QActionGroup;
class QMenu;

namespace vorka {

// The File menu's "Reopen with encoding": the encodings the reader knows (the Unicode ones and the
// code pages it guesses among), the one the open file was read in marked. Choosing one asks the
// window to read the file again in it.
class EncodingMenu : public QObject {
    Q_OBJECT

public:
    // current gives the open document's encoding as an iconv name; "" when no file is open.
    EncodingMenu(QMenu &menu, std::function<QString()> current, QObject *parent);

    // The names offered, in the menu's order.
    static QStringList encodings();

signals:
    void reopenRequested(const QString &encoding);

private:
    void fill();

    QMenu &m_menu;
    std::function<QString()> m_current;
    QActionGroup *m_group = nullptr;
};

} // namespace vorka
