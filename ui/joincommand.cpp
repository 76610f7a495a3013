/*
 * Runs the join: asks for a second file, reads it, builds the shifted subtitles with
 * joinedSubtitles and pushes them as one EditCommand. Once a non-empty path is chosen, every
 * outcome (a read error, a refused join, or a join) ends by resetting the range, making the first
 * row current and showing the read notes.
 */
#include "ui/joincommand.h"

#include <QFile>
#include <QUndoStack>

#include "core/join.h"
#include "core/srtreader.h"
#include "platform/filedialog.h"
#include "platform/messageboxes.h"
#include "ui/editcommand.h"
#include "ui/rangecontroller.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"

namespace vorka {

JoinCommand::JoinCommand(SubtitleModel &model, QUndoStack &undoStack, RangeController &range, SubtitleTableView &table,
                         FileDialog &fileDialog, MessageBoxes &messages, QObject *parent)
    : QObject(parent),
      m_model(model),
      m_undoStack(undoStack),
      m_range(range),
      m_table(table),
      m_fileDialog(fileDialog),
      m_messages(messages)
{
    setObjectName(QStringLiteral("JoinCommand"));
}

void JoinCommand::run()
{
    // The listener first hears an empty path, so no earlier file stays reported if the dialog is
    // cancelled.
    emit fileChosen(QString());
    m_fileDialog.setDialogTitle(QStringLiteral("Select .srt file to join"));
    m_fileDialog.setFilter(QStringLiteral("SRT Files|*.srt"));
    m_fileDialog.setInitDir(QStringLiteral("My Documents"));
    m_fileDialog.setCancelError(true);
    // A cancelled dialog ends the command with nothing reset.
    if (!m_fileDialog.showOpen())
        return;
    const QString path = m_fileDialog.fileName();
    emit fileChosen(path);
    // A blank path is still reported through fileChosen, then ends the command.
    if (path.trimmed().isEmpty())
        return;

    auto read = LoadJoinSrt(QFile::encodeName(path).toStdString());
    if (!read) {
        m_messages.information(QString::fromStdString(read.error().message()));
    } else {
        // The read notes are taken before joining, so they are shown even when the join is
        // refused.
        m_notes.take(*read, path);
        auto joined = joinedSubtitles(m_model.document(), read->document);
        if (!joined) {
            m_messages.beep();
            m_messages.information(
                QStringLiteral("Cannot join %1: %2").arg(path, QString::fromStdString(joined.error())));
        } else if (!joined->empty()) {
            const int count = m_model.document().subtitleCount();
            m_undoStack.push(new EditCommand(m_model, QStringLiteral("Join .srt"),
                                             std::make_unique<SpanEdit>(count + 1, 0, std::move(*joined), read->document.allExtras()),
                                             [this] {
                                                 m_range.ResetRange();
                                                 m_table.setCurrentRow(0);
                                             }));
            // QUndoStack::push has already run the edit, so the count read next includes the
            // joined subtitles.
            m_table.show();
            m_table.setTopRow(m_model.document().subtitleCount());
        }
    }
    // This runs after a read error, a refused join and a join alike.
    m_range.ResetRange();
    m_table.setCurrentRow(0);
    m_notes.show(m_messages);
}

} // namespace vorka
