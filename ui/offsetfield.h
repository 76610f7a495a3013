#pragma once

#include <QObject>

#include "core/timecode.h"

class QLineEdit;

namespace vorka {

// The input rules of one offset field (Text15 hours, Text14 minutes, Text13 seconds, Text16
// milliseconds): only digits can be typed or pasted, the editing keys work as usual, and on
// leaving, a value above the field's maximum becomes 0 and the text is written at the field's
// width ("5" becomes "05", "7" in the milliseconds field "007", an empty field "00").
class OffsetField : public QObject {
    Q_OBJECT

public:
    // Attaches to field, whose parent it becomes; width is 2 or 3 digits.
    OffsetField(QLineEdit *field, int maximum, int width);

    // The field's value after the leaving rule (0 for an empty field).
    int value() const;
    // Applies the leaving rule to the field's text now.
    void normalize();

    QLineEdit *field() const { return m_field; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    int m_maximum;
    int m_width;
};

// The offset of the four fields: H x 3 600 000 + M x 60 000 + S x 1000 + mS, each field taken
// through the leaving rule first (so a field that still has the focus counts as it will show).
Milliseconds offsetOf(OffsetField &hours, OffsetField &minutes, OffsetField &seconds, OffsetField &milliseconds);

} // namespace vorka
