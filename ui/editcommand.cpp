#include "ui/editcommand.h"

#include <atomic>

namespace vorka {

namespace {

// Every step of a gesture has this id, so that the stack asks mergeWith(); the gesture decides.
constexpr int kGestureStepId = 0x56534754;

} // namespace

EditCommand::Gesture EditCommand::newGesture()
{
    static std::atomic<Gesture> last{kNoGesture};
    return ++last;
}

EditCommand::EditCommand(EditTarget &target, const QString &label, std::unique_ptr<Edit> edit,
                         std::function<void()> afterChange, Gesture gesture)
    : QUndoCommand(label),
      m_target(target),
      m_edit(std::move(edit)),
      m_afterChange(std::move(afterChange)),
      m_gesture(gesture)
{
}

void EditCommand::redo()
{
    m_target.apply(*m_edit);
    if (m_afterChange)
        m_afterChange();
    if (m_pushed)
        m_target.replayed();
    m_pushed = true;
}

void EditCommand::undo()
{
    m_target.revert(*m_edit);
    if (m_afterChange)
        m_afterChange();
    m_target.replayed();
}

int EditCommand::id() const
{
    return m_gesture == kNoGesture ? -1 : kGestureStepId;
}

bool EditCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const EditCommand *>(other);
    if (!next || next->m_gesture != m_gesture || &next->m_target != &m_target)
        return false;
    // The later step is already applied; its edit joins ours in order, and the stack deletes the
    // emptied step right after this.
    if (!m_joined) {
        auto group = std::make_unique<EditGroup>();
        m_joined = group.get();
        group->add(std::move(m_edit));
        m_edit = std::move(group);
    }
    m_joined->add(std::move(const_cast<EditCommand *>(next)->m_edit));
    // Named by its last part: typing that ends in a split is undone as the split.
    setText(next->text());
    return true;
}

} // namespace vorka
