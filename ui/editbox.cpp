#include "ui/editbox.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "ui/longlineedit.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/timefield.h"
#include "ui/twips.h"

namespace vorka {

namespace {

// Four lines of text beside the three time fields.
constexpr int kHeightTwips = 1320;
constexpr int kGapTwips = 90;

QString timeCodeOf(Milliseconds time)
{
    return QString::fromStdString(formatTimeCode(time));
}

} // namespace

EditBox::EditBox(QWidget &panel, SubtitleModel &model, SubtitleTableView &table)
    : QWidget(&panel), m_model(model), m_table(table)
{
    setObjectName(QStringLiteral("EditBox"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(twips(90));
    grid->setVerticalSpacing(twips(30));
    m_text = new LongLineEdit(this);
    m_text->setObjectName(QStringLiteral("EditBoxText"));
    m_text->setTabChangesFocus(true);
    grid->addWidget(m_text, 0, 0, 3, 1);
    grid->setColumnStretch(0, 1);
    m_start = addTimeField("EditBoxStart", QStringLiteral("Start"), 0);
    m_end = addTimeField("EditBoxEnd", QStringLiteral("End"), 1);
    m_duration = addTimeField("EditBoxDuration", QStringLiteral("Duration"), 2);
    hide();

    connect(m_text, &QPlainTextEdit::textChanged, this, &EditBox::textTyped);
    m_text->installEventFilter(this);
    m_table.installEventFilter(this);
    connect(m_table.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { follow(current.isValid() ? SubtitleModel::documentRow(current) : 0); });
    // Every change to the document, an undo and a redo included, comes through these.
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &EditBox::reload);
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Rows came or went and the table has no current row until the command that did it says
        // which: the box keeps its row while the user works in it, so that it keeps the focus.
        const int current = m_table.currentRow();
        follow(current > 0 || !isAncestorOf(window()->focusWidget()) ? current : m_row);
    });
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &EditBox::reload);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &EditBox::reload);
}

TimeField *EditBox::addTimeField(const char *name, const QString &caption, int line)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    auto *label = new QLabel(caption, this);
    auto *field = new TimeField(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("000:00:00,000")) + twips(180));
    label->setBuddy(field);
    grid->addWidget(label, line, 1);
    grid->addWidget(field, line, 2);
    field->installEventFilter(this);
    connect(field, &TimeField::committed, this, [this, field] { writeTime(field); });
    return field;
}

int EditBox::heightNeeded()
{
    return twips(kHeightTwips + kGapTwips);
}

QRect EditBox::placeUnder(const QRect &table)
{
    return {table.left(), table.bottom() + 1 + twips(kGapTwips), table.width(), twips(kHeightTwips)};
}

void EditBox::setRoom(bool room)
{
    m_room = room;
    showWhenRoom();
}

void EditBox::showWhenRoom()
{
    setVisible(m_room && m_table.isVisibleTo(parentWidget()));
}

bool EditBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_table) {
        // The table is hidden until a file is open; so is the box.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            showWhenRoom();
        return false;
    }
    if (watched == m_text) {
        if (event->type() == QEvent::FocusIn)
            m_gesture = EditCommand::kNoGesture;
        return false;
    }
    auto *field = qobject_cast<TimeField *>(watched);
    if (!field)
        return false;
    if (event->type() == QEvent::FocusOut) {
        writeTime(field);
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // The document's time again, whatever was typed.
        field->setTime(documentTime(field));
        return true;
    }
    return false;
}

void EditBox::follow(int row)
{
    // A time typed and not yet written belongs to the row it was typed for.
    for (TimeField *field : {m_start, m_end, m_duration})
        if (field->hasFocus() && field->time() != documentTime(field))
            writeTime(field);
    m_row = m_model.document().contains(row) ? row : 0;
    m_gesture = EditCommand::kNoGesture;
    reload();
}

void EditBox::reload()
{
    if (!m_model.document().contains(m_row))
        m_row = 0;
    setEnabled(m_row > 0);
    m_loading = true;
    QString text = m_row > 0 ? QString::fromStdString(m_model.document().subtitle(m_row).text) : QString();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (m_text->text() != text) {
        m_text->setText(text);
        // Changed behind the typing (an undo, another command): the next keys are a new step.
        m_gesture = EditCommand::kNoGesture;
    }
    for (TimeField *field : {m_start, m_end, m_duration}) {
        const Milliseconds time = documentTime(field);
        if (field->text() != timeCodeOf(std::max(time, Milliseconds{0})))
            field->setTime(time);
    }
    m_loading = false;
}

bool EditBox::typing() const
{
    return isVisible() && m_row > 0 && window()->focusWidget() == m_text;
}

std::size_t EditBox::caretOffset() const
{
    QString before = m_text->text().left(m_text->caretPosition());
    before.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return static_cast<std::size_t>(before.toUtf8().size());
}

Milliseconds EditBox::documentTime(const TimeField *field) const
{
    if (m_row == 0)
        return Milliseconds{0};
    const Subtitle &shown = m_model.document().subtitle(m_row);
    if (field == m_start)
        return shown.start;
    if (field == m_end)
        return shown.end;
    return Milliseconds::clamped(shown.end.count() - shown.start.count());
}

void EditBox::textTyped()
{
    if (m_loading || m_row == 0)
        return;
    if (m_gesture == EditCommand::kNoGesture)
        m_gesture = EditCommand::newGesture();
    QString text = m_text->text();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    m_model.changeCell(m_model.indexOf(m_row, Column::Text), text, m_gesture);
}

void EditBox::writeTime(TimeField *field)
{
    if (m_loading || m_row == 0)
        return;
    field->normalize();
    if (field == m_duration) {
        const Milliseconds start = m_model.document().subtitle(m_row).start;
        const Milliseconds end = Milliseconds::clamped(start.count() + field->time().count());
        m_model.setData(m_model.indexOf(m_row, Column::End), timeCodeOf(end));
    } else {
        m_model.setData(m_model.indexOf(m_row, field == m_start ? Column::Start : Column::End), timeCodeOf(field->time()));
    }
    // A time the document did not take (or took as it was) shows as the document holds it.
    reload();
}

} // namespace vorka
