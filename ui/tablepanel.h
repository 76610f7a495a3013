#pragma once

#include <QObject>

class QAction;
class QGroupBox;
class QWidget;

namespace vorka {

class EditBox;
class SubtitleModel;
class SubtitleTableView;
class TextEditor;
class TimeEditor;

// The table area, Frame2: the subtitle table MSHFlexGrid1 (hidden until a file is loaded), the
// two yellow cell editors laid over the table when a cell is edited, and the edit box under the
// table in a window tall enough for it. After the text the table shows each
// subtitle's duration and reading speed unless the user turned them off.
class TablePanel : public QObject {
    Q_OBJECT

public:
    TablePanel(QWidget &window, SubtitleModel &model);

    // The columns at their widths.
    void SetupGrid();

    // Shows or hides the duration and reading-speed columns; kept in the settings.
    QAction *readingColumnsAction() const { return m_readingColumns; }

    QGroupBox *frame() const { return m_frame; }
    SubtitleTableView *table() const { return m_table; }
    TimeEditor &timeEditor() const { return *m_timeEditor; }
    TextEditor &textEditor() const { return *m_textEditor; }
    // The current subtitle's text and times under the table, when the window has room for it.
    EditBox *editBox() const { return m_editBox; }

private:
    void showReadingColumns(bool on);

    QGroupBox *m_frame = nullptr;
    SubtitleTableView *m_table = nullptr;
    TimeEditor *m_timeEditor = nullptr;
    TextEditor *m_textEditor = nullptr;
    EditBox *m_editBox = nullptr;
    QAction *m_readingColumns = nullptr;
};

} // namespace vorka
