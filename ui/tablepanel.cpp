#include "ui/tablepanel.h"

#include "ui/placement.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/texteditor.h"
#include "ui/timeeditor.h"
#include "ui/twips.h"

namespace vorka {

TablePanel::TablePanel(QWidget &window, SubtitleModel &model, SubtitleModel &scratchModel) : QObject(&window)
{
    setObjectName(QStringLiteral("TablePanel"));
    m_frame = placeFrame(&window, "Frame2", twipsRect(4800, 4740, 8295, 4695));
    m_table = place(new SubtitleTableView(m_frame), "MSHFlexGrid1", twipsRect(120, 240, 8055, 4335));
    m_table->setSubtitleModel(&model);
    m_table->hide();

    // The scratch table holds the last joined file; it is never shown.
    m_scratch = place(new QTableView(m_frame), "MSHFlexGrid2", twipsRect(5280, 600, 2415, 1335));
    m_scratch->setModel(&scratchModel);
    m_scratch->hide();

    m_timeEditor = new TimeEditor(*m_frame);
    m_textEditor = new TextEditor(*m_frame);
}

void TablePanel::SetupGrid()
{
    // The text column is not set: it stretches over what the view has left.
    const int widths[] = {700, 1200, 1200};
    for (int column = 0; column < 3; ++column)
        m_table->setColumnWidth(column, twips(widths[column]));
}

} // namespace vorka
