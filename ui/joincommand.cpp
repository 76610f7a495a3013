#include "ui/joincommand.h"

#include "ui/subtitlemodel.h"

namespace vorka {

JoinCommand::JoinCommand(SubtitleModel &model, int rowsBefore, std::vector<Subtitle> appended,
                         std::function<void()> afterChange)
    : QUndoCommand(QStringLiteral("Join .srt")),
      m_model(model),
      m_rowsBefore(rowsBefore),
      m_appended(std::move(appended)),
      m_afterChange(std::move(afterChange))
{
}

void JoinCommand::undo()
{
    m_model.truncate(m_rowsBefore);
    if (m_afterChange)
        m_afterChange();
}

void JoinCommand::redo()
{
    // The first redo comes from QUndoStack::push, after the join already put the rows in.
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    m_model.append(m_appended);
    if (m_afterChange)
        m_afterChange();
}

} // namespace vorka
