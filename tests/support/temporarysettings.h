#pragma once

#include <QSettings>
#include <QTemporaryDir>

namespace vorka::testing {

// The settings of a window under test: a folder of their own, empty at first (every test starts
// as a first start) and gone afterwards. No test reads or writes the user's settings.
// A later start of the program is a window made over the folder of an earlier one (reuse).
struct TemporarySettings {
    QTemporaryDir folder;

    explicit TemporarySettings(const QString &reuse = {})
    {
        const QString path = reuse.isEmpty() ? folder.path() : reuse;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    }

    QString path() const { return folder.path(); }
};

} // namespace vorka::testing
