/*
 * Puts the whole-subtitle commands in the Edit menu and the row menu, each bound to a row that is
 * read when the item is triggered. Each command first writes any open editor, then checks the row
 * and builds a SpanEdit from a start row, a count of rows taken out and the subtitles put in their
 * place. Split takes one and puts in two, merge takes two and puts in one, cut takes the rows and
 * puts in none, and paste takes none. push() turns that edit into one undo step and reports
 * failures on the status line. showRows() then makes the result the table's current row and
 * selection.
 */
#include "ui/rowcommands.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QUndoStack>

#include "core/rowedits.h"
#include "core/srtreader.h"
#include "ui/celleditors.h"
#include "ui/editbox.h"
#include "ui/editcommand.h"
#include "ui/menus.h"
#include "ui/rangecontroller.h"
#include "ui/rowmenu.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/texteditor.h"

namespace vorka {

namespace {

QString rowsText(int first, int last)
{
    // For example, (4, 4) gives "subtitle 4" and (4, 7) gives "subtitles 4-7".
    return first == last ? QStringLiteral("subtitle %1").arg(first) : QStringLiteral("subtitles %1-%2").arg(first).arg(last);
}

// The format fields of subtitle number, for the subtitles that take its place.
SubtitleExtras fieldsOf(const SubtitleDocument &document, int number, int copies)
{
    SubtitleExtras extras;
    // Each of the copies gets the same fields, at 0..copies-1. When the subtitle has none, the
    // extras stay empty.
    if (const FormatFields *fields = document.extras(number)) {
        for (int k = 0; k < copies; ++k)
            extras.set(k, *fields);
    }
    return extras;
}

// The edit box whose text has the window's focus, if any.
const EditBox *typingBox(const QWidget &table)
{
    const QWidget *focus = table.window()->focusWidget();
    // The focus is on the text field inside the box, so its parent is the one tested. The box
    // counts only while it is typing.
    const auto *box = qobject_cast<const EditBox *>(focus ? focus->parentWidget() : nullptr);
    return box && box->typing() ? box : nullptr;
}

} // namespace

RowCommands::RowCommands(SubtitleTableView &table, SubtitleModel &model, QUndoStack &undoStack, CellEditors &editors,
                         RangeController &range, QObject *parent)
    : QObject(parent), m_table(table), m_model(model), m_undoStack(undoStack), m_editors(editors), m_range(range)
{
    setObjectName(QStringLiteral("RowCommands"));
}

void RowCommands::addItems(QMenu &menu)
{
    // The new separator and items all go in front of the first existing separator, giving Undo,
    // Redo, new separator, Cut, Copy, Paste, Split, Merge, old separator. With no separator,
    // before is null and everything is appended.
    const QList<QAction *> present = menu.actions();
    const auto firstSeparator =
        std::find_if(present.cbegin(), present.cend(), [](const QAction *action) { return action->isSeparator(); });
    QAction *before = firstSeparator == present.cend() ? nullptr : *firstSeparator;
    const auto item = [&](const char *name, const QString &text, QKeySequence key, std::function<bool(int)> ready,
                          void (RowCommands::*command)(int)) {
        auto *action = new QAction(text, &menu);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        // Wherever the focus is, except in a text field, which keeps its own Ctrl+C, Ctrl+X and Ctrl+V.
        action->setShortcutContext(Qt::WindowShortcut);
        menu.insertAction(before, action);
        // The row is read when the item is triggered, not when the menu was built.
        connect(action, &QAction::triggered, this, [this, command] { (this->*command)(currentRow()); });
        // ready is likewise asked about the row current at the time it is called.
        greyWhileOpen(menu, action, [this, ready = std::move(ready)] { return ready(currentRow()); });
    };
    const auto aRow = [this](int row) { return valid(row); };
    menu.insertSeparator(before);
    item("actionCutRows", QStringLiteral("Cu&t rows"), QKeySequence(Qt::CTRL | Qt::Key_X), aRow, &RowCommands::cut);
    item("actionCopyRows", QStringLiteral("&Copy rows"), QKeySequence(Qt::CTRL | Qt::Key_C), aRow, &RowCommands::copy);
    item("actionPasteRows", QStringLiteral("Paste ro&ws"), QKeySequence(Qt::CTRL | Qt::Key_V),
         [](int) { return !QGuiApplication::clipboard()->text().isEmpty(); }, &RowCommands::paste);
    item("actionSplitSubtitle", QStringLiteral("Spl&it subtitle"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), aRow,
         &RowCommands::split);
    item("actionMergeWithNext", QStringLiteral("Mer&ge with next"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M),
         [this](int row) { return valid(row) && row < m_model.document().subtitleCount(); }, &RowCommands::mergeWithNext);
}

void RowCommands::addRowMenuItems(RowMenu &rowMenu)
{
    QMenu *menu = rowMenu.menu();
    menu->addSeparator();
    const auto item = [&](const char *name, const QString &text, void (RowCommands::*command)(int)) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        // rowMenu is captured by reference, so it must outlive these actions; its menuRow() is
        // read at trigger time.
        connect(action, &QAction::triggered, this, [this, &rowMenu, command] { (this->*command)(rowMenu.menuRow()); });
        return action;
    };
    item("mnuSplit", QStringLiteral("Split"), &RowCommands::split);
    item("mnuMerge", QStringLiteral("Merge with next"), &RowCommands::mergeWithNext);
    item("mnuCut", QStringLiteral("Cut"), &RowCommands::cut);
    item("mnuCopy", QStringLiteral("Copy"), &RowCommands::copy);
    RowMenu::showOnEmptyList(*item("mnuPaste", QStringLiteral("Paste"), &RowCommands::paste));
}

int RowCommands::currentRow() const
{
    // Row numbers start at 1, so 0 or less means the table has no current row. The fallback is the
    // range's highlighted row, if it is still in the document.
    const int row = m_table.currentRow();
    if (row > 0)
        return row;
    const int highlighted = m_range.highlightedRow();
    return valid(highlighted) ? highlighted : 0;
}

bool RowCommands::valid(int row) const
{
    return m_model.document().contains(row);
}

std::pair<int, int> RowCommands::rowsAround(int row) const
{
    // The table selects one block of rows at most (a click, or a drag over the numbers).
    const QModelIndexList selected = m_table.selectionModel()->selectedRows();
    // With rows 3 to 6 selected, row 5 gives (3, 6), while row 9 gives (9, 9) because it is not
    // among them.
    int first = row;
    int last = row;
    bool among = false;
    for (const QModelIndex &index : selected) {
        const int number = SubtitleModel::documentRow(index);
        among = among || number == row;
        first = std::min(first, number);
        last = std::max(last, number);
    }
    return among ? std::pair{first, last} : std::pair{row, row};
}

bool RowCommands::push(const QString &label, std::unique_ptr<Edit> edit, EditCommand::Gesture joined)
{
    // Every applied step, and every undo of one, runs the callback, so rowsChanged follows each
    // change. A failure is reported as, for example, "Split subtitle 4 failed: " followed by the
    // exception's text.
    auto *command = new EditCommand(m_model, label, std::move(edit), [this] { emit rowsChanged(); }, joined);
    try {
        m_undoStack.push(command);
    } catch (const std::exception &error) {
        // The push applies the change first and keeps the step only once that succeeded.
        delete command;
        emit said(QStringLiteral("%1 failed: %2").arg(label, QString::fromLocal8Bit(error.what())));
        return false;
    }
    return true;
}

void RowCommands::showRows(int first, int last)
{
    const int count = m_model.document().subtitleCount();
    if (count == 0)
        return;
    // Clamped into 1..count, with last never before first. With 10 subtitles, (12, 15) becomes
    // (10, 10). On an empty document nothing is shown.
    first = std::clamp(first, 1, count);
    last = std::clamp(last, first, count);
    m_range.highlightRow(first);
    m_table.setCurrentRow(first);
    // The selection runs from the first row's default column to the last row's Text column,
    // selected as whole rows.
    m_table.selectionModel()->select(QItemSelection(m_model.indexOf(first), m_model.indexOf(last, Column::Text)),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table.scrollTo(m_model.indexOf(first));
}

void RowCommands::split(int row)
{
    TextEditor &editor = m_editors.textEditor();
    const EditBox *box = typingBox(m_table);
    const bool inBox = box && box->row() == row;
    // The editor counts only when no box is typing on this row and the editor is open on the
    // table's current row, which is this one. In that case commitEdit is skipped, so the typed
    // text does not become a step of its own before the split.
    const bool inEditor = !inBox && editor.isOpen() && m_table.currentRow() == row;
    if (!inEditor)
        m_editors.commitEdit();
    if (!valid(row)) {
        emit said(QStringLiteral("No subtitle to split"));
        return;
    }
    Subtitle subtitle = m_model.document().subtitle(row);
    // A character offset into the subtitle's text, taken from the caret or from the most even
    // break.
    std::optional<std::size_t> at;
    // What was typed into the box is in the document already, as steps of its own typing: the
    // split joins them, so that one undo takes back both.
    EditCommand::Gesture joined = EditCommand::kNoGesture;
    if (inBox) {
        at = box->caretOffset();
        joined = box->typingGesture();
    } else if (inEditor) {
        // What was typed goes into the parts; the editor closes without writing it on its own.
        subtitle.text = editor.text();
        at = editor.caretOffset();
        m_editors.cancelEdit();
    } else {
        at = balancedBreak(subtitle.text);
        if (!at) {
            emit said(QStringLiteral("Subtitle %1 has no space or line break to split at: open its text (F2) and "
                                     "put the cursor where it is to split")
                          .arg(row));
            return;
        }
    }
    // No parts when the offset lies at the very start or end of the text.
    auto parts = splitSubtitle(subtitle, *at);
    if (!parts) {
        emit said(QStringLiteral("Subtitle %1 was not split: the cursor stands at the start or the end of its text").arg(row));
        return;
    }
    std::vector<Subtitle> made{std::move(parts->first), std::move(parts->second)};
    // One subtitle out, two in, each part keeping the original's format fields. showRows(row, row)
    // makes the first part current.
    if (push(QStringLiteral("Split subtitle %1").arg(row),
             std::make_unique<SpanEdit>(row, 1, std::move(made), fieldsOf(m_model.document(), row, 2)), joined))
        showRows(row, row);
}

void RowCommands::mergeWithNext(int row)
{
    // Written first, so what an open editor holds is in the document before the two subtitles are
    // read.
    m_editors.commitEdit();
    const SubtitleDocument &document = m_model.document();
    if (!valid(row)) {
        emit said(QStringLiteral("No subtitle to merge"));
        return;
    }
    if (row == document.subtitleCount()) {
        emit said(QStringLiteral("Subtitle %1 is the last: there is no next one to merge it with").arg(row));
        return;
    }
    // The merged subtitle keeps only the first one's format fields.
    std::vector<Subtitle> merged{mergeSubtitles(document.subtitle(row), document.subtitle(row + 1))};
    if (push(QStringLiteral("Merge subtitles %1 and %2").arg(row).arg(row + 1),
             std::make_unique<SpanEdit>(row, 2, std::move(merged), fieldsOf(document, row, 1))))
        showRows(row, row);
}

void RowCommands::copy(int row)
{
    m_editors.commitEdit();
    if (!valid(row)) {
        emit said(QStringLiteral("No subtitle to copy"));
        return;
    }
    const auto [first, last] = rowsAround(row);
    // Copy leaves the document as it is, so it makes no undo step.
    QGuiApplication::clipboard()->setText(QString::fromStdString(subtitlesAsSrt(m_model.document(), first, last)));
    emit said(QStringLiteral("Copied %1").arg(rowsText(first, last)));
}

void RowCommands::cut(int row)
{
    m_editors.commitEdit();
    if (!valid(row)) {
        emit said(QStringLiteral("No subtitle to cut"));
        return;
    }
    const auto [first, last] = rowsAround(row);
    QGuiApplication::clipboard()->setText(QString::fromStdString(subtitlesAsSrt(m_model.document(), first, last)));
    // The rows are taken out with nothing put in their place.
    if (!push(QStringLiteral("Cut %1").arg(rowsText(first, last)),
              std::make_unique<SpanEdit>(first, last - first + 1, std::vector<Subtitle>{})))
        return;
    // The row after the cut now carries first's number. When the cut reached the end, showRows
    // clamps: cutting 9 to 10 of 10 subtitles makes row 8 current.
    showRows(first, first);
    emit said(QStringLiteral("Cut %1").arg(rowsText(first, last)));
}

void RowCommands::paste(int after)
{
    m_editors.commitEdit();
    // after -3 becomes 0, which pastes at the start; a value past the end pastes after the last
    // subtitle.
    after = std::clamp(after, 0, m_model.document().subtitleCount());
    QString text = QGuiApplication::clipboard()->text();
    // A leading byte order mark is dropped before the text is parsed.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    ReadResult read = parseSrt(text.toStdString());
    SubtitleDocument &pasted = read.document;
    const int count = pasted.subtitleCount();
    if (count == 0) {
        emit said(QStringLiteral("Nothing pasted: the clipboard holds no subtitles as .srt text "
                                 "(a number, a time line, the text)"));
        return;
    }
    // The pasted subtitles keep their own times and format fields, as read from the clipboard.
    SubtitleExtras extras = pasted.allExtras();
    std::vector<Subtitle> subtitles = pasted.subtitles();
    const QString what = count == 1 ? QStringLiteral("1 subtitle") : QStringLiteral("%1 subtitles").arg(count);
    // Inserted at after + 1 without taking any row out.
    if (!push(QStringLiteral("Paste %1").arg(what),
              std::make_unique<SpanEdit>(after + 1, 0, std::move(subtitles), std::move(extras))))
        return;
    // With after 4 and three subtitles pasted, rows 5 to 7 are selected and 5 is current.
    showRows(after + 1, after + count);
    emit said(after == 0 ? QStringLiteral("Pasted %1 at the start").arg(what)
                         : QStringLiteral("Pasted %1 after subtitle %2").arg(what).arg(after));
}

} // namespace vorka
