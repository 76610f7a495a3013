#pragma once

#include <QStandardPaths>
#include <QTemporaryDir>

#include "ui/settings.h"

// Points the program's settings (the recent files, the window's place) at a folder of their own
// while this lives, so that a test neither reads nor writes the settings of the user running it.
// A later start of the program is a window made over the folder of an earlier one (reuse).
class TestSettings {
public:
    explicit TestSettings(const QString &reuse = {}) : m_path(reuse.isEmpty() ? m_folder.path() : reuse)
    {
        QStandardPaths::setTestModeEnabled(true);
        vorka::settings::setFilePath(m_path + QStringLiteral("/settings.json"));
    }

    QString path() const { return m_path; }
    QString filePath() const { return m_path + QStringLiteral("/settings.json"); }

private:
    QTemporaryDir m_folder;
    QString m_path;
};
