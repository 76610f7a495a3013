// Files dropped on the window: a subtitle file is opened, a video is played with the subtitles.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "ui/filebar.h"
#include "ui/mainwindow.h"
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

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const auto [kind, path] = droppedFile(event->mimeData());
    // A video needs subtitles to go with it, and nothing opens while a file is being chosen.
    const bool usable = m_fileBar->openButton()->isEnabled()
                        && (kind == DroppedKind::Subtitles || (kind == DroppedKind::Video && m_expanded));
    if (usable)
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const auto [kind, path] = droppedFile(event->mimeData());
    if (!m_fileBar->openButton()->isEnabled() || kind == DroppedKind::None
        || (kind == DroppedKind::Video && !m_expanded)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // After the drop has ended: the unsaved-work question must not hold the dragging program.
    QTimer::singleShot(0, this, [this, kind, path] {
        if (kind == DroppedKind::Subtitles)
            openFile(path);
        else
            playVideo(path);
    });
}

} // namespace vorka
