#pragma once

#include <functional>
#include <memory>

#include <QUndoCommand>

#include "core/edit.h"

namespace vorka {

class SubtitleModel;

// One undo step: an edit of the document, applied by redo() (the push applies it) and reverted
// by undo(). afterChange, when given, runs after every redo and undo, so the window refreshes
// what depends on the document (the range, the labels).
class EditCommand : public QUndoCommand {
public:
    EditCommand(SubtitleModel &model, const QString &label, std::unique_ptr<Edit> edit,
                 std::function<void()> afterChange = {});

    void redo() override;
    void undo() override;

    const Edit &edit() const { return *m_edit; }

private:
    SubtitleModel &m_model;
    std::unique_ptr<Edit> m_edit;
    std::function<void()> m_afterChange;
};

} // namespace vorka
