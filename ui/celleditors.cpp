#include "ui/celleditors.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QUndoStack>

#include "platform/messageboxes.h"
#include "ui/editcommand.h"
#include "ui/mainwindow.h"
#include "ui/rangeslider.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/texteditor.h"
#include "ui/timeeditor.h"

namespace vorka {

namespace {

// Focus that leaves for a popup (a field's own context menu) or for another application comes
// back to the same control; the editor stays open through it.
bool focusReallyLeft(const QEvent *event)
{
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

bool isEscape(const QEvent *event)
{
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Escape;
}

QString editLabel(int row, int column)
{
    switch (static_cast<Column>(column)) {
    case Column::Start:
        return QStringLiteral("Edit start of subtitle %1").arg(row);
    case Column::End:
        return QStringLiteral("Edit end of subtitle %1").arg(row);
    default:
        return QStringLiteral("Edit text of subtitle %1").arg(row);
    }
}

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

CellEditors::CellEditors(MainWindow &window) : QObject(&window), m_window(window), m_table(window.table())
{
    setObjectName(QStringLiteral("CellEditors"));
    QWidget *panel = m_table->parentWidget();
    m_time = new TimeEditor(*panel);
    m_text = new TextEditor(*panel);

    connect(m_table, &QAbstractItemView::clicked, this, &CellEditors::tableClick);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) { leaveCell(previous); });
    connect(m_table->verticalScrollBar(), &QAbstractSlider::valueChanged, this, &CellEditors::tableScroll);
    connect(m_table->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &CellEditors::tableScroll);
    // Rows that come or go under an open editor take its cell with them.
    const SubtitleModel *model = &window.model();
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &CellEditors::closeBoth);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CellEditors::closeBoth);

    if (m_time->strip()) {
        m_time->strip()->installEventFilter(this);
        for (int k = 0; k < 4; ++k)
            m_time->field(k)->installEventFilter(this);
    }
    if (m_text->field())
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
    if (timeField && isEscape(event)) {
        timeEscape();
        return true;
    }
    if (watched == m_text->field() && isEscape(event)) {
        textEscape();
        return true;
    }
    if (event->type() == QEvent::FocusOut && !m_closing && focusReallyLeft(event)) {
        // The focus has already gone; the application names the control that has it now.
        if (timeField || watched == m_time->strip())
            timeFocusLost(watched, QApplication::focusWidget());
        else if (watched == m_text->field() && m_text->isOpen())
            m_text->close();
    }
    return QObject::eventFilter(watched, event);
}

void CellEditors::tableClick(const QModelIndex &clicked)
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid() || !clicked.isValid())
        return;
    const int row = SubtitleModel::documentRow(current);
    if (clicked.column() == static_cast<int>(Column::Number)) {
        // The whole subtitle, with the slider and the video following it.
        m_table->setCurrentRow(row);
        m_window.slider()->setValue(row);
        m_text->clear();
        m_window.seekToRow(row);
        return;
    }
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
    m_time->open(currentCellRect(), m_window.model().data(current, Qt::EditRole).toString());
}

void CellEditors::ShowTextEditor()
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return;
    bringIntoView(current);
    m_text->open(currentCellRect(), m_window.model().document().subtitle(SubtitleModel::documentRow(current)).text);
}

void CellEditors::leaveCell(const QModelIndex &left)
{
    const bool hadFocus = m_time->strip()->isAncestorOf(QApplication::focusWidget())
                          || m_time->strip()->hasFocus() || (m_text->field() && m_text->field()->hasFocus());
    Closing closing(m_closing);
    if (hadFocus && (m_time->isOpen() || m_text->isOpen()))
        m_table->setFocus(Qt::OtherFocusReason);
    if (m_time->isOpen()) {
        const QString code = m_time->timeCode();
        m_time->close();
        if (left.isValid() && left.column() != static_cast<int>(Column::Number))
            writeCell(SubtitleModel::documentRow(left), left.column(), code.toStdString());
        return;
    }
    if (m_text->isOpen()) {
        const std::string text = m_text->text();
        m_text->close();
        if (left.isValid() && left.column() != static_cast<int>(Column::Number))
            writeCell(SubtitleModel::documentRow(left), left.column(), text);
    }
}

void CellEditors::tableScroll()
{
    closeBoth();
}

void CellEditors::closeBoth()
{
    Closing closing(m_closing);
    m_time->close();
    m_text->close();
}

void CellEditors::timeEscape()
{
    const QString code = m_time->timeCode();
    {
        Closing closing(m_closing);
        m_time->close();
        m_table->setFocus(Qt::OtherFocusReason);
    }
    const QModelIndex current = m_table->currentIndex();
    const auto column = static_cast<Column>(current.column());
    if (current.isValid() && (column == Column::Start || column == Column::End))
        writeCell(SubtitleModel::documentRow(current), current.column(), code.toStdString());
}

void CellEditors::textEscape()
{
    const std::string text = m_text->text();
    {
        Closing closing(m_closing);
        m_text->close();
        m_table->setFocus(Qt::OtherFocusReason);
    }
    const QModelIndex current = m_table->currentIndex();
    if (current.isValid() && current.column() == static_cast<int>(Column::Text))
        writeCell(SubtitleModel::documentRow(current), current.column(), text);
}

void CellEditors::timeFocusLost(QObject *lost, QWidget *now)
{
    if (!m_time->isOpen())
        return;
    if (auto *field = qobject_cast<QLineEdit *>(lost); field && m_time->isField(field))
        m_time->checkField(field);
    if (m_time->isField(now))
        return;
    Closing closing(m_closing);
    m_time->close();
}

void CellEditors::writeCell(int row, int column, const std::string &text)
{
    // The model makes the change one undo step; an unchanged cell makes none.
    SubtitleModel &model = m_window.model();
    model.setData(model.indexOf(row, static_cast<Column>(column)), QString::fromStdString(text));
}

} // namespace vorka
