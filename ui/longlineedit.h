#pragma once

#include <QPlainTextEdit>

namespace vorka {

// A plain text editor that stays quick on a line of megabytes. Qt lays out a paragraph whole,
// and wraps a long one without spaces in a time that grows with its square: a 1 MB line kept
// the window busy for minutes. Here a line longer than kPieceLength characters is held as
// several paragraphs, pieces, so that only the pieces in view are ever laid out; text() puts the
// line together again.
//
// A piece that the next one continues is marked in its paragraph's user state. Qt keeps the
// state with the paragraph that ends a join (the later one) and with the first half of a split,
// so a join across pieces, by a key or a selection, keeps the mark of the break that still
// follows; line breaks the user makes (Enter, a paste, a drop) are made here and move the mark
// to the second half. The editor's own undo is off while there are pieces, as Qt's undo would
// bring paragraphs back without their marks; Escape still throws the whole edit away.
class LongLineEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int kPieceLength = 1000;

    explicit LongLineEdit(QWidget *parent = nullptr);

    // Shows text (its lines broken by LF, CR LF or CR) with the caret at its start.
    void setText(const QString &text);
    // The text as it stands, its lines broken by LF and every long line whole.
    QString text() const;
    // Where the caret stands in text(): the characters before it.
    qsizetype caretPosition() const;
    // A line break of the user's at the caret, in place of any selection.
    void insertLineBreak();
    // True while a long line is held in pieces.
    bool inPieces() const { return m_inPieces; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Inserts text at the caret, in place of any selection, as one edit; its LFs are line breaks.
    void insertTyped(const QString &text);

    bool m_inPieces = false;
};

} // namespace vorka
