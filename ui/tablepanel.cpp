/*
 * Builds the table area: a frame placed in twips on the window, the subtitle table inside it
 * (bound to the model and hidden), and on the same frame the time editor, the text editor and the
 * edit box. A checkable action shows or hides the duration and reading-speed columns. Its state is
 * read from the settings at construction and written back on each toggle. SetupGrid gives the
 * fixed columns their widths in twips.
 */
#include "ui/tablepanel.h"

#include <QAction>

#include "ui/editbox.h"
#include "ui/placement.h"
#include "ui/settings.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/texteditor.h"
#include "ui/timeeditor.h"
#include "ui/twips.h"

namespace vorka {

namespace {

// With no stored value the setting reads as true, so both columns show at first.
const QString kShowReadingKey = QStringLiteral("table/showDurationAndReadingSpeed");

} // namespace

TablePanel::TablePanel(QWidget &window, SubtitleModel &model) : QObject(&window)
{
    setObjectName(QStringLiteral("TablePanel"));
    m_frame = placeFrame(&window, "Frame2", twipsRect(4800, 4740, 8295, 4695));
    m_table = place(new SubtitleTableView(m_frame), "MSHFlexGrid1", twipsRect(120, 240, 8055, 4335));
    m_table->setSubtitleModel(&model);
    m_table->hide();

    m_timeEditor = new TimeEditor(*m_frame);
    m_textEditor = new TextEditor(*m_frame);
    // The edit box gets the model and the table as well as the frame.
    m_editBox = new EditBox(*m_frame, model, *m_table);

    m_readingColumns = new QAction(QStringLiteral("Show duration and reading speed"), this);
    m_readingColumns->setObjectName(QStringLiteral("mnuShowReadingSpeed"));
    m_readingColumns->setCheckable(true);
    m_readingColumns->setChecked(settings::value(kShowReadingKey, true).toBool());
    connect(m_readingColumns, &QAction::toggled, this, [this](bool on) {
        showReadingColumns(on);
        settings::setValue(kShowReadingKey, on);
    });
    // setChecked ran before the connection, so toggled did not fire for it; the columns are
    // brought in line with the action here once.
    showReadingColumns(m_readingColumns->isChecked());
}

void TablePanel::showReadingColumns(bool on)
{
    m_table->setColumnHidden(static_cast<int>(Column::Duration), !on);
    m_table->setColumnHidden(static_cast<int>(Column::Cps), !on);
}

void TablePanel::SetupGrid()
{
    // The text column is not set: it stretches over what the view has left.
    const std::pair<Column, int> widths[] = {
        {Column::Number, 700}, {Column::Start, 1200}, {Column::End, 1200}, {Column::Duration, 800}, {Column::Cps, 600}};
    // The widths are in twips and turned into pixels here. Columns not in the list keep their own
    // width.
    for (const auto &[column, width] : widths)
        m_table->setColumnWidth(static_cast<int>(column), twips(width));
}

} // namespace vorka
