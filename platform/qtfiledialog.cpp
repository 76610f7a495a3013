/*
 * Runs the file dialog with Qt's non-native QFileDialog. pick builds a modal dialog for the
 * requested mode, turns the stored filter into a Qt name filter and starts in the folder of the
 * previous answer. confirmOverwrite asks the replace question that the dialog itself is told not
 * to ask.
 */
#include "platform/qtfiledialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace vorka {

QString QtFileDialog::qtNameFilter(const QString &filter)
{
    // A filter without a bar is passed on unchanged. For example, "List Files|*.srt;*.SUB" becomes
    // "List Files (*.srt *.SRT *.SUB *.sub)", because each pattern adds its own, lower and upper
    // case forms only once.
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return filter;
    const QString description = filter.left(bar);
    QStringList patterns;
    // Linux file names are case sensitive; "*.SRT" should still list film.srt.
    for (const QString &pattern : filter.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const QString &variant : {pattern, pattern.toLower(), pattern.toUpper()}) {
            if (!patterns.contains(variant))
                patterns.append(variant);
        }
    }
    return QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
}

std::optional<QString> QtFileDialog::pick(Mode mode)
{
    QFileDialog dialog(m_parent, dialogTitle());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The overwrite question is asked by FileDialog::show after the name rule ran.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode == Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!filter().isEmpty())
        dialog.setNameFilter(qtNameFilter(filter()));

    // Only an absolute previous name replaces the resolved initial folder; a relative one still
    // preselects its file name.
    const QFileInfo previous(fileName());
    QString folder = resolveFolder(initDir());
    if (!fileName().isEmpty() && previous.isAbsolute()) {
        // The previous answer's folder wins, as the last folder used does in the platform dialogs.
        folder = previous.absolutePath();
    }
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (!fileName().isEmpty())
        dialog.selectFile(previous.fileName());

    // Cancelling, or accepting with nothing selected, gives nullopt; otherwise the first selected
    // path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool QtFileDialog::confirmOverwrite(const QString &path)
{
    QMessageBox box(QMessageBox::Warning, dialogTitle(),
                    QStringLiteral("%1 already exists.\nDo you want to replace it?")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    // No is the default, so pressing Enter does not replace the file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace vorka
