#include "ui/dropopener.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "ui/filebar.h"
#include "ui/filecommands.h"
#include "ui/formpanel.h"
#include "ui/picturebutton.h"

namespace vorka {

namespace {

enum class DroppedKind { None, Subtitles, Video };

// What the player is asked to open; anything else mpv plays is better opened beside its .srt.
bool isVideoSuffix(const QString &suffix)
{
    static const QStringList videos = {QStringLiteral("avi"), QStringLiteral("mpg"), QStringLiteral("mpeg"),
                                       QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mkv"),
                                       QStringLiteral("mov"), QStringLiteral("webm"), QStringLiteral("wmv"),
                                       QStringLiteral("ts"),  QStringLiteral("ogv")};
    return videos.contains(suffix, Qt::CaseInsensitive);
}

// The first local file of the drop, and what it is.
std::pair<DroppedKind, QString> droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {DroppedKind::None, {}};
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        if (!file.isFile())
            continue;
        if (file.suffix().compare(QLatin1String("srt"), Qt::CaseInsensitive) == 0)
            return {DroppedKind::Subtitles, file.absoluteFilePath()};
        if (isVideoSuffix(file.suffix()))
            return {DroppedKind::Video, file.absoluteFilePath()};
    }
    return {DroppedKind::None, {}};
}

} // namespace

DropOpener::DropOpener(QWidget &window, FormPanel &form, FileCommands &files)
    : QObject(&window), m_form(form), m_files(files)
{
    setObjectName(QStringLiteral("DropOpener"));
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool DropOpener::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto *drag = static_cast<QDropEvent *>(event);
        if (usable(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        dropped(static_cast<QDropEvent *>(event));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool DropOpener::usable(const QMimeData *data) const
{
    const auto [kind, path] = droppedFile(data);
    // A video needs subtitles to go with it, and nothing opens while a file is being chosen.
    return m_form.fileBar().openButton()->isEnabled()
           && (kind == DroppedKind::Subtitles || (kind == DroppedKind::Video && m_form.isExpanded()));
}

void DropOpener::dropped(QDropEvent *event)
{
    if (!usable(event->mimeData())) {
        event->ignore();
        return;
    }
    const auto [kind, path] = droppedFile(event->mimeData());
    event->acceptProposedAction();
    // After the drop has ended: the unsaved-work question must not hold the dragging program.
    QTimer::singleShot(0, this, [this, kind, path] {
        if (kind == DroppedKind::Subtitles)
            m_files.openFile(path);
        else
            m_files.playVideo(path);
    });
}

} // namespace vorka
