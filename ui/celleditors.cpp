#include "ui/celleditors.h"

#include <algorithm>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QUndoStack>

#include "platform/messageboxes.h"
#include "ui/editcommand.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/texteditor.h"
#include "ui/timeeditor.h"
#include "ui/timefield.h"

namespace vorka {

namespace {

// Focus that leaves for a popup (a field's own context menu) or for another application comes
// back to the same control; the editor stays open through it.
bool focusReallyLeft(const QEvent *event)
{
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

constexpr int kFirstEditable = static_cast<int>(Column::Start);
constexpr int kLastEditable = static_cast<int>(Column::Text);

// Holds a flag up while the editors are closed by the program, so that the focus moving away
// from them at that moment is not taken for the user leaving them.
class Closing {
public:
    explicit Closing(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~Closing() { m_flag = m_was; }

private:
    bool &m_flag;
    bool m_was;
};

} // namespace

CellEditors::CellEditors(SubtitleTableView &table, TimeEditor &timeEditor, TextEditor &textEditor, SubtitleModel &model,
                         QUndoStack &undoStack, MessageBoxes &messages, QObject *parent)
    : QObject(parent),
      m_model(model),
      m_undoStack(undoStack),
      m_messages(messages),
      m_table(&table),
      m_time(&timeEditor),
      m_text(&textEditor)
{
    setObjectName(QStringLiteral("CellEditors"));

    connect(m_table, &QAbstractItemView::clicked, this, &CellEditors::tableClick);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &CellEditors::tableDoubleClick);
    connect(m_table, &SubtitleTableView::editRequested, this, &CellEditors::editCurrentCell);
    connect(m_table, &SubtitleTableView::typedInto, this, &CellEditors::typeIntoCurrentCell);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) { leaveCell(previous); });
    connect(m_table->verticalScrollBar(), &QAbstractSlider::valueChanged, this, &CellEditors::tableScroll);
    connect(m_table->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &CellEditors::tableScroll);
    // Rows that come or go under an open editor take its cell with them.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, &CellEditors::closeBoth);
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CellEditors::closeBoth);

    m_time->field()->installEventFilter(this);
    m_text->field()->installEventFilter(this);
    // The panel deletes the table before the editors; the focus leaving a dying editor after
    // that is no user's doing.
    connect(m_table, &QObject::destroyed, this, [this] { m_table = nullptr; });
}

bool CellEditors::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_table)
        return false;
    const bool timeField = m_time->isField(qobject_cast<QWidget *>(watched));
    const bool editor = timeField || watched == m_text->field();
    if (editor && event->type() == QEvent::KeyPress && editorKey(*static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::FocusOut && !m_closing && focusReallyLeft(event)) {
        // The focus has already gone; the application names the control that has it now.
        if (timeField)
            timeFocusLost(QApplication::focusWidget());
        else if (watched == m_text->field() && m_text->isOpen())
            commitEdit();
    }
    return QObject::eventFilter(watched, event);
}

bool CellEditors::editorKey(const QKeyEvent &key)
{
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Escape:
        cancelEdit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift+Enter is a new line in a text; Ctrl+Enter belongs to the window's commands.
        if (modifiers == Qt::ShiftModifier && m_text->field()->hasFocus()) {
            m_text->insertLineBreak();
            return true;
        }
        if (modifiers != Qt::NoModifier)
            return false;
        commitAndMove(1, 0);
        return true;
    case Qt::Key_Tab:
        if (modifiers != Qt::NoModifier)
            return false;
        commitAndMove(0, 1);
        return true;
    case Qt::Key_Backtab:
        commitAndMove(0, -1);
        return true;
    default:
        return false;
    }
}

void CellEditors::tableClick(const QModelIndex &clicked)
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid() || !clicked.isValid() || clicked.column() != static_cast<int>(Column::Number))
        return;
    // The whole subtitle, with the slider and the video following it.
    const int row = SubtitleModel::documentRow(current);
    m_table->setCurrentRow(row);
    emit rowPicked(row);
    m_text->clear();
}

bool CellEditors::opensEditor(const QModelIndex &index)
{
    return index.isValid() && index.column() >= kFirstEditable && index.column() <= kLastEditable;
}

void CellEditors::tableDoubleClick(const QModelIndex &clicked)
{
    if (!opensEditor(clicked))
        return;
    if (m_table->currentIndex() != clicked)
        m_table->moveCurrentCell(SubtitleModel::documentRow(clicked), clicked.column());
    editCurrentCell();
}

void CellEditors::typeIntoCurrentCell(const QString &text)
{
    const QModelIndex current = m_table->currentIndex();
    if (!opensEditor(current))
        return;
    if (current.column() == kLastEditable) {
        // Not the cell's text first: a long one would be read into the editor for nothing.
        m_editCell = current;
        bringIntoView(current);
        m_text->openTyped(currentCellRect(), text);
        return;
    }
    // A time is typed from its hours on, over a time that starts from zero.
    if (!text.at(0).isDigit())
        return;
    m_editCell = current;
    bringIntoView(current);
    m_time->open(currentCellRect(), QStringLiteral("00:00:00,000"));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_0 + text.at(0).digitValue(), Qt::NoModifier, text.left(1));
    QApplication::sendEvent(m_time->field(), &typed);
}

void CellEditors::bringIntoView(const QModelIndex &cell)
{
    // The table scrolls a clicked cell into view on its own a moment after the click, which
    // would close the editor as any scroll does; done now, that later scroll finds nothing to do.
    m_table->scrollTo(cell);
}

QRect CellEditors::currentCellRect() const
{
    const QModelIndex current = m_table->currentIndex();
    const QRect cell = m_table->visualRect(current);
    // The cell's whole row height and column width, its grid lines included.
    return {m_table->viewport()->mapTo(m_table->parentWidget(), cell.topLeft()),
            QSize(m_table->columnWidth(current.column()), m_table->rowHeight(current.row()))};
}

void CellEditors::ShowTimeEditor()
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return;
    bringIntoView(current);
    m_editCell = current;
    m_time->open(currentCellRect(), m_model.data(current, Qt::EditRole).toString());
}

void CellEditors::ShowTextEditor()
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return;
    bringIntoView(current);
    m_editCell = current;
    m_text->open(currentCellRect(), m_model.document().subtitle(SubtitleModel::documentRow(current)).text);
}

void CellEditors::editCurrentCell()
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return;
    switch (static_cast<Column>(current.column())) {
    case Column::Start:
    case Column::End:
        ShowTimeEditor();
        break;
    case Column::Text:
        ShowTextEditor();
        break;
    default:
        break;
    }
}

void CellEditors::leaveCell(const QModelIndex &)
{
    const bool hadFocus = m_time->field()->hasFocus() || m_text->field()->hasFocus();
    Closing closing(m_closing);
    if (hadFocus && (m_time->isOpen() || m_text->isOpen()))
        m_table->setFocus(Qt::OtherFocusReason);
    commitEdit();
}

void CellEditors::commitEdit()
{
    Closing closing(m_closing);
    const QPersistentModelIndex cell = m_editCell;
    m_editCell = QPersistentModelIndex();
    std::string written;
    if (m_time->isOpen()) {
        written = m_time->timeCode().toStdString();
        m_time->close();
    } else if (m_text->isOpen()) {
        written = m_text->text();
        m_text->close();
    } else {
        return;
    }
    if (cell.isValid() && cell.column() != static_cast<int>(Column::Number))
        writeCell(SubtitleModel::documentRow(cell), cell.column(), written);
}

void CellEditors::tableScroll()
{
    closeBoth();
}

void CellEditors::closeBoth()
{
    Closing closing(m_closing);
    m_editCell = QPersistentModelIndex();
    m_time->close();
    m_text->close();
}

void CellEditors::cancelEdit()
{
    Closing closing(m_closing);
    // The focus goes first, so that hiding the editor does not hand it to the next control.
    m_table->setFocus(Qt::OtherFocusReason);
    closeBoth();
}

void CellEditors::commitAndMove(int rows, int columns)
{
    const QPersistentModelIndex cell = m_editCell;
    {
        Closing closing(m_closing);
        m_table->setFocus(Qt::OtherFocusReason);
        commitEdit();
    }
    if (!cell.isValid())
        return;
    const int row = std::clamp(SubtitleModel::documentRow(cell) + rows, 1, m_model.rowCount());
    const int column = std::clamp(cell.column() + columns, kFirstEditable, kLastEditable);
    m_table->moveCurrentCell(row, column);
}

void CellEditors::timeFocusLost(QWidget *now)
{
    if (!m_time->isOpen() || m_time->isField(now))
        return;
    commitEdit();
}

void CellEditors::writeCell(int row, int column, const std::string &text)
{
    // The model makes the change one undo step; an unchanged cell makes none.
    m_model.setData(m_model.indexOf(row, static_cast<Column>(column)), QString::fromStdString(text));
}

} // namespace vorka
