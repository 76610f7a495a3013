#pragma once

#include <QObject>

class QWidget;

namespace vorka {

class CellEditors;
class RangeController;
class SubtitleModel;

// Undo and Redo belong to the document. Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z reach the window's undo
// stack wherever the focus is in the window (an offset field keeps no undo of its own), except
// while a cell editor is open: there they undo the typing. After an undo or a redo the table
// shows the first subtitle that changed, made the highlighted row.
class DocumentUndo : public QObject {
    Q_OBJECT

public:
    DocumentUndo(QWidget &window, SubtitleModel &model, CellEditors &editors, RangeController &range);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showChange(int first);

    QWidget &m_window;
    SubtitleModel &m_model;
    CellEditors &m_editors;
    RangeController &m_range;
};

} // namespace vorka
