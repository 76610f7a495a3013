#pragma once

#include <QTableView>

namespace vorka {

class SubtitleModel;

// The subtitle table. Rows are addressed by document row (1..N); row 0, the header, is the
// horizontal header and always stays in view. Each row is 260 twips high, 440 when its text has
// a line break. The mouse wheel over the table moves it one row per notch whenever the list does
// not fit, with or without the focus. Tab leaves the table. The arrow keys move from cell to
// cell; F2 and Enter ask for the current cell's editor, and a printable character typed without
// Ctrl or Alt asks for it with that character as the new content.
class SubtitleTableView : public QTableView {
    Q_OBJECT

public:
    explicit SubtitleTableView(QWidget *parent = nullptr);

    void setSubtitleModel(SubtitleModel *model);
    SubtitleModel *subtitleModel() const { return m_model; }

    // First document row in view (1 when empty).
    int topRow() const;
    // Scrolls so that row is the first in view, as far as the list allows.
    void setTopRow(int row);
    // True when the whole row lies inside the view.
    bool rowIsVisible(int row) const;
    // The current row with the whole row selected; 0 clears it.
    int currentRow() const;
    void setCurrentRow(int row);
    // Makes the cell at row (1..N) and column current and brings it into view, as the arrow keys do.
    void moveCurrentCell(int row, int column);

    bool wheelScrollingOn() const;

signals:
    // F2 or Enter on the current cell.
    void editRequested();
    // A character typed on the current cell.
    void typedInto(const QString &text);
    // A key moved the current cell to another subtitle.
    void rowStepped(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Gives rows first..last (model rows) their heights; the header's own signals are held back
    // because resizing sections one by one with them on is quadratic on a long list.
    void applyRowHeights(int first, int last);

    SubtitleModel *m_model = nullptr;
};

} // namespace vorka
