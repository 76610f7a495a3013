#pragma once

#include <QObject>

#include "ui/readnotes.h"

class QUndoStack;

namespace vorka {

class FileDialog;
class MessageBoxes;
class RangeController;
class SubtitleModel;
class SubtitleTableView;

// "Join .srt": a second file's subtitles appended after the last one, their times moved on by the
// list's end (core/join.h), as one undo step; the range becomes the whole list.
class JoinCommand : public QObject {
    Q_OBJECT

public:
    JoinCommand(SubtitleModel &model, QUndoStack &undoStack, RangeController &range, SubtitleTableView &table,
                FileDialog &fileDialog, MessageBoxes &messages, QObject *parent);

    void run();

signals:
    // The file the dialog chose (SubtitleFile), empty for none.
    void fileChosen(const QString &path);

private:
    SubtitleModel &m_model;
    QUndoStack &m_undoStack;
    RangeController &m_range;
    SubtitleTableView &m_table;
    FileDialog &m_fileDialog;
    MessageBoxes &m_messages;
    PendingReadNotes m_notes;
};

} // namespace vorka
