// Saving the table to an .srt file and joining a second file to its end.
#include <QFile>
#include <QUndoStack>

#include "core/join.h"
#include "core/srtreader.h"
#include "core/srtwriter.h"
#include "platform/filedialog.h"
#include "platform/messageboxes.h"
#include "ui/editcommand.h"
#include "ui/mainwindow.h"
#include "ui/readnotes.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"

namespace vorka {

void MainWindow::saveCommand()
{
    saveDocument();
}

bool MainWindow::saveDocument()
{
    if (m_model->document().isEmpty()) {
        m_messages.information(QStringLiteral("Nothing to save.    "));
        return false;
    }
    m_subtitleFile.clear();
    m_fileDialog.setDialogTitle(QStringLiteral("Select .srt file"));
    m_fileDialog.setFilter(QStringLiteral("SRT Files|*.SRT"));
    m_fileDialog.setCancelError(true);
    m_fileDialog.setFlags(FileDialog::OverwritePrompt);
    // The dialog asks about replacing the file that will really be written, suffix included.
    m_fileDialog.setSaveNameRule(
        [](const QString &chosen) { return QString::fromStdString(srtFileName(chosen.toStdString())); });
    if (!m_fileDialog.showSave())
        return false;
    m_subtitleFile = m_fileDialog.fileName();
    if (m_subtitleFile.trimmed().isEmpty())
        return false;

    const QString target = QString::fromStdString(srtFileName(m_subtitleFile.toStdString()));
    auto written = SaveSrt(m_model->document(), QFile::encodeName(target).toStdString());
    if (!written) {
        m_messages.information(QString::fromStdString(written.error().message()));
        return false;
    }
    m_subtitleFile = target;
    m_documentFile = target;
    m_undoStack->setClean();
    m_table->setCurrentRow(0);
    return true;
}

void MainWindow::joinCommand()
{
    m_subtitleFile.clear();
    m_fileDialog.setDialogTitle(QStringLiteral("Select .srt file to join"));
    m_fileDialog.setFilter(QStringLiteral("SRT Files|*.srt"));
    m_fileDialog.setInitDir(QStringLiteral("My Documents"));
    m_fileDialog.setCancelError(true);
    if (!m_fileDialog.showOpen())
        return;
    m_subtitleFile = m_fileDialog.fileName();
    if (m_subtitleFile.trimmed().isEmpty())
        return;

    auto read = LoadJoinSrt(QFile::encodeName(m_subtitleFile).toStdString());
    if (!read) {
        m_scratchModel->setDocument(SubtitleDocument());
        m_messages.information(QString::fromStdString(read.error().message()));
    } else {
        m_scratchModel->setDocument(read->document);
        m_pendingNotes.clear();
        m_pendingNotes = readNoteLines(*read);
        m_pendingNotesFile = m_subtitleFile;

        auto joined = joinedSubtitles(m_model->document(), read->document);
        if (!joined) {
            m_messages.beep();
            m_messages.information(QStringLiteral("Cannot join %1: %2")
                                       .arg(m_subtitleFile, QString::fromStdString(joined.error())));
        } else if (!joined->empty()) {
            const int count = m_model->document().subtitleCount();
            m_undoStack->push(new EditCommand(*m_model, QStringLiteral("Join .srt"),
                                              std::make_unique<SpanEdit>(count + 1, 0, std::move(*joined)),
                                              [this] { documentRowsChanged(); }));
            m_table->show();
            m_table->setTopRow(m_model->document().subtitleCount());
        }
    }
    ResetRange();
    m_table->setCurrentRow(0);
    showReadNotes();
}

void MainWindow::documentRowsChanged()
{
    ResetRange();
    m_table->setCurrentRow(0);
}

} // namespace vorka
