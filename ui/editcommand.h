#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QUndoCommand>

#include "core/edit.h"

namespace vorka {

// What an undo step changes: the document, through edits that apply and revert themselves and
// tell the views what they touched (the table's model).
class EditTarget {
public:
    virtual void apply(Edit &edit) = 0;
    virtual void revert(Edit &edit) = 0;
    // After an undo or a redo from the history (not the first apply of a new step): the views may
    // bring what changed into sight.
    virtual void replayed() {}

protected:
    ~EditTarget() = default;
};

// One undo step: an edit of the document, applied by redo() (the push applies it) and reverted
// by undo(). afterChange, when given, runs after every redo and undo, so the window refreshes
// what depends on the document (the range, the labels).
//
// A step may belong to a gesture: an edge dragged or a field typed into pushes a step for every
// move or key, each with the gesture's key, and the stack joins them into the first, so that one
// undo takes the whole gesture back. Steps of other gestures, or of none, are never joined. The
// joined step takes the name of the last one.
class EditCommand : public QUndoCommand {
public:
    using Gesture = std::uint64_t;
    static constexpr Gesture kNoGesture = 0;
    // A key no gesture had before.
    static Gesture newGesture();

    EditCommand(EditTarget &target, const QString &label, std::unique_ptr<Edit> edit,
                std::function<void()> afterChange = {}, Gesture gesture = kNoGesture);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    const Edit &edit() const { return *m_edit; }

private:
    EditTarget &m_target;
    std::unique_ptr<Edit> m_edit;
    std::function<void()> m_afterChange;
    Gesture m_gesture;
    // m_edit once a later step was joined to it.
    EditGroup *m_joined = nullptr;
    // Up after the first redo, the one the push runs.
    bool m_pushed = false;
};

} // namespace vorka
