/*
 * Runs the shared file dialog, applies the save-name rule and overwrite question around the
 * platform pick(), and maps the initial folder name to a real folder.
 */
#include "platform/filedialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vorka {

bool FileDialog::show(Mode mode)
{
    for (;;) {
        std::optional<QString> chosen = pick(mode);
        if (!chosen)
            return !m_cancelError;
        QString name = *chosen;
        if (mode == Save && m_saveNameRule)
            name = m_saveNameRule(name);
        if (mode == Save && (m_flags & OverwritePrompt) && QFileInfo::exists(name)
            && !confirmOverwrite(name)) {
            // "No" to the question returns to the dialog, as the platform dialogs do.
            m_fileName = *chosen;
            continue;
        }
        m_fileName = name;
        return true;
    }
}

QString FileDialog::resolveFolder(const QString &initDir)
{
    if (initDir.isEmpty())
        return {};
    if (initDir.compare(QStringLiteral("My Documents"), Qt::CaseInsensitive) == 0) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Falls back to the home folder when the Documents folder does not exist.
        return QFileInfo(documents).isDir() ? documents : QDir::homePath();
    }
    return initDir;
}

} // namespace vorka
