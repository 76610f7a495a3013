#include "ui/editcommand.h"

#include "ui/subtitlemodel.h"

namespace vorka {

EditCommand::EditCommand(SubtitleModel &model, const QString &label, std::unique_ptr<Edit> edit,
                         std::function<void()> afterChange)
    : QUndoCommand(label), m_model(model), m_edit(std::move(edit)), m_afterChange(std::move(afterChange))
{
}

void EditCommand::redo()
{
    m_model.apply(*m_edit);
    if (m_afterChange)
        m_afterChange();
}

void EditCommand::undo()
{
    m_model.revert(*m_edit);
    if (m_afterChange)
        m_afterChange();
}

} // namespace vorka
