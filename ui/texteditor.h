#pragma once

#include <cstddef>
#include <string>

#include <QObject>
#include <QString>

class QPlainTextEdit;
class QRect;
class QWidget;

namespace vorka {

class LongLineEdit;

// The yellow text editor, Text12, laid over a "Title text" cell. Enter starts a new line in it.
// It builds the control, hidden, on the table's panel; CellEditors decides when it opens and what
// becomes of its text. The control lays out only what is in view (LongLineEdit), so a text of
// one line of megabytes opens at once and comes back whole and unchanged.
class TextEditor : public QObject {
    Q_OBJECT

public:
    explicit TextEditor(QWidget &panel);

    QPlainTextEdit *field() const;
    bool isOpen() const;

    // Lays the editor over a cell given in the panel's coordinates, a little taller than its
    // row (and taller still as lines are typed into it, fitLines), and shows the cell's text (lines joined with CR LF) with the caret at its end.
    void open(const QRect &cell, const std::string &text);
    // Opened by a typed character: the text is that character alone.
    void openTyped(const QRect &cell, const QString &typed);
    void close();
    // Hides the editor and empties it.
    void clear();
    // Shift+Enter: a line break at the caret.
    void insertLineBreak();
    // The text with its lines joined with CR LF, as the table keeps it.
    std::string text() const;
    // Where the caret stands in text(), in bytes.
    std::size_t caretOffset() const;

private:
    // Lays the editor over the cell and gives it the focus.
    void layOver(const QRect &cell);
    // Grows the editor down to show each of its lines, up to kLinesShown, so that a line typed
    // under the others does not scroll the first out of sight; never shorter than laid over.
    void fitLines();

    static constexpr int kLinesShown = 4;
    LongLineEdit *m_field = nullptr;
    int m_laidHeight = 0;
};

} // namespace vorka
