#pragma once

#include <functional>
#include <vector>

#include <QUndoCommand>

#include "core/document.h"

namespace vorka {

class SubtitleModel;

// Appends a joined file's subtitles at the end of the document; undo takes them off again.
class JoinCommand : public QUndoCommand {
public:
    // appended: the rows AppendJoined produced, already in the model; rowsBefore: the row
    // count (header included) before them. afterChange runs after every undo and redo.
    JoinCommand(SubtitleModel &model, int rowsBefore, std::vector<Subtitle> appended,
                std::function<void()> afterChange);

    void undo() override;
    void redo() override;

private:
    SubtitleModel &m_model;
    int m_rowsBefore;
    std::vector<Subtitle> m_appended;
    std::function<void()> m_afterChange;
    bool m_firstRedo = true;
};

} // namespace vorka
