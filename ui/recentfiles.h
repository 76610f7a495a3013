#pragma once

#include <QObject>
#include <QStringList>

class QMenu;

namespace vorka {

// The File menu's "Recent files": the last files opened or saved, newest first, kept in the
// settings between runs. A file that is gone is shown greyed; "Remove missing files" drops those,
// "Clear list" drops all.
class RecentFiles : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxFiles = 8;

    // Fills menu each time it is about to show.
    RecentFiles(QMenu &menu, QObject *parent);

    QStringList files() const;
    // Puts path first (once), dropping the oldest beyond kMaxFiles.
    void add(const QString &path);
    void removeMissing();
    void clear();

signals:
    // An entry was chosen; the window opens it after asking about unsaved work.
    void openRequested(const QString &path);

private:
    void fill();
    void store(const QStringList &files);

    QMenu &m_menu;
};

} // namespace vorka
