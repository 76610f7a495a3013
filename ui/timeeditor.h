#pragma once

#include <QObject>
#include <QString>

class QRect;
class QWidget;

namespace vorka {

class TimeField;

// The yellow time editor strip, Picture1, laid over a "Start" or "End" cell, holding one time
// field, TxTime (TimeField: typed over HH:MM:SS,mmm, pasted whole, stepped with Up and Down).
// It builds them, hidden, on the table's panel; when and where it opens and what happens to its
// time is the table's business (CellEditors).
class TimeEditor : public QObject {
    Q_OBJECT

public:
    explicit TimeEditor(QWidget &panel);

    QWidget *strip() const { return m_strip; }
    TimeField *field() const { return m_field; }
    bool isOpen() const;
    // True for the field.
    bool isField(const QWidget *widget) const;

    // Lays the strip over a cell given in the panel's coordinates, shows the cell's time with the
    // whole of it selected (a digit typed starts it again) and gives the field the focus.
    void open(const QRect &cell, const QString &timeCode);
    void close();

    // The field's time as the time code writer writes it.
    QString timeCode() const;

private:
    QWidget *m_strip = nullptr;
    TimeField *m_field = nullptr;
};

} // namespace vorka
