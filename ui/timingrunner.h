#pragma once

#include <functional>

#include <QString>

#include "timing/outcome.h"

class QUndoStack;

namespace vorka {

class MessageBoxes;
class SubtitleModel;

// How the window carries out an operation of timing/: it runs it, puts the change it computed on
// the undo stack as one named step (whose push applies it) and shows what the operation reports.
// Shared by every command that retimes the list, so that all of them undo and speak alike.
class TimingRunner {
public:
    TimingRunner(SubtitleModel &model, QUndoStack &undoStack, MessageBoxes &messages);

    // Runs operation and shows its outcome; afterChange runs after the change and after every undo
    // and redo of it. True when the operation applied.
    bool run(const QString &label, const std::function<TimingResult()> &operation, std::function<void()> afterChange);
    // Shows an outcome's messages in order; a failure is said with its reason.
    void show(const Outcome &outcome);
    // The undo step's name of a command, with what it took filled in.
    static QString undoLabel(TimingCommand command, const QString &first = {}, const QString &second = {});

private:
    SubtitleModel &m_model;
    QUndoStack &m_undoStack;
    MessageBoxes &m_messages;
};

} // namespace vorka
