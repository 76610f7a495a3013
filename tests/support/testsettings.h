#pragma once

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// Points the program's settings (the recent files, the window's place) at a folder of their own
// while this lives, so that a test neither reads nor writes the settings of the user running it.
// A later start of the program is a window made over the folder of an earlier one (reuse).
class TestSettings {
public:
    explicit TestSettings(const QString &reuse = {}) : m_path(reuse.isEmpty() ? m_folder.path() : reuse)
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_path);
    }

    QString path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    QString m_path;
};
