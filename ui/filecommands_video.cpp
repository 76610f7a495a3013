// The video beside the subtitles: the one chosen in Video → "Open video..." or dropped on the
// window, and the choice kept per subtitle file.
#include "ui/filecommands.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/filedialog.h"
#include "platform/messageboxes.h"
#include "ui/rangecontroller.h"
#include "ui/settings.h"
#include "ui/videopreview.h"

namespace vorka {

namespace {

// "subtitle path<TAB>video path", the latest first.
const QString kChosenVideos = QStringLiteral("video/chosen");
constexpr qsizetype kMaxChosenVideos = 50;

} // namespace

QString FileCommands::chosenVideo(const QString &subtitleFile)
{
    return settings::valueForFile(kChosenVideos, subtitleFile).value_or(QString());
}

void FileCommands::rememberVideo(const QString &subtitleFile, const QString &videoFile)
{
    settings::setValueForFile(kChosenVideos, subtitleFile, QFileInfo(videoFile).absoluteFilePath(), kMaxChosenVideos);
}

void FileCommands::openVideoFor(const QString &subtitleFile)
{
    m_parts.preview.OpenMatchingVideo(subtitleFile, chosenVideo(subtitleFile));
}

bool FileCommands::playVideo(const QString &path)
{
    m_parts.preview.stopPreview();
    if (!m_parts.preview.openVideo(path)) {
        m_messages.information(QStringLiteral("Cannot play %1.").arg(QFileInfo(path).fileName()));
        return false;
    }
    if (!m_documentFile.trimmed().isEmpty())
        rememberVideo(m_documentFile, path);
    m_parts.preview.startPreview();
    m_parts.preview.seekToRow(m_parts.range.highlightedRow() > 0 ? m_parts.range.highlightedRow() : 1);
    return true;
}

void FileCommands::openVideoCommand()
{
    // The Save dialog goes on starting with the subtitle file's name, not the video's.
    const QString previousName = m_fileDialog.fileName();
    m_fileDialog.setDialogTitle(QStringLiteral("Select video file"));
    m_fileDialog.setFilter(QStringLiteral("All Files|*"));
    m_fileDialog.setInitDir(m_documentFile.trimmed().isEmpty() ? QStringLiteral("My Documents")
                                                               : QFileInfo(m_documentFile).absolutePath());
    m_fileDialog.setFileName(QString());
    m_fileDialog.setCancelError(true);
    const bool chosen = m_fileDialog.showOpen();
    const QString video = m_fileDialog.fileName();
    m_fileDialog.setFileName(previousName);
    if (!chosen || video.trimmed().isEmpty())
        return;
    playVideo(video);
}

} // namespace vorka
