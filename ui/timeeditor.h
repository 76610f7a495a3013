#pragma once

#include <array>

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QRect;
class QWidget;

namespace vorka {

// The yellow time editor strip, Picture1, with its fields TxH, TxM, TxS and TxMs behind which
// Label13 draws the colons and the comma. It builds them, hidden, on the table's panel; when
// and where it opens and what happens to its text is the table's business (CellEditors).
//
// The fields take digits and the editing keys only, so whatever they hold reads as a number.
// A field the user typed in is checked against its largest value (596, 59, 59, 999) when it
// is left, and again when the strip's time code is composed, so a value typed last still
// counts; the fields not typed in keep the cell's values as they were. A field typed full hands
// the typing on to the next one, and Left and Right cross from one field into the next at their
// ends, so that a time is typed from the keyboard digit by digit.
class TimeEditor : public QObject {
    Q_OBJECT

public:
    explicit TimeEditor(QWidget &panel);

    QWidget *strip() const { return m_strip; }
    bool isOpen() const;
    // True for the four fields.
    bool isField(const QWidget *widget) const;

    // Lays the strip over a cell given in the panel's coordinates, shows it with the focus on
    // the strip itself (not on a field) and loads the fields from a cell's text as they are:
    // characters 1-2, 4-5, 7-8 and the last three.
    void open(const QRect &cell, const QString &timeCode);
    void close();

    // A field's text brought within its range and written through its picture ("7" -> "07").
    void checkField(QLineEdit *field);
    // The fields joined as HH:MM:SS,mmm, each checked and written through its picture.
    QString timeCode() const;

    QLineEdit *field(int index) const { return m_fields[static_cast<std::size_t>(index)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The field index, or -1.
    int indexOf(const QObject *widget) const;
    void enterField(int index);

    QWidget *m_strip = nullptr;
    QLabel *m_separators = nullptr;
    std::array<QLineEdit *, 4> m_fields{};
};

} // namespace vorka
