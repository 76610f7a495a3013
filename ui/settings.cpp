#include "ui/settings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QSettings>
#include <QStandardPaths>

#include "core/safefile.h"

namespace vorka::settings {

namespace {

struct Store {
    QString path;
    std::optional<QJsonObject> values; // read at the first use
};

Store &store()
{
    static Store instance;
    return instance;
}

// The file's bytes when it is a regular file small enough; nothing otherwise (and then a word on
// standard error, unless it is simply not there yet).
std::optional<QByteArray> readSmallFile(const QString &path)
{
    // Without O_NONBLOCK opening a named pipe would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT)
            qWarning("settings %s not read: %s", qPrintable(path), std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        qWarning("settings %s not read: it is not a regular file", qPrintable(path));
    } else if (info.st_size > kMaxBytes) {
        qWarning("settings %s not read: larger than %lld bytes", qPrintable(path), static_cast<long long>(kMaxBytes));
    } else {
        QByteArray read(static_cast<qsizetype>(kMaxBytes) + 1, Qt::Uninitialized);
        qsizetype filled = 0;
        while (filled < read.size()) {
            const ssize_t got = ::read(fd, read.data() + filled, static_cast<std::size_t>(read.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            filled += got;
        }
        // A file that grew past the limit while read is left as one that was too large.
        if (filled <= kMaxBytes)
            bytes = read.left(filled);
    }
    ::close(fd);
    return bytes;
}

// The settings of the versions before this file, "Vorka SRT.conf" in the same folder, carried
// over once when there is no settings file yet: the recent files, the window's place and the
// choices, so nobody loses them with the change. It is read only when it is a small regular file,
// like the settings file itself, and left where it is.
QJsonObject carriedOver(const QString &settingsPath)
{
    QJsonObject carried;
    const QString old = QFileInfo(settingsPath).absolutePath() + QStringLiteral("/Vorka SRT.conf");
    if (!QFileInfo::exists(old) || !readSmallFile(old))
        return carried;
    const QSettings previous(old, QSettings::IniFormat);
    for (const QString &key : {QStringLiteral("recentFiles"), QStringLiteral("window/maximized"),
                              QStringLiteral("table/showDurationAndReadingSpeed"), QStringLiteral("sync/findBreaks"),
                              QStringLiteral("sync/breakRangeSeconds")}) {
        if (previous.contains(key))
            carried.insert(key, QJsonValue::fromVariant(previous.value(key)));
    }
    // The window's place was a rectangle there; here it is its four numbers.
    const QRect place = previous.value(QStringLiteral("window/geometry")).toRect();
    if (place.isValid())
        carried.insert(QStringLiteral("window/geometry"),
                       QJsonArray{place.x(), place.y(), place.width(), place.height()});
    return carried;
}

QJsonObject &values()
{
    Store &s = store();
    if (!s.values) {
        s.values = QJsonObject();
        const QString path = filePath();
        if (const auto bytes = readSmallFile(path)) {
            const QJsonDocument document = QJsonDocument::fromJson(*bytes);
            if (document.isObject())
                s.values = document.object();
        } else if (!QFileInfo::exists(path)) {
            s.values = carriedOver(path);
        }
    }
    return *s.values;
}

void write()
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray bytes = QJsonDocument(values()).toJson();
    SafeWriteOptions options;
    options.regularFilesOnly = true;
    const auto written = writeFileSafely(
        QFile::encodeName(path).toStdString(),
        [&](const std::function<bool(std::string_view)> &put, std::string &) {
            return put(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        },
        options);
    if (!written)
        qWarning("settings %s not saved: %s", qPrintable(path), written.error().c_str());
}

} // namespace

QString filePath()
{
    Store &s = store();
    if (s.path.isEmpty())
        s.path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vorka/settings.json");
    return s.path;
}

void setFilePath(const QString &path)
{
    store().path = path;
    store().values.reset();
}

QVariant value(const QString &key, const QVariant &fallback)
{
    const auto found = values().constFind(key);
    return found == values().constEnd() ? fallback : found->toVariant();
}

void setValue(const QString &key, const QVariant &value)
{
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (values().value(key) == json)
        return;
    values().insert(key, json);
    write();
}

void remove(const QString &key)
{
    if (!values().contains(key))
        return;
    values().remove(key);
    write();
}

namespace {

// The start of path's entry in a list kept per file.
QString fileEntryKey(const QString &path)
{
    return QFileInfo(path).absoluteFilePath() + QLatin1Char('\t');
}

} // namespace

std::optional<QString> valueForFile(const QString &key, const QString &path)
{
    const QString start = fileEntryKey(path);
    for (const QString &entry : value(key).toStringList()) {
        if (entry.startsWith(start))
            return entry.mid(start.size());
    }
    return std::nullopt;
}

void setValueForFile(const QString &key, const QString &path, const QString &value, qsizetype kept)
{
    const QString start = fileEntryKey(path);
    QStringList entries = settings::value(key).toStringList();
    entries.removeIf([&start](const QString &entry) { return entry.startsWith(start); });
    entries.prepend(start + value);
    if (entries.size() > kept)
        entries.resize(kept);
    setValue(key, entries);
}

} // namespace vorka::settings
