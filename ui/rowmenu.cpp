#include "ui/rowmenu.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QUndoStack>

#include "core/document.h"
#include "platform/messageboxes.h"
#include "ui/editcommand.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"

namespace vorka {

namespace {

// The first subtitle of an empty list: two seconds from the start.
constexpr Milliseconds::rep kFirstLengthMs = 2000;

const char *const kOnEmptyList = "vorkaOnEmptyList";

} // namespace

RowMenu::RowMenu(QWidget &window, SubtitleTableView &table, SubtitleModel &model, QUndoStack &undoStack,
                 MessageBoxes &messages)
    : QObject(&window), m_model(model), m_undoStack(undoStack), m_messages(messages), m_table(&table)
{
    setObjectName(QStringLiteral("RowMenu"));
    m_menu = new QMenu(&window);
    m_menu->setObjectName(QStringLiteral("mnuMenu"));
    const struct {
        const char *name;
        const char *caption;
        void (RowMenu::*command)();
    } items[] = {{"mnuDelete", "Delete title", &RowMenu::deleteTitle},
                 {"mnuAddBefore", "Add before", &RowMenu::addBefore},
                 {"mnuAddAfter", "Add after ", &RowMenu::addAfter}};
    for (const auto &item : items) {
        QAction *action = m_menu->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        connect(action, &QAction::triggered, this, item.command);
    }
    // Alone in the menu of an empty list.
    m_addFirst = m_menu->addAction(QStringLiteral("Add subtitle"));
    m_addFirst->setObjectName(QStringLiteral("mnuAddFirst"));
    showOnEmptyList(*m_addFirst);
    connect(m_addFirst, &QAction::triggered, this, &RowMenu::addFirst);
    m_table->viewport()->installEventFilter(this);
    m_table->horizontalHeader()->viewport()->installEventFilter(this);
}

bool RowMenu::eventFilter(QObject *watched, QEvent *event)
{
    // The context-menu request that follows the right press belongs to the row menu when it
    // opened; the window would otherwise put its own menu over it.
    if (event->type() == QEvent::ContextMenu && watched == m_table->viewport() && m_menu->isVisible())
        return true;
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release)
        return QObject::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (watched == m_table->horizontalHeader()->viewport()) {
        if (release && mouse->button() == Qt::LeftButton)
            headerClick();
        return QObject::eventFilter(watched, event);
    }
    if (press) {
        tableMouseDown(mouse->button(), mouse->position().toPoint());
        // A right press only opens the menu; the current cell stays where the user left it.
        return mouse->button() == Qt::RightButton;
    }
    tableMouseUp(mouse->button());
    return QObject::eventFilter(watched, event);
}

void RowMenu::tableMouseDown(int button, const QPoint &position)
{
    if (button != Qt::RightButton)
        return;
    const bool empty = m_model.document().isEmpty();
    const QModelIndex under = m_table->indexAt(position);
    if (!empty && (!under.isValid() || under.column() != static_cast<int>(Column::Number)))
        return;
    // The menu is about the subtitle the user pointed at, whatever was clicked before; an empty
    // list can only be given its first.
    m_menuRow = empty ? 0 : SubtitleModel::documentRow(under);
    for (QAction *action : m_menu->actions()) {
        const bool onEmpty = action->property(kOnEmptyList).toBool();
        action->setVisible(empty ? onEmpty : action != m_addFirst);
    }
    m_menu->popup(m_table->viewport()->mapToGlobal(position));
}

void RowMenu::tableMouseUp(int button)
{
    const int row = m_table->currentRow();
    if (row == 0 && button == Qt::RightButton)
        return;
    m_menuRow = row;
}

bool RowMenu::menuRowValid() const
{
    return m_menuRow >= 1 && m_menuRow <= m_model.document().subtitleCount();
}

template <typename Change>
void RowMenu::runCommand(const QString &failure, Change change)
{
    if (!menuRowValid()) {
        // The list got shorter while the menu was up: say so rather than act on another row.
        if (m_menuRow > 0)
            m_messages.information(QStringLiteral("Subtitle %1 no longer exists.").arg(m_menuRow));
        m_menuRow = 0;
        return;
    }
    const int row = m_menuRow;
    try {
        change(row);
    } catch (const std::exception &error) {
        m_messages.information(failure.arg(row).arg(QString::fromLocal8Bit(error.what())));
    }
    // Row 0 would be the header, which is always in view: the first subtitle comes to the top.
    m_table->setTopRow(std::max(row - 1, 1));
    m_menuRow = 0;
}

void RowMenu::deleteTitle()
{
    runCommand(QStringLiteral("Subtitle %1 was not deleted: %2"), [this](int row) {
        push(new EditCommand(m_model, QStringLiteral("Delete title %1").arg(row),
                             std::make_unique<SpanEdit>(row, 1, std::vector<Subtitle>{}), [this] { emit rowsChanged(); }));
    });
}

void RowMenu::insert(int row, Subtitle subtitle, const QString &label)
{
    subtitle.text = kNewSubtitleText;
    push(new EditCommand(m_model, label, std::make_unique<SpanEdit>(row, 0, std::vector<Subtitle>{std::move(subtitle)}),
                         [this] { emit rowsChanged(); }));
}

void RowMenu::push(QUndoCommand *command)
{
    try {
        m_undoStack.push(command);
    } catch (...) {
        // The push applies the change first and keeps the step only once that succeeded.
        delete command;
        throw;
    }
}

void RowMenu::addBefore()
{
    runCommand(QStringLiteral("No subtitle was added before %1: %2"), [this](int row) {
        const SubtitleDocument &document = m_model.document();
        // The new subtitle fills the gap from the end of the one above to the start of this one.
        Subtitle added;
        added.start = row > 1 ? document.subtitle(row - 1).end : Milliseconds(0);
        added.end = document.subtitle(row).start;
        insert(row, std::move(added), QStringLiteral("Add before %1").arg(row));
    });
}

void RowMenu::showOnEmptyList(QAction &action)
{
    action.setProperty(kOnEmptyList, true);
}

void RowMenu::addFirst()
{
    if (!m_model.document().isEmpty())
        return;
    Subtitle added;
    added.start = Milliseconds(0);
    added.end = Milliseconds(kFirstLengthMs);
    insert(1, std::move(added), QStringLiteral("Add subtitle"));
}

void RowMenu::addAfter()
{
    runCommand(QStringLiteral("No subtitle was added after %1: %2"), [this](int row) {
        const SubtitleDocument &document = m_model.document();
        // From the end of this subtitle to the start of the next; after the last one it has no length.
        Subtitle added;
        added.start = document.subtitle(row).end;
        added.end = row < document.subtitleCount() ? document.subtitle(row + 1).start : added.start;
        insert(row + 1, std::move(added), QStringLiteral("Add after %1").arg(row));
    });
}

} // namespace vorka
