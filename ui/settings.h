#pragma once

#include <optional>

#include <QString>
#include <QVariant>

namespace vorka {

// The window's settings (the recent files, its size and place, a few choices), kept between runs
// in one small JSON file, ~/.config/Vorka/settings.json. The file is read once, and only when it
// is a regular file of at most kMaxBytes: a pipe, a device or a huge file behind that name
// leaves the defaults, and the window still appears at once. Each change is written through the
// same safe save as a subtitle file, which never writes into anything but a regular file.
namespace settings {

constexpr qint64 kMaxBytes = 256 * 1024;

// The value under key; fallback when there is none.
QVariant value(const QString &key, const QVariant &fallback = {});
// Booleans, numbers, texts and lists of texts.
void setValue(const QString &key, const QVariant &value);
void remove(const QString &key);

// A value kept for each file under key, as a list of "path<TAB>value" entries, the file used
// last first: the value for path (absolute or not), nothing when it has none.
std::optional<QString> valueForFile(const QString &key, const QString &path);
// Sets path's value, first in the list; the list keeps the latest `kept` files.
void setValueForFile(const QString &key, const QString &path, const QString &value, qsizetype kept);

// The file the settings live in; setting it reads that file afresh (the tests give each window
// a folder of its own).
QString filePath();
void setFilePath(const QString &path);

} // namespace settings

} // namespace vorka
