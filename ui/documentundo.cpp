#include "ui/documentundo.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ui/celleditors.h"
#include "ui/rangecontroller.h"
#include "ui/subtitlemodel.h"
#include "ui/texteditor.h"
#include "ui/timeeditor.h"

namespace vorka {

namespace {

bool isUndoOrRedo(const QKeyEvent &key)
{
    const QKeyCombination pressed = key.keyCombination();
    const auto modifiers = pressed.keyboardModifiers() & ~Qt::KeypadModifier;
    return (modifiers == Qt::ControlModifier && (pressed.key() == Qt::Key_Z || pressed.key() == Qt::Key_Y))
           || (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && pressed.key() == Qt::Key_Z);
}

} // namespace

DocumentUndo::DocumentUndo(QWidget &window, SubtitleModel &model, CellEditors &editors, RangeController &range)
    : QObject(&window), m_window(window), m_model(model), m_editors(editors), m_range(range)
{
    // A text field asks for the undo keys before the window's shortcuts see them; only the
    // application hears that request before the field answers it.
    qApp->installEventFilter(this);
    connect(&model, &SubtitleModel::changeReplayed, this, [this](int first, int) { showChange(first); });
}

bool DocumentUndo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget *>(watched)->window() != &m_window || !isUndoOrRedo(*static_cast<QKeyEvent *>(event)))
        return false;
    if (m_editors.timeEditor().isOpen() || m_editors.textEditor().isOpen())
        return false;
    // Nobody claims the key: the window's Undo or Redo takes it.
    event->ignore();
    return true;
}

void DocumentUndo::showChange(int first)
{
    const int row = std::min(first, m_model.document().subtitleCount());
    if (row >= 1)
        m_range.highlightRow(row);
}

} // namespace vorka
